// Reading a PNG picture with an 8-bit colour map, as atari800 saves its
// screenshots: the colour index of every pixel (the index is the ATARI's
// colour value) and the colour map, which holds the emulator's palette.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suite::test {

struct PngColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    bool operator==(const PngColour&) const = default;
};

struct IndexedPicture {
    int width = 0;
    int height = 0;
    // Row after row from the top, one index a pixel.
    std::vector<std::uint8_t> index;
    // The colour map (the PLTE chunk), by index.
    std::vector<PngColour> colours;
};

// Throws when `png` is not a PNG of 8-bit colour indices without interlace.
IndexedPicture decode_indexed_png(const std::string& png);

}  // namespace suite::test
