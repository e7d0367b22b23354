// The resident tools on DOS: the machine and the VGA card reached through
// their ports, and the installation that hooks the timer and stays in
// memory.
#pragma once

#include "hot_key_frame.h"

namespace resident {

// Hooks the timer (int 8) and DOS's idle interrupt (int 28h) for a frame
// around `dump` and ends the program, keeping in memory only its code,
// data and handler stacks. Never returns.
[[noreturn]] void stay_resident(Dump& dump);

}  // namespace resident
