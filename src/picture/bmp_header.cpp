#include "bmp_header.h"

#include "bytes.h"

namespace picture {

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

}  // namespace picture
