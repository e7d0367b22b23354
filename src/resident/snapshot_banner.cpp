#include "snapshot_banner.h"

namespace resident {

void write_snapshot_banner(suite::Console& console) {
    console.set_foreground(suite::colour::kYellow);
    console.line("SCRSNAP.");
    console.set_foreground(suite::colour::kLightRed);
    console.line("Press [`] to dump screen.");
    console.restore_starting_colour();
    console.end_line();
}

}  // namespace resident
