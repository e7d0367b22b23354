// The main sequences of TO9B and FROM9B.
#pragma once

#include "console.h"
#include "words.h"

namespace lineends {

// TO9B: PC line ends (CR LF) become ATARI line ends (155).
int run_to9b(const suite::Words& words, suite::Console& console);
// FROM9B: ATARI line ends (155) become PC line ends (CR LF).
int run_from9b(const suite::Words& words, suite::Console& console);

}  // namespace lineends
