// Line colours on DOS: the search for them takes more of the program's one
// segment than it has, so PIC2GFX.EXE names the programs that make them.
#include "line_colours.h"

namespace picture {

bool makes_line_pictures() { return false; }

void choose_line_colours(const suite::Block&, const Placement&, Dithering, suite::Block&,
                         suite::Block&) {}

}  // namespace picture
