// What SCRSNAP writes when it is installed: its name and the hot key.
#pragma once

#include "console.h"

namespace resident {

// "SCRSNAP." in yellow, the hot-key line in light red, then an empty line
// in the starting colour.
void write_snapshot_banner(suite::Console& console);

}  // namespace resident
