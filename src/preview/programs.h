// The main sequences of the previews, which show on the PC what the ATARI
// makes of a file:
//
//     GFX2BMP  a GFX picture             -> a BMP picture of the ATARI's screen
//     SMP2WAV  an SMP file of samples    -> a WAV recording of what the ATARI plays
//     DIG2WAV  a DIG file of samples     -> the same
//
// Each checks the words, opens the input and reads what it needs to know it
// good, creates the output only then, converts and ends with its success
// line; an input it refuses leaves no output. Each returns the exit code.
#pragma once

#include <cstdint>

#include "console.h"
#include "words.h"

namespace preview {

namespace gfx2bmp {
int run(const suite::Words& words, suite::Console& console);
}

// The sample previews refuse an input that makes more levels than a WAV
// file holds; run_up_to() refuses one of more than `largest`, for tests that
// need no file of gigabytes.
namespace smp2wav {
int run(const suite::Words& words, suite::Console& console);
int run_up_to(const suite::Words& words, suite::Console& console, std::uint32_t largest);
}  // namespace smp2wav

namespace dig2wav {
int run(const suite::Words& words, suite::Console& console);
int run_up_to(const suite::Words& words, suite::Console& console, std::uint32_t largest);
}  // namespace dig2wav

}  // namespace preview
