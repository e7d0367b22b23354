// The main sequences of the picture converters:
//
//     PICQUAD  a 256-colour BMP                -> a GFX picture of its four most used colours
//     PIC2GFX  a PNG, JPEG or BMP picture      -> a GFX picture in four ATARI colours,
//                                                 fitted to the screen and dithered
#pragma once

#include "console.h"
#include "words.h"

namespace picture::picquad {

// Checks the words, opens the BMP and creates the GFX, converts the picture
// and ends with "OK!"; returns the exit code.
int run(const suite::Words& words, suite::Console& console);

}  // namespace picture::picquad

namespace picture::pic2gfx {

// Checks the words, reads the picture whole, fits it, chooses its colours
// and dithers it, then writes the GFX and ends with "OK!"; returns the exit
// code.
int run(const suite::Words& words, suite::Console& console);

}  // namespace picture::pic2gfx
