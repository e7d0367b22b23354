// The colours of terminals that have only a palette, and the nearest of them
// to any colour.
//
// A terminal of 16 colours shows the PC's 16 text colours under ANSI numbers
// (ANSI has red and blue swapped; 8 to 15 are the bright ones, SGR 90-97 and
// 100-107). The nearest of them is found among the VGA's standard text colours,
// so a colour of the standard table shows as its own text colour in whatever
// shade the terminal gives it.
//
// A terminal of 256 colours has xterm's palette: 0-15 the 16 colours above,
// 16-231 a cube of six levels (0, 95, 135, 175, 215, 255) per component,
// index 16 + 36 r + 6 g + b, and 232-255 greys from 8 to 238 in steps of 10.
// The nearest is found among 16-255 only: those are the same in every
// terminal, while the first 16 follow the user's colour scheme.
//
// "Nearest" weighs the components by how much the eye sees of each, by the
// red mean (a cheap approximation of perceived difference for sRGB).
#pragma once

#include <cstdint>

#include "line_console.h"  // ansi_number()

namespace suite {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const Rgb&) const = default;
};

// The PC text colour (0 to 15) nearest to `colour`.
std::uint8_t nearest_text_colour(Rgb colour);
// The index (16 to 255) of xterm's palette nearest to `colour`.
std::uint8_t nearest_palette_index(Rgb colour);

}  // namespace suite
