// The headers of every kind of BMP picture a picture editor writes, as a
// reader of pictures (not only picquad's 8-bit ones) takes them.
//
//     offset  width            field
//          0  2                "BM"
//         10  32 bits          offset of the pixels from the start of the file
//         14  32 bits          size of the info header: 12 (the oldest, OS/2's
//                              core header) or 40 and more (40, 52, 56, 108, 124)
//   the core header (12 bytes):
//         18  16 bits          width in pixels
//         20  16 bits          height in rows, the bottom row first
//         22  16 bits          planes: 1
//         24  16 bits          bits per pixel: 1, 4, 8 or 24
//   the info header (40 bytes or more):
//         18  32 bits, signed  width in pixels
//         22  32 bits, signed  height in rows; negative when stored from the top
//         26  16 bits          planes: 1
//         28  16 bits          bits per pixel: 1, 4, 8, 16, 24 or 32
//         30  32 bits          compression: 0 none, 1 RLE8 (8 bits), 2 RLE4
//                              (4 bits), 3 bit fields, 6 bit fields with alpha
//                              (16 or 32 bits)
//         46  32 bits          entries of the colour table; 0 for 2^bits
//         54  4 x 32 bits      the red, green, blue and alpha masks of bit
//                              fields: in a header of 52 bytes or more (alpha
//                              from 56), else right behind a header of 40
//
// The colour table follows the headers and the masks: entries of 3 bytes
// (blue, green, red) behind a core header, of 4 bytes (blue, green, red,
// unused) behind an info header; it ends where the pixels start, so a file
// may hold fewer entries than it declares. Without compression each row is
// padded to a multiple of 4 bytes; pixels of 16 and 32 bits are read through
// their masks (without bit fields 5 bits each for 16 bits, 8 for 32, the
// fourth byte unused), pixels of 24 bits are blue, green, red.
//
// The fields that do not change how the pixels read (the file's size, the
// size of the pixels, the resolution, the important colours) are not read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr std::size_t kBmpCoreHeaderSize = 12;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;
// The largest info header read; a larger one is read that far and the rest
// skipped.
inline constexpr std::size_t kBmpLargestKnownInfo = 124;
// The largest info header taken at all.
inline constexpr std::uint32_t kBmpLargestInfo = 4096;
// The headers as read: up to the end of the largest known info header, or of
// the masks behind a 40-byte header.
inline constexpr std::size_t kBmpHeadersRoom = 14 + kBmpLargestKnownInfo;
// The file header and the info header's size field.
inline constexpr std::size_t kBmpStartSize = 18;

enum class BmpCompression : std::uint32_t {
    none = 0,
    rle8 = 1,
    rle4 = 2,
    bit_fields = 3,
    alpha_bit_fields = 6,
};

enum class BmpEncoding {
    indexed,  // 1, 4 or 8 bits: colour table indices, rows padded
    rle8,
    rle4,
    masked,  // 16, 24 or 32 bits through the masks, rows padded
};

struct BmpPicture {
    std::uint32_t width;
    std::uint32_t height;
    bool top_down;
    std::uint16_t bits;
    BmpEncoding encoding;
    // Red, green, blue, alpha (0: none).
    std::uint32_t masks[4];
    std::uint32_t info_header_size;
    // Where the colour table starts in the file, how many entries it
    // declares and how many the file holds before the pixels, the size of one.
    std::uint32_t table_offset;
    std::uint32_t declared_entries;
    std::uint32_t stored_entries;
    std::uint32_t entry_size;
    std::uint32_t pixel_offset;
};

enum class BmpPictureVerdict {
    ok,
    not_bmp,        // no "BM"
    bad_header,     // a field out of its range, or fields that contradict each other
    unknown_depth,  // bits per pixel other than those above
    unknown_compression,
    too_large,  // wider or higher than 65535
    no_pixels,  // a width or a height of 0
};

// The size of the info header, from the first kBmpStartSize bytes; 0 when
// it is none of a BMP's.
std::uint32_t bmp_info_header_size(const std::uint8_t* start);

// How many bytes of masks follow a 40-byte info header (the first 54 bytes
// of the file): 12 or 16 for bit fields, else 0.
std::uint32_t bmp_masks_behind_header(const std::uint8_t* headers);

// Checks the headers (the first 14 + min(info size, 124) bytes, and the
// masks behind a 40-byte header) and, when they are good, fills `picture`.
// `bits` and `compression` are set for the refusals that name them.
BmpPictureVerdict decode_bmp_picture(const std::uint8_t* headers, BmpPicture& picture,
                                     std::uint32_t& bits, std::uint32_t& compression);

// The bytes of one stored row of an uncompressed picture: padded to 4.
std::uint64_t bmp_stride(const BmpPicture& picture);

// Where a mask's lowest bit is and how many bits it has (0 for no mask).
struct MaskShape {
    std::uint32_t shift;
    std::uint32_t largest;  // the mask's value at its lowest bit: 2^width - 1
};
MaskShape mask_shape(std::uint32_t mask);

}  // namespace formats
