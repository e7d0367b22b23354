// The main sequence of PICQUAD: a 256-colour BMP picture becomes a
// four-colour GFX picture for the ATARI.
#pragma once

#include "console.h"
#include "words.h"

namespace picture::picquad {

// Checks the words, opens the BMP and creates the GFX, converts the picture
// and ends with "OK!"; returns the exit code.
int run(const suite::Words& words, suite::Console& console);

}  // namespace picture::picquad
