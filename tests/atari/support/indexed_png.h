// Reading a PNG picture with an 8-bit colour map, as atari800 saves its
// screenshots: the colour index of every pixel, the colours themselves left
// aside (the index is the ATARI's colour value).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suite::test {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    // Row after row from the top, one index a pixel.
    std::vector<std::uint8_t> index;
};

// Throws when `png` is not a PNG of 8-bit colour indices without interlace.
IndexedPicture decode_indexed_png(const std::string& png);

}  // namespace suite::test
