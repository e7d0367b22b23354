#include "gfx.h"

#include "bytes.h"

namespace picture {

void build_gfx_header(std::uint16_t width, std::uint16_t height, std::uint8_t* out) {
    constexpr std::uint8_t kFixed[kGfxHeaderSize] = {
        'G', 'F', 'X', 15, 0, 0, 0, 0, 0, 18, 20, 22, 0, 0, 0, 0, 0,
    };
    for (std::size_t i = 0; i < kGfxHeaderSize; ++i) {
        out[i] = kFixed[i];
    }
    suite::write_le16(out, kGfxWidthOffset, width);
    suite::write_le16(out, kGfxHeightOffset, height);
}

bool decode_gfx_header(const std::uint8_t* bytes, GfxHeader& header) {
    if (bytes[0] != 'G' || bytes[1] != 'F' || bytes[2] != 'X' ||
        bytes[kGfxModeOffset] != kGfxMode) {
        return false;
    }
    header.width = suite::read_le16(bytes, kGfxWidthOffset);
    header.height = suite::read_le16(bytes, kGfxHeightOffset);
    for (int value = 0; value < kGfxColours; ++value) {
        header.colour[value] = bytes[kGfxColourOffset + static_cast<std::size_t>(value)];
    }
    return true;
}

void pack_pixels(const ColourMap& map, const std::uint8_t* pixels, std::size_t count,
                 std::uint8_t* out) {
    const std::uint8_t* value = map.value;
    std::size_t whole = count / kPixelsPerByte;
    for (std::size_t i = 0; i < whole; ++i, pixels += kPixelsPerByte) {
        out[i] = static_cast<std::uint8_t>(value[pixels[0]] << 6 | value[pixels[1]] << 4 |
                                           value[pixels[2]] << 2 | value[pixels[3]]);
    }
    std::size_t left = count % kPixelsPerByte;
    if (left != 0) {
        std::uint8_t byte = 0;
        for (std::size_t k = 0; k < left; ++k) {
            byte = static_cast<std::uint8_t>(byte | value[pixels[k]] << (6 - 2 * k));
        }
        out[whole] = byte;
    }
}

}  // namespace picture
