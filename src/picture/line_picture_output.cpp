/*
 * Walks the whole GFX raster pixel by pixel and looks into the fitted picture only inside its
 * placed rectangle. Packed bytes go to the output as they fill, so no row is held. The
 * line-picture writer uses the same walk without a value table, since its indices are GFX values
 * already.
 */
#include "line_picture_output.h"

#include <cstdint>

#include "block_file.h"
#include "line_picture.h"

namespace picture {

void write_placed_rows(suite::File& output, const Placement& place, const suite::Block& indices,
                       const std::uint8_t* value_of) {
    const std::uint32_t row_size = formats::gfx_row_size(place.gfx_width);
    for (std::uint32_t y = 0; y < place.gfx_height; ++y) {
        std::uint8_t packed = 0;
        for (std::uint32_t x = 0; x < row_size * formats::kPixelsPerByte; ++x) {
            std::uint8_t value = 0;
            if (y >= place.top && y < std::uint32_t{place.top} + place.height && x >= place.left &&
                x < std::uint32_t{place.left} + place.width) {
                // x and y are unsigned: the bounds tested above keep these subtractions from
                // wrapping in the margins above and to the left.
                value = indices.get((y - place.top) * place.width + (x - place.left));
                value = value_of != nullptr ? value_of[value] : value;
            }
            packed = formats::append_gfx_pixel(packed, value);
            if (x % formats::kPixelsPerByte == formats::kPixelsPerByte - 1) {
                output.put(packed);
                packed = 0;
            }
        }
    }
}

void write_line_picture(suite::File& output, const Placement& place, const suite::Block& indices,
                        const suite::Block& registers) {
    std::uint8_t header[formats::kLinePictureHeaderSize];
    formats::build_line_picture_header(place.gfx_width, place.gfx_height, header);
    output.write(header, sizeof header);
    write_placed_rows(output, place, indices, nullptr);
    suite::write_from_block(output, registers, 0, registers.size());
}

}  // namespace picture
