#include "gfx.h"

#include "bytes.h"

namespace formats {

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

void build_gfx_header(std::uint16_t width, std::uint16_t height,
                      const std::uint8_t (&colours)[kGfxColours], std::uint8_t* out) {
    build_gfx_header(width, height, out);
    for (int value = 0; value < kGfxColours; ++value) {
        out[kGfxColourOffset + static_cast<std::size_t>(value)] = colours[value];
    }
}

bool decode_gfx_header(const std::uint8_t* bytes, GfxHeader& header) {
    for (std::size_t i = 0; i < kGfxMagicSize; ++i) {
        if (bytes[i] != kGfxMagic[i]) {
            return false;
        }
    }
    if (bytes[kGfxModeOffset] != kGfxMode) {
        return false;
    }
    header.width = suite::read_le16(bytes, kGfxWidthOffset);
    header.height = suite::read_le16(bytes, kGfxHeightOffset);
    for (int value = 0; value < kGfxColours; ++value) {
        header.colour[value] = bytes[kGfxColourOffset + static_cast<std::size_t>(value)];
    }
    return true;
}

}  // namespace formats
