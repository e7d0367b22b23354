// The preview of a GFX picture: an 8-bit BMP picture of what the ATARI shows
// for it in graphics mode 15.
//
// A pixel of that mode is one colour clock, as wide as two pixels of the
// ATARI's finest mode, so each GFX pixel becomes two BMP pixels side by side
// and a row of w pixels becomes one of 2 x w. The BMP's colour table is the
// ATARI's own (entry k is the colour of colour value k), and each BMP pixel
// is the colour value the screen shows for the GFX pixel: the header's
// register value for its GFX value, bit 0 cleared as the chips do. So a
// preview's pixels have the indices of the emulator's screenshot, too.
#pragma once

#include <cstddef>
#include <cstdint>

#include "atari_colours.h"
#include "bmp_header.h"
#include "gfx.h"

namespace preview {

// The ATARI's colour table lives with the formats, which every program reads.
using formats::kAtariColourCount;
using formats::kAtariColours;
using formats::Rgb;
using formats::shown_colour;

inline constexpr std::uint32_t kPixelWidth = 2;  // BMP pixels a GFX pixel

// The BMP pixels in one row of the preview.
inline std::uint32_t preview_width(const formats::GfxHeader& gfx) {
    return kPixelWidth * gfx.width;
}

// Whether the preview's size fits the BMP's 32-bit size field: a picture
// of 65535 x 65535 pixels, for one, would make a preview of over 8 GB.
inline bool preview_fits(const formats::GfxHeader& gfx) {
    return formats::written_bmp_size(preview_width(gfx), gfx.height) <= 0xFFFFFFFFu;
}

// The BMP's colour table: the ATARI's 256 colours as blue, green, red, 0,
// of the table in use (palette_choice.h).
void build_colour_table(std::uint8_t (&out)[formats::kPaletteEntries * formats::kPaletteEntrySize]);

// The colour values shown for GFX values 0 to 3.
struct ShownColours {
    std::uint8_t value[formats::kGfxColours];
};
ShownColours shown_colours(const formats::GfxHeader& gfx);

// Widens `count` packed bytes of a GFX row (four pixels each, the leftmost
// in bits 7-6) into 4 x kPixelWidth BMP pixels each, in `out`.
void widen_pixels(const ShownColours& shown, const std::uint8_t* packed, std::size_t count,
                  std::uint8_t* out);

}  // namespace preview
