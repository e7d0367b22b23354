#include "bmp_header.h"

#include "bytes.h"

namespace formats {

BmpVerdict decode_bmp_header(const std::uint8_t* header, BmpLayout& layout) {
    if (header[kBitsPerPixelField] != kIndexedBits) {
        return BmpVerdict::not_256_colours;
    }
    if (suite::read_le32(header, kCompressionField) != 0) {
        return BmpVerdict::compressed;
    }

    // A smaller info header is an older layout whose fields lie elsewhere.
    const std::uint32_t info_header_size = suite::read_le32(header, kInfoHeaderSizeField);
    if (info_header_size < kSmallestInfoHeader) {
        return BmpVerdict::bad_header;
    }
    std::uint32_t colour_entries = suite::read_le32(header, kColourCountField);
    if (colour_entries == 0) {
        colour_entries = kPaletteEntries;
    }
    if (colour_entries > kPaletteEntries) {
        return BmpVerdict::bad_header;
    }
    const std::int32_t width = suite::read_le32_signed(header, kWidthField);
    if (width < 0) {
        return BmpVerdict::bad_header;
    }
    const std::int64_t height = suite::read_le32_signed(header, kHeightField);
    const std::uint64_t rows = static_cast<std::uint64_t>(height < 0 ? -height : height);
    if (static_cast<std::uint32_t>(width) > kLargestSide || rows > kLargestSide) {
        return BmpVerdict::too_large;
    }

    layout.width = static_cast<std::uint16_t>(width);
    layout.height = static_cast<std::uint16_t>(rows);
    layout.top_down = height < 0;
    layout.info_header_size = info_header_size;
    layout.colour_entries = colour_entries;
    layout.pixel_offset = suite::read_le32(header, kPixelOffsetField);
    // The pixels cannot start inside the headers or the colour table.
    if (layout.pixel_offset < colour_table_end(layout)) {
        return BmpVerdict::bad_header;
    }
    return BmpVerdict::ok;
}

void build_bmp_header(std::uint32_t width, std::uint32_t height,
                      std::uint8_t (&out)[kBmpHeaderSize]) {
    constexpr std::size_t kFileSizeField = 2;
    constexpr std::size_t kPlanesField = 26;
    constexpr std::size_t kPixelSizeField = 34;
    for (std::uint8_t& byte : out) {
        byte = 0;
    }
    out[0] = 'B';
    out[1] = 'M';
    const std::uint64_t file_size = written_bmp_size(width, height);
    suite::write_le32(out, kFileSizeField, static_cast<std::uint32_t>(file_size));
    suite::write_le32(out, kPixelOffsetField, kWrittenPixelOffset);
    suite::write_le32(out, kInfoHeaderSizeField, kSmallestInfoHeader);
    suite::write_le32(out, kWidthField, width);
    suite::write_le32(out, kHeightField, height);
    suite::write_le16(out, kPlanesField, 1);
    suite::write_le16(out, kBitsPerPixelField, kIndexedBits);
    suite::write_le32(out, kPixelSizeField,
                      static_cast<std::uint32_t>(file_size - kWrittenPixelOffset));
}

}  // namespace formats
