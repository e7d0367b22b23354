// Four colours of the ATARI's table for every line of a fitted picture, for
// the line-colour picture (line_picture.h), where the viewer gives each line
// registers of its own.
//
// A line is judged as the eye sees it: each sample of its pixels costs the
// OKLab distance, squared, to the nearest colour the line can give it (one
// of its four or, when dithered, a blend of two, as colour_choice.h weighs
// them); the dithering then mixes the lines. (Counting the lines above and
// below in, at half the weight, measured no closer in
// bench/picture_quality.sh, and kept a line from its own colours.)
// The first line's four are found as the picture's are, one colour after
// the other; every later line starts from the line above's and takes, one
// change at a time, the colour of the table that lowers its cost most, in
// the register where it helps most, but never changes more registers than
// the viewer can between two lines (formats::kLineChanges), and only for a
// gain of a few per cent, since the eye sees bands where colours change. A
// colour that stays keeps its register.
//
// Only the colours of the table that come near the line's own (the three
// nearest to each sample) are tried, which keeps the time a line flat and
// the time a picture linear in its lines.
#pragma once

#include <cstdint>

#include "block.h"
#include "colour_choice.h"
#include "fitting.h"

namespace picture {

// Whether this program makes line-colour pictures (the DOS program has no
// room for the search).
bool makes_line_pictures();

// The registers of GFX values 0 to 3 on every line of the GFL picture of
// `place` (gfx_height lines, 4 bytes each) into `registers`, and the same
// as ChosenColours for the fitted picture's own lines (height of them, slot
// k for GFX value k) into `rows`. The lines above and below the picture
// show black (COLBK 0, the nearest line's other registers).

void choose_line_colours(const suite::Block& fitted, const Placement& place, Dithering dithering,
                         suite::Block& registers, suite::Block& rows);

}  // namespace picture
