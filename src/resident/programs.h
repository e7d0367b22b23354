// The main sequences of the two resident tools, DOS programs both:
//
//     VGAREGS  the back-quote key writes the VGA registers to dump.txt
//     SCRSNAP  the back-quote key writes the 320 x 200 screen to NNNNNNNN.bmp
//
// Each installs its dump on the hot-key frame and stays resident, which ends
// the program with exit code 0: neither returns.
#pragma once

#include "console.h"
#include "words.h"

namespace resident {

namespace vgaregs {
// Takes no words and shows nothing, so it needs neither wrapper: main()
// calls it directly, and no words or console are made that would stay
// resident with the handler.
[[noreturn]] void run();
}  // namespace vgaregs

namespace scrsnap {
int run(const suite::Words& words, suite::Console& console);
}

}  // namespace resident
