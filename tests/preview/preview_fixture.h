// What the previews write, read back for their tests: a BMP picture as the
// colour value and the colour of each pixel, a WAV recording as its rate and
// its levels. Each reader checks every header field against the one layout
// the previews write, and throws on any other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "atari_colours.h"

namespace preview::test {

using formats::Rgb;

struct BmpPicture {
    int width = 0;
    int height = 0;
    // Row after row from the top, one colour table index a pixel.
    std::vector<std::uint8_t> index;
    // The colour table, all 256 entries.
    std::vector<Rgb> colours;

    std::uint8_t index_at(int x, int y) const {
        return index.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(x));
    }
    Rgb rgb_at(int x, int y) const { return colours.at(index_at(x, y)); }
};

// An uncompressed 8-bit BMP, stored from the bottom up, with a colour table
// of 256 entries right behind its 54 bytes of headers, rows padded with 0 to
// a multiple of 4 bytes, and nothing after the last.
BmpPicture decode_preview_bmp(const std::string& bmp);

struct WavRecording {
    std::uint32_t rate = 0;
    std::string levels;  // one byte a sample
};

// A canonical 44-byte header of unsigned 8-bit mono PCM whose sizes are
// those of the file, then the levels.
WavRecording decode_preview_wav(const std::string& wav);

// A GFX file of `width` x `height` with the colour registers `colours` and
// the packed `rows` (which need not fit the size).
std::string gfx_with(std::uint16_t width, std::uint16_t height, std::array<std::uint8_t, 4> colours,
                     const std::string& rows);

// The colour of an ATARI colour value in the preview's table, as text for
// failure messages.
std::string describe(const Rgb& colour);

}  // namespace preview::test

namespace formats {
inline bool operator==(const Rgb& a, const Rgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
}  // namespace formats
