// The main sequences of the makers of self-running files: each writes a
// binary-load file that the ATARI loads and runs as a program, which shows
// or plays the input as soon as it is in:
//
//     GFX2XEX  a GFX picture          -> shown as GFXSHOW shows it
//     SMP2XEX  an SMP file of samples -> played as SMPPLAY plays it
//     DIG2XEX  a DIG file of samples  -> the same
//
// Each checks the words, opens the input and reads all of it that the file
// will hold (never more than the ATARI's memory), creates the output only
// then, and ends with its success line; an input it refuses (not of its
// format, or too large for a 64 KB ATARI with the code loaded) leaves no
// output. Each returns the exit code.
#pragma once

#include "console.h"
#include "words.h"

namespace xex {

namespace gfx2xex {
int run(const suite::Words& words, suite::Console& console);
}

namespace smp2xex {
int run(const suite::Words& words, suite::Console& console);
}

namespace dig2xex {
int run(const suite::Words& words, suite::Console& console);
}

}  // namespace xex
