#include "bmp_picture.h"

#include "bytes.h"

namespace formats {

namespace {

constexpr std::uint32_t kCoreWidthField = 18;
constexpr std::uint32_t kCoreHeightField = 20;
constexpr std::uint32_t kCorePlanesField = 22;
constexpr std::uint32_t kCoreBitsField = 24;
constexpr std::uint32_t kPixelOffsetField = 10;
constexpr std::uint32_t kInfoSizeField = 14;
constexpr std::uint32_t kWidthField = 18;
constexpr std::uint32_t kHeightField = 22;
constexpr std::uint32_t kPlanesField = 26;
constexpr std::uint32_t kBitsField = 28;
constexpr std::uint32_t kCompressionField = 30;
constexpr std::uint32_t kEntriesField = 46;
constexpr std::uint32_t kMasksField = 54;
constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kLargestSide = 0xFFFF;

bool is_contiguous(std::uint32_t mask) {
    const MaskShape shape = mask_shape(mask);
    return mask >> shape.shift == shape.largest;
}

// Masks that are each one run of bits, inside the pixel, and apart.
bool masks_fit(const std::uint32_t (&masks)[4], std::uint16_t bits) {
    std::uint32_t seen = 0;
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t mask = masks[k];
        if (mask == 0) {
            if (k < 3) {
                return false;
            }
            continue;
        }
        if (!is_contiguous(mask) || (mask & seen) != 0 || (bits < 32 && mask >> bits != 0)) {
            return false;
        }
        seen |= mask;
    }
    return true;
}

bool is_indexed_depth(std::uint32_t bits) { return bits == 1 || bits == 4 || bits == 8; }

}  // namespace

MaskShape mask_shape(std::uint32_t mask) {
    if (mask == 0) {
        return {0, 0};
    }
    std::uint32_t shift = 0;
    while ((mask >> shift & 1) == 0) {
        ++shift;
    }
    std::uint32_t largest = 0;
    for (std::uint32_t rest = mask >> shift; (rest & 1) != 0; rest >>= 1) {
        largest = largest << 1 | 1;
    }
    return {shift, largest};
}

std::uint32_t bmp_info_header_size(const std::uint8_t* start) {
    const std::uint32_t size = suite::read_le32(start, kInfoSizeField);
    if (size == kBmpCoreHeaderSize || (size >= kBmpInfoHeaderSize && size <= kBmpLargestInfo)) {
        return size;
    }
    return 0;
}

std::uint32_t bmp_masks_behind_header(const std::uint8_t* headers) {
    if (suite::read_le32(headers, kInfoSizeField) != kBmpInfoHeaderSize) {
        return 0;
    }
    switch (static_cast<BmpCompression>(suite::read_le32(headers, kCompressionField))) {
        case BmpCompression::bit_fields:
            return 12;
        case BmpCompression::alpha_bit_fields:
            return 16;
        default:
            return 0;
    }
}

std::uint64_t bmp_stride(const BmpPicture& picture) {
    return (std::uint64_t{picture.width} * picture.bits + 31) / 32 * 4;
}

