#include "gfx_preview.h"

#include "palette_choice.h"

namespace preview {

// The formats this program reads and writes.
using namespace formats;

void build_colour_table(
    std::uint8_t (&out)[formats::kPaletteEntries * formats::kPaletteEntrySize]) {
    static_assert(formats::kPaletteEntries == kAtariColourCount);
    for (int value = 0; value < kAtariColourCount; ++value) {
        std::uint8_t* entry = out + value * formats::kPaletteEntrySize;
        const Rgb& colour = formats::atari_colour(value);
        entry[0] = colour.blue;
        entry[1] = colour.green;
        entry[2] = colour.red;
        entry[3] = 0;
    }
}

ShownColours shown_colours(const formats::GfxHeader& gfx) {
    ShownColours shown{};
    for (int value = 0; value < formats::kGfxColours; ++value) {
        shown.value[value] = shown_colour(gfx.colour[value]);
    }
    return shown;
}

void widen_pixels(const ShownColours& shown, const std::uint8_t* packed, std::size_t count,
                  std::uint8_t* out) {
    for (std::size_t i = 0; i < count; ++i) {
        for (int place = 0; place < formats::kPixelsPerByte; ++place) {
            const std::uint8_t colour = shown.value[formats::gfx_pixel(packed[i], place)];
            for (std::uint32_t k = 0; k < kPixelWidth; ++k) {
                *out++ = colour;
            }
        }
    }
}

}  // namespace preview
