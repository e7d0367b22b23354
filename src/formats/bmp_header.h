// The layout of an 8-bit BMP picture, taken from its first 54 bytes.
//
//     offset  width            field
//          0  2                "BM" (not checked)
//         10  32 bits          offset of the pixel data from the start of the file
//         14  32 bits          size of the info header (40 or more)
//         18  32 bits, signed  width in pixels
//         22  32 bits, signed  height in rows; negative when the rows are stored from the top
//         28  8 bits           bits per pixel: must be 8 (byte 29 is not read)
//         30  32 bits          compression: 0 for plain pixels
//         46  32 bits          entries of the colour table; 0 for all 256
//
// The colour table follows the info header, 4 bytes an entry (blue, green,
// red, unused). The pixels are one palette index each, in rows of width bytes
// padded to a multiple of 4; the first row stored is the bottom row of the
// picture unless the height is negative. The padding after the last row may
// be missing, as some writers leave it out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palette.h"

namespace formats {

inline constexpr std::size_t kBmpHeaderSize = 54;

inline constexpr std::size_t kPixelOffsetField = 10;
inline constexpr std::size_t kInfoHeaderSizeField = 14;
inline constexpr std::size_t kWidthField = 18;
inline constexpr std::size_t kHeightField = 22;
inline constexpr std::size_t kBitsPerPixelField = 28;
inline constexpr std::size_t kCompressionField = 30;
inline constexpr std::size_t kColourCountField = 46;

// The info header starts behind the 14-byte file header.
inline constexpr std::uint32_t kFileHeaderSize = 14;
inline constexpr std::uint32_t kSmallestInfoHeader = 40;
inline constexpr std::uint8_t kIndexedBits = 8;
// The largest width and height a GFX header can hold.
inline constexpr std::uint32_t kLargestSide = 0xFFFF;

struct BmpLayout {
    std::uint16_t width;
    std::uint16_t height;
    bool top_down;
    std::uint32_t info_header_size;
    // 1 to 256 entries stored in the file; the others are black.
    std::uint32_t colour_entries;
    std::uint32_t pixel_offset;
};

enum class BmpVerdict {
    ok,
    not_256_colours,  // bits per pixel is not 8
    compressed,       // the pixels are not stored as plain bytes
    bad_header,       // the fields contradict each other or an 8-bit picture
    too_large,        // wider or higher than a GFX picture can be
};

// Checks the header and, when it is usable, fills `layout`.
BmpVerdict decode_bmp_header(const std::uint8_t* header, BmpLayout& layout);

// Where the colour table starts and ends in the file.
inline std::uint64_t colour_table_offset(const BmpLayout& layout) {
    return std::uint64_t{kFileHeaderSize} + layout.info_header_size;
}
inline std::uint64_t colour_table_end(const BmpLayout& layout) {
    return colour_table_offset(layout) + std::uint64_t{layout.colour_entries} * kPaletteEntrySize;
}

// The bytes a row of `width` pixels takes in the file: padded to a multiple of 4.
constexpr std::uint32_t padded_row_size(std::uint32_t width) {
    return (width + 3u) & ~std::uint32_t{3};
}

inline std::uint32_t bmp_row_stride(const BmpLayout& layout) {
    return padded_row_size(layout.width);
}

inline std::uint32_t pixel_count(const BmpLayout& layout) {
    return std::uint32_t{layout.width} * layout.height;
}

// The file size the picture needs: up to the last pixel of the last row, or
// up to the end of the colour table for a picture without pixels.
inline std::uint64_t bmp_end_of_picture(const BmpLayout& layout) {
    if (pixel_count(layout) == 0) {
        return colour_table_end(layout);
    }
    return std::uint64_t{layout.pixel_offset} +
           std::uint64_t{bmp_row_stride(layout)} * (layout.height - 1u) + layout.width;
}

// The row of the picture (0 at the top) that the file stores as row
// `stored_row` (0 first).
inline std::uint32_t picture_row(const BmpLayout& layout, std::uint32_t stored_row) {
    return layout.top_down ? stored_row : layout.height - 1u - stored_row;
}

// The BMP pictures the suite writes: 8 bits a pixel, the whole colour table of
// 256 entries right behind the 54 bytes of headers, the rows from the bottom
// up, each padded to a multiple of 4 bytes.
//
//     offset  width    field
//          0  2        "BM"
//          2  32 bits  size of the file
//         10  32 bits  offset of the pixel data: 1078
//         14  32 bits  size of the info header: 40
//         18  32 bits  width in pixels
//         22  32 bits  height in rows (positive: the bottom row first)
//         26  16 bits  planes: 1
//         28  16 bits  bits per pixel: 8
//         34  32 bits  size of the pixel data
//
// Every other field (reserved, compression, resolution, colour counts) is 0.
inline constexpr std::uint32_t kWrittenPixelOffset =
    kBmpHeaderSize + std::uint32_t{kPaletteEntries} * kPaletteEntrySize;

// The size of such a file of `width` x `height` pixels, which must fit its
// 32-bit size field.
constexpr std::uint64_t written_bmp_size(std::uint32_t width, std::uint32_t height) {
    return kWrittenPixelOffset + std::uint64_t{padded_row_size(width)} * height;
}

// The 54 header bytes of such a picture, whose size fits 32 bits.
void build_bmp_header(std::uint32_t width, std::uint32_t height,
                      std::uint8_t (&out)[kBmpHeaderSize]);

}  // namespace formats
