#include "atr.h"

#include "bytes.h"

namespace formats {

namespace {

constexpr std::uint32_t kShortPart = kAtrShortSectors * kSingleSectorSize;

}  // namespace

bool decode_atr_header(const std::uint8_t* bytes, AtrHeader& header) {
    if (bytes[0] != kAtrMark[0] || bytes[1] != kAtrMark[1]) {
        return false;
    }
    const std::uint32_t paragraphs = suite::read_le16(bytes, kAtrParagraphsLowOffset) |
                                     std::uint32_t{bytes[kAtrParagraphsHighOffset]} << 16;
    header.sector_size = suite::read_le16(bytes, kAtrSectorSizeOffset);
    header.data_size = paragraphs * kAtrParagraphSize;
    return true;
}

void build_atr_header(const AtrGeometry& geometry, std::uint8_t* out) {
    for (std::size_t i = 0; i < kAtrHeaderSize; ++i) {
        out[i] = 0;
    }
    out[0] = kAtrMark[0];
    out[1] = kAtrMark[1];
    const std::uint32_t paragraphs = atr_data_size(geometry) / kAtrParagraphSize;
    suite::write_le16(out, kAtrParagraphsLowOffset, static_cast<std::uint16_t>(paragraphs));
    suite::write_le16(out, kAtrSectorSizeOffset, geometry.sector_size);
    out[kAtrParagraphsHighOffset] = static_cast<std::uint8_t>(paragraphs >> 16);
}

bool atr_geometry(std::uint16_t sector_size, std::uint32_t data_size, AtrGeometry& geometry) {
    geometry.sector_size = sector_size;
    if (sector_size == kSingleSectorSize) {
        geometry.sector_count = data_size / kSingleSectorSize;
        return data_size % kSingleSectorSize == 0;
    }
    if (sector_size != kDoubleSectorSize || data_size < kShortPart) {
        return false;
    }
    geometry.sector_count = kAtrShortSectors + (data_size - kShortPart) / kDoubleSectorSize;
    return (data_size - kShortPart) % kDoubleSectorSize == 0;
}

std::uint32_t atr_data_size(const AtrGeometry& geometry) {
    if (geometry.sector_size == kSingleSectorSize || geometry.sector_count <= kAtrShortSectors) {
        return geometry.sector_count * std::uint32_t{kSingleSectorSize};
    }
    return kShortPart +
           (geometry.sector_count - kAtrShortSectors) * std::uint32_t{kDoubleSectorSize};
}

std::uint32_t atr_sector_offset(const AtrGeometry& geometry, unsigned sector) {
    if (sector <= kAtrShortSectors || geometry.sector_size == kSingleSectorSize) {
        return kAtrHeaderSize + (sector - 1) * std::uint32_t{kSingleSectorSize};
    }
    return kAtrHeaderSize + kShortPart +
           (sector - kAtrShortSectors - 1) * std::uint32_t{geometry.sector_size};
}

std::uint16_t atr_sector_length(const AtrGeometry& geometry, unsigned sector) {
    return sector <= kAtrShortSectors ? kSingleSectorSize : geometry.sector_size;
}

}  // namespace formats
