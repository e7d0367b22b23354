// The main sequences of TO9B and FROM9B, two converters on one frame
// (frame.h):
//
//     TO9B    PC text     -> ATARI text: CR LF and LF CR become 155
//     FROM9B  ATARI text  -> PC text: 155 becomes CR LF
//
// Each takes the command-line words and the console, and returns the exit
// code.
#pragma once

#include "console.h"
#include "words.h"

namespace lineends {

namespace to9b {
int run(const suite::Words& words, suite::Console& console);
}

namespace from9b {
int run(const suite::Words& words, suite::Console& console);
}

}  // namespace lineends
