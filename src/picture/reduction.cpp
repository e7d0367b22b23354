#include "reduction.h"

#include <algorithm>

namespace picture {

void count_usage(const std::uint8_t* pixels, std::size_t count, UsageCount& usage) {
    for (std::size_t i = 0; i < count; ++i) {
        ++usage.of_index[pixels[i]];
    }
}

Ranking rank_indices(const UsageCount& usage) {
    std::uint8_t order[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i) {
        order[i] = static_cast<std::uint8_t>(i);
    }
    // Count and index together make a strict order, so any sort gives the
    // same result as keeping equal counts in index order.
    std::sort(order, order + kPaletteEntries, [&usage](std::uint8_t a, std::uint8_t b) {
        if (usage.of_index[a] != usage.of_index[b]) {
            return usage.of_index[a] > usage.of_index[b];
        }
        return a < b;
    });
    Ranking ranking;
    for (int i = 0; i < kPaletteEntries; ++i) {
        ranking.index[i] = order[i];
        ranking.count[i] = usage.of_index[order[i]];
    }
    return ranking;
}

std::int32_t packed_colour(const Palette& palette, std::uint8_t index) {
    const std::uint8_t* entry = palette.bytes + 4 * index;
    const std::int32_t blue = entry[0];
    const std::int32_t green = entry[1];
    const std::int32_t red = entry[2];
    // The green and red half as a signed 16-bit number.
    std::int32_t low = 256 * green + red;
    if (green >= 128) {
        low -= 65536;
    }
    return 65536 * blue + low;
}

ChosenColours choose_colours(const Ranking& ranking, const Palette& palette) {
    ChosenColours chosen;
    for (int j = 0; j < kGfxColours; ++j) {
        chosen.index[j] = ranking.index[j];
        chosen.packed[j] = packed_colour(palette, ranking.index[j]);
    }
    return chosen;
}

namespace {
std::int32_t distance(std::int32_t a, std::int32_t b) { return a < b ? b - a : a - b; }
}  // namespace

std::uint8_t map_index(const ChosenColours& chosen, const Palette& palette, std::uint8_t index) {
    for (int j = 0; j < kGfxColours; ++j) {
        if (index == chosen.index[j]) {
            return static_cast<std::uint8_t>(j);
        }
    }
    const std::int32_t packed = packed_colour(palette, index);
    std::int32_t d[kGfxColours];
    for (int j = 0; j < kGfxColours; ++j) {
        d[j] = distance(chosen.packed[j], packed);
    }
    int best = d[0] < d[1] ? 0 : 1;
    for (int j = 2; j < kGfxColours; ++j) {
        if (d[j] < d[best]) {
            best = j;
        }
    }
    return static_cast<std::uint8_t>(best);
}

ColourMap reduce_to_four_colours(const Palette& palette, const UsageCount& usage) {
    const ChosenColours chosen = choose_colours(rank_indices(usage), palette);
    ColourMap map;
    for (int i = 0; i < kPaletteEntries; ++i) {
        map.value[i] = map_index(chosen, palette, static_cast<std::uint8_t>(i));
    }
    return map;
}

void pack_pixels(const ColourMap& map, const std::uint8_t* pixels, std::size_t count,
                 std::uint8_t* out) {
    const std::uint8_t* value = map.value;
    std::size_t whole = count / formats::kPixelsPerByte;
    for (std::size_t i = 0; i < whole; ++i, pixels += formats::kPixelsPerByte) {
        out[i] = formats::pack_gfx_pixels(value[pixels[0]], value[pixels[1]], value[pixels[2]],
                                          value[pixels[3]]);
    }
    // The last group is filled with value 0.
    std::size_t left = count % formats::kPixelsPerByte;
    if (left != 0) {
        std::uint8_t byte = 0;
        for (std::size_t k = 0; k < formats::kPixelsPerByte; ++k) {
            byte = formats::append_gfx_pixel(byte, k < left ? value[pixels[k]] : 0);
        }
        out[whole] = byte;
    }
}

}  // namespace picture
