/*
 * Finds the orientation tag in a block of EXIF data and maps a shown pixel back to its stored one.
 * Only the first TIFF directory is searched, in either byte order, and each failure gives 1, which
 * source_of leaves unturned. Offsets count from the TIFF header, six bytes in, and are checked
 * against the length left there.
 */
#include "orientation.h"

#include "bytes.h"

namespace picture {

int exif_orientation(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint8_t kExif[6] = {'E', 'x', 'i', 'f', 0, 0};
    if (size < 6 + 8) {
        return 1;
    }
    for (int i = 0; i < 6; ++i) {
        if (data[i] != kExif[i]) {
            return 1;
        }
    }
    const std::uint8_t* tiff = data + 6;
    const std::size_t length = size - 6;
    const bool big_endian = tiff[0] == 'M' && tiff[1] == 'M';
    if (!big_endian && !(tiff[0] == 'I' && tiff[1] == 'I')) {
        return 1;
    }
    auto u16 = [&](std::size_t at) -> std::uint32_t {
        return big_endian ? std::uint32_t{tiff[at]} << 8 | tiff[at + 1]
                          : suite::read_le16(tiff, at);
    };
    auto u32 = [&](std::size_t at) -> std::uint32_t {
        return big_endian ? u16(at) << 16 | u16(at + 2) : suite::read_le32(tiff, at);
    };
    const std::uint32_t directory = u32(4);
    if (directory > length || length - directory < 2) {
        return 1;
    }
    const std::uint32_t entries = u16(directory);
    for (std::uint32_t k = 0; k < entries; ++k) {
        // In 64 bits, so that a large directory offset cannot wrap. With the directory at 8, entry
        // 2 starts at 8 + 2 + 24 = 34 and needs a length of 46.
        const std::uint64_t at = std::uint64_t{directory} + 2 + 12 * std::uint64_t{k};
        if (at + 12 > length) {
            return 1;
        }
        const auto entry = static_cast<std::size_t>(at);
        // Type 3 with a count of 1 is a single 16-bit value, held in the entry itself at byte 8.
        if (u16(entry) == 0x0112 && u16(entry + 2) == 3 && u32(entry + 4) == 1) {
            const std::uint32_t value = u16(entry + 8);
            return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
        }
    }
    return 1;
}

std::size_t source_of(int orientation, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                      std::uint32_t height) {
    std::uint32_t sx = x;
    std::uint32_t sy = y;
    switch (orientation) {
        case 2:
            sx = width - 1 - x;
            break;
        case 3:
            sx = width - 1 - x;
            sy = height - 1 - y;
            break;
        case 4:
            sy = height - 1 - y;
            break;
        case 5:
            sx = y;
            sy = x;
            break;
        // A stored 4 x 3 picture is shown 3 wide and 4 high; shown (0, 0) is stored (0, 2), index
        // 8.
        case 6:
            sx = y;
            sy = height - 1 - x;
            break;
        case 7:
            sx = width - 1 - y;
            sy = height - 1 - x;
            break;
        case 8:
            sx = width - 1 - y;
            sy = x;
            break;
        default:
            break;
    }
    return std::size_t{sy} * width + sx;
}

}  // namespace picture
