// BMP files for the picture tests, written the way picture editors write
// them: a 14-byte file header, an info header of 40 bytes or more, a colour
// table of any length, the pixels wherever the file header says.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace picture::test {

struct Bgr {
    std::uint8_t blue, green, red;
};

struct BmpFile {
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint8_t bits_per_pixel = 8;
    std::uint32_t compression = 0;
    std::uint32_t info_header_size = 40;
    // Bytes 46-49 as stored (0 means 256).
    std::uint32_t colour_count = 0;
    // Entries the colour table really holds in the file.
    std::uint32_t table_entries = 256;
    // Bytes between the colour table and the pixels.
    std::uint32_t gap = 0;
    // Entries other than black.
    std::map<int, Bgr> colours;
    // The pixel rows as stored, padding included.
    std::string pixels;

    std::string bytes() const;
};

// The 4 x 2 picture whose reduction is worked out by hand: top row 2, 1, 4, 7
// becomes values 1, 2, 3, 0 (the byte 0x6C), bottom row 7, 7, 2, 9 becomes
// 0, 0, 1, 1 (the byte 0x05).
BmpFile example_bmp();
// The 19-byte GFX file it becomes.
extern const std::string kExampleGfx;

// The GFX file the program must write: header and packed bytes.
std::string gfx_file(std::uint16_t width, std::uint16_t height, const std::string& packed);

// An 8-bit BMP stored from the top in four colours (indices 0 to 3) that lie
// in an uneven pattern, so that a pixel out of place shows.
std::string patterned_bmp(int width, int height);

// The GFX file that the real picquad makes of `bmp`; throws when it fails.
std::string picquad_gfx(const std::string& bmp);

// The GFX file that the real pic2gfx makes of a picture; throws when it fails.
std::string pic2gfx_gfx(const std::string& picture);

// The GFX value (0 to 3) of pixel (x, y) of a GFX file.
int gfx_value(const std::string& gfx, int x, int y);

}  // namespace picture::test
