#include "line_picture.h"

#include "bytes.h"

namespace formats {

void build_line_picture_header(std::uint16_t width, std::uint16_t height, std::uint8_t* out) {
    for (std::size_t i = 0; i < kLinePictureHeaderSize; ++i) {
        out[i] = 0;
    }
    for (std::size_t i = 0; i < sizeof kLinePictureMagic; ++i) {
        out[i] = kLinePictureMagic[i];
    }
    out[kGfxModeOffset] = kGfxMode;
    suite::write_le16(out, kGfxWidthOffset, width);
    suite::write_le16(out, kGfxHeightOffset, height);
    suite::write_le32(out, kLineTableOffsetOffset, line_table_offset(width, height));
    out[kLineRegistersOffset] = kLineRegisters;
}

bool starts_line_picture(const std::uint8_t* bytes, std::size_t count) {
    if (count <= kGfxModeOffset) {
        return false;
    }
    for (std::size_t i = 0; i < sizeof kLinePictureMagic; ++i) {
        if (bytes[i] != kLinePictureMagic[i]) {
            return false;
        }
    }
    return bytes[kGfxModeOffset] == kGfxMode;
}

LineHeaderFault decode_line_picture_header(const std::uint8_t* bytes, LinePictureHeader& header) {
    if (!starts_line_picture(bytes, kLinePictureHeaderSize)) {
        return LineHeaderFault::not_line_picture;
    }
    header.width = suite::read_le16(bytes, kGfxWidthOffset);
    header.height = suite::read_le16(bytes, kGfxHeightOffset);
    if (suite::read_le32(bytes, kLineTableOffsetOffset) !=
        line_table_offset(header.width, header.height)) {
        return LineHeaderFault::other_table;
    }
    if (bytes[kLineRegistersOffset] != kLineRegisters) {
        return LineHeaderFault::other_registers;
    }
    return LineHeaderFault::none;
}

PictureFault read_picture_header(const std::uint8_t* bytes, std::size_t count,
                                 PictureHeader& picture) {
    static_assert(kLinePictureHeaderSize == kGfxHeaderSize);
    picture.lines = starts_line_picture(bytes, count);
    if (picture.lines) {
        if (count < kLinePictureHeaderSize) {
            return PictureFault::too_short;
        }
        LinePictureHeader header{};
        switch (decode_line_picture_header(bytes, header)) {
            case LineHeaderFault::other_table:
                return PictureFault::other_table;
            case LineHeaderFault::other_registers:
                return PictureFault::other_registers;
            default:
                break;
        }
        picture.gfx = GfxHeader{header.width, header.height, {}};
        return PictureFault::none;
    }
    if (count <= kGfxModeOffset || !decode_gfx_header(bytes, picture.gfx)) {
        return PictureFault::not_gfx;
    }
    return count < kGfxHeaderSize ? PictureFault::too_short : PictureFault::none;
}

const char* picture_refusal(PictureFault fault) {
    switch (fault) {
        case PictureFault::not_gfx:
            return " is not a GFX file.";
        case PictureFault::other_table:
            return " is a damaged GFL file: its line table is not right after its rows.";
        case PictureFault::other_registers:
            return " is a damaged GFL file: its lines do not hold 4 registers.";
        default:
            return " is too short.";
    }
}

}  // namespace formats
