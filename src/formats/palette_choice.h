// The ATARI's colour table a program shows its pictures in: PAL's, as
// atari800 shows a PAL machine's, unless the user chose NTSC's or a table
// of their own (the --palette= word of pic2gfx and gfx2bmp). A PAL and an
// NTSC ATARI show the same colour value in other colours; the file is what
// the program makes and shows for one of them.
//
// A table of one's own is a palette file as atari800 and other emulators
// save them: 768 bytes, the red, green and blue of colour values 0 to 255
// in turn.
#pragma once

#include <cstddef>

#include "atari_colours.h"
#include "block.h"
#include "console.h"

namespace formats {

inline constexpr std::size_t kPaletteFileSize = 3 * kAtariColourCount;

// The colour of colour value `value` in the table in use.
Rgb atari_colour(int value);

// Takes the table that `word` names: "pal", "ntsc", or a palette file's name.
// A file that cannot be opened gets the opening error, one that is not 768
// bytes long one line of its own; both return false.
bool choose_atari_colours(const char* word, suite::Console& console);

}  // namespace formats
