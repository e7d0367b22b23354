// The four-colour reduction: which four palette entries become the GFX
// colours, and which of them every palette index is shown as.
//
// The four most used palette indices become GFX colour values 0 to 3, the
// most used first, equal counts in ascending order of index. Every other
// index takes the chosen colour whose packed colour number is nearest to its
// own. The packed number folds blue, green and red into one integer with blue
// as the most significant part:
//
//     packed = 65536 * blue + (int16_t)(256 * green + red)
//
// so a green of 128 or more makes the lower half negative (green 160 alone
// packs to -24576). "Nearest" is the absolute difference of two packed
// numbers, not a distance in colour space.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx.h"
#include "palette.h"

namespace picture {

using formats::kGfxColours;
using formats::kPaletteEntries;
using formats::kPaletteEntrySize;

// The colour table (see palette.h). Entries the file does not hold stay 0,
// black.
struct Palette {
    std::uint8_t bytes[kPaletteEntrySize * kPaletteEntries] = {};
};

// How often each palette index occurs among the pixels. 32 bits hold the
// count of every pixel of the largest GFX picture (65535 x 65535).
struct UsageCount {
    std::uint32_t of_index[kPaletteEntries] = {};
};

// The palette indices from most to least used.
struct Ranking {
    std::uint8_t index[kPaletteEntries];
    std::uint32_t count[kPaletteEntries];
};

// The indices of GFX colour values 0 to 3, with their packed numbers.
struct ChosenColours {
    std::uint8_t index[kGfxColours];
    std::int32_t packed[kGfxColours];
};

// The GFX colour value 0 to 3 of every palette index.
struct ColourMap {
    std::uint8_t value[kPaletteEntries];
};

// Adds `count` pixels to the usage count.
void count_usage(const std::uint8_t* pixels, std::size_t count, UsageCount& usage);

// Descending count, equal counts in ascending order of index.
Ranking rank_indices(const UsageCount& usage);

std::int32_t packed_colour(const Palette& palette, std::uint8_t index);

ChosenColours choose_colours(const Ranking& ranking, const Palette& palette);

// The value of one palette index: a chosen index keeps its own value (even
// when another chosen colour packs to the same number); any other goes to the
// nearest chosen colour, where a tie between the first two goes to the second
// and the third and fourth win only when strictly nearer.
std::uint8_t map_index(const ChosenColours& chosen, const Palette& palette, std::uint8_t index);

// The whole reduction, worked out once per palette index.
ColourMap reduce_to_four_colours(const Palette& palette, const UsageCount& usage);

// Maps `count` neighbouring pixels of one row through `map` and packs them
// into (count + 3) / 4 bytes of `out`; the first pixel must start a group.
void pack_pixels(const ColourMap& map, const std::uint8_t* pixels, std::size_t count,
                 std::uint8_t* out);

}  // namespace picture
