#include "line_preview.h"

#include "line_picture.h"

namespace preview {

void widen_line_pixels(const std::uint8_t (&above)[formats::kGfxColours],
                       const std::uint8_t (&line)[formats::kGfxColours], std::uint32_t first_pixel,
                       const std::uint8_t* packed, std::size_t count, std::uint8_t* out) {
    std::uint32_t column = first_pixel;
    for (std::size_t i = 0; i < count; ++i) {
        for (int place = 0; place < formats::kPixelsPerByte; ++place) {
            const int value = formats::gfx_pixel(packed[i], place);
            const std::uint8_t colour =
                shown_colour(formats::register_at(above, line, value, column++));
            for (std::uint32_t k = 0; k < kPixelWidth; ++k) {
                *out++ = colour;
            }
        }
    }
}

}  // namespace preview
