// Pictures in the formats pic2gfx reads, written by the tests themselves:
// PNG and JPEG through libpng and libjpeg (the libraries' own writers), BMP
// byte by byte in each of its variants. A picture is its pixels as red,
// green, blue, rows from the top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace picture::test {

struct Colour {
    std::uint8_t red, green, blue;
    bool operator==(const Colour&) const = default;
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Colour> colour;  // width x height, rows from the top
    Colour at(int x, int y) const { return colour.at(static_cast<std::size_t>(y * width + x)); }
};

// The colour of ATARI colour value `value` in the colour table.
Colour atari(std::uint8_t value);

// A picture of `width` x `height` whose pixel (x, y) is `paint(x, y)`.
template <typename Paint>
Pixels painted(int width, int height, Paint paint) {
    Pixels pixels{width, height, {}};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.colour.push_back(paint(x, y));
        }
    }
    return pixels;
}

// PNG of a colour type and depth (PNG_COLOR_TYPE_*): grey takes the red
// channel, a palette the picture's colours (at most 2^depth), alpha types
// `alpha` for every pixel (or 0 where `transparent(x, y)`). Adam7 when
// `interlaced`.
struct PngKind {
    int colour_type;
    int depth;
    bool interlaced = false;
};
std::string png_file(const Pixels& pixels, PngKind kind, const std::vector<bool>& transparent = {});

// JPEG of `quality`; grey takes the red channel. `orientation` other than
// 0 adds an EXIF APP1 marker with that orientation; progressive when asked.
std::string jpeg_file(const Pixels& pixels, int quality, bool grey = false, int orientation = 0,
                      bool progressive = false);

// BMP variants of the same pixels.
enum class BmpKind {
    rgb24,           // 24 bits, rows from the bottom
    rgb24_top_down,  // 24 bits, rows from the top
    bgrx32,          // 32 bits without bit fields
    fields32_alpha,  // 32 bits, a V5 header with bit fields and alpha 255
    rgb555,          // 16 bits without bit fields
    fields565,       // 16 bits, bit fields 5-6-5 behind a 40-byte header
    indexed1,        // the picture's colours in a colour table of 2, 16, 256
    indexed4,
    indexed8,
    rle4,
    rle8,
    core24,  // the 12-byte core header
    core8,
};
std::string bmp_file(const Pixels& pixels, BmpKind kind);

// The picture's colours in order of first use.
std::vector<Colour> colours_of(const Pixels& pixels);

}  // namespace picture::test