BmpPictureVerdict decode_bmp_picture(const std::uint8_t* headers, BmpPicture& picture,
                                     std::uint32_t& bits, std::uint32_t& compression) {
    if (headers[0] != 'B' || headers[1] != 'M') {
        return BmpPictureVerdict::not_bmp;
    }
    const std::uint32_t info_size = bmp_info_header_size(headers);
    if (info_size == 0) {
        return BmpPictureVerdict::bad_header;
    }
    picture = BmpPicture{};
    picture.info_header_size = info_size;
    picture.pixel_offset = suite::read_le32(headers, kPixelOffsetField);
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    compression = 0;
    if (info_size == kBmpCoreHeaderSize) {
        width = suite::read_le16(headers, kCoreWidthField);
        height = suite::read_le16(headers, kCoreHeightField);
        planes = suite::read_le16(headers, kCorePlanesField);
        bits = suite::read_le16(headers, kCoreBitsField);
        picture.entry_size = 3;
        if (!is_indexed_depth(bits) && bits != 24) {
            return BmpPictureVerdict::unknown_depth;
        }
    } else {
        width = suite::read_le32_signed(headers, kWidthField);
        height = suite::read_le32_signed(headers, kHeightField);
        planes = suite::read_le16(headers, kPlanesField);
        bits = suite::read_le16(headers, kBitsField);
        compression = suite::read_le32(headers, kCompressionField);
        picture.entry_size = 4;
        if (!is_indexed_depth(bits) && bits != 16 && bits != 24 && bits != 32) {
            return BmpPictureVerdict::unknown_depth;
        }
    }
    if (planes != 1 || width < 0) {
        return BmpPictureVerdict::bad_header;
    }
    picture.bits = static_cast<std::uint16_t>(bits);
    picture.top_down = height < 0;
    const std::int64_t rows = height < 0 ? -height : height;

    switch (static_cast<BmpCompression>(compression)) {
        case BmpCompression::none:
            picture.encoding = is_indexed_depth(bits) ? BmpEncoding::indexed : BmpEncoding::masked;
            break;
        case BmpCompression::rle8:
        case BmpCompression::rle4:
            if (bits != (compression == 1 ? 8u : 4u) || picture.top_down) {
                return BmpPictureVerdict::bad_header;
            }
            picture.encoding = compression == 1 ? BmpEncoding::rle8 : BmpEncoding::rle4;
            break;
        case BmpCompression::bit_fields:
        case BmpCompression::alpha_bit_fields:
            if (bits != 16 && bits != 32) {
                return BmpPictureVerdict::bad_header;
            }
            picture.encoding = BmpEncoding::masked;
            break;
        default:
            return BmpPictureVerdict::unknown_compression;
    }

    std::uint32_t masks_behind = 0;
    if (picture.encoding == BmpEncoding::masked) {
        if (compression == 0) {
            const bool sixteen = bits == 16;
            picture.masks[0] = sixteen ? 0x7C00 : 0xFF0000;
            picture.masks[1] = sixteen ? 0x03E0 : 0x00FF00;
            picture.masks[2] = sixteen ? 0x001F : 0x0000FF;
        } else {
            masks_behind = bmp_masks_behind_header(headers);
            for (int k = 0; k < 3; ++k) {
                picture.masks[k] = suite::read_le32(headers, kMasksField + 4 * k);
            }
            const bool has_alpha = compression == 6 ? true : info_size >= 56;
            picture.masks[3] = has_alpha ? suite::read_le32(headers, kMasksField + 12) : 0;
            if (!masks_fit(picture.masks, picture.bits)) {
                return BmpPictureVerdict::bad_header;
            }
        }
    }

    picture.table_offset = kFileHeaderSize + info_size + masks_behind;
    if (picture.pixel_offset < picture.table_offset) {
        return BmpPictureVerdict::bad_header;
    }
    const std::uint32_t room = (picture.pixel_offset - picture.table_offset) / picture.entry_size;
    if (is_indexed_depth(bits)) {
        const std::uint32_t most = std::uint32_t{1} << bits;
        std::uint32_t declared =
            info_size == kBmpCoreHeaderSize ? most : suite::read_le32(headers, kEntriesField);
        if (declared == 0) {
            declared = most;
        }
        if (declared > most || room == 0) {
            return BmpPictureVerdict::bad_header;
        }
        picture.declared_entries = declared;
        picture.stored_entries = declared < room ? declared : room;
    }

    if (width == 0 || rows == 0) {
        return BmpPictureVerdict::no_pixels;
    }
    if (width > kLargestSide || rows > kLargestSide) {
        return BmpPictureVerdict::too_large;
    }
    picture.width = static_cast<std::uint32_t>(width);
    picture.height = static_cast<std::uint32_t>(rows);
    return BmpPictureVerdict::ok;
}

}  // namespace formats
