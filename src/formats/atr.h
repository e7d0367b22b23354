// The ATR disk image: a 16-byte header, then the disk's sectors from
// sector 1 on, one after the other (numbers little-endian).
//
//     offset  width  content
//          0  2      0x96 0x02, the mark of an ATR image
//          2  2      the size of the sectors that follow, in 16-byte
//                    paragraphs: its low word
//          4  2      the sector size: 128 or 256
//          6  1      the size in paragraphs: its high byte
//          7  9      0 (flags and checks some programs keep; not read)
//         16  ...    sector 1, sector 2, ...
//
// On a disk of 256-byte sectors the first three sectors are stored with 128
// bytes each, as the ATARI's OS reads them (it boots from 128-byte sectors
// only): sector n from 4 on starts at 16 + 3 x 128 + (n - 4) x 256.
#pragma once

#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr std::size_t kAtrHeaderSize = 16;
inline constexpr std::uint8_t kAtrMark[2] = {0x96, 0x02};
inline constexpr std::size_t kAtrParagraphsLowOffset = 2;
inline constexpr std::size_t kAtrSectorSizeOffset = 4;
inline constexpr std::size_t kAtrParagraphsHighOffset = 6;
inline constexpr std::uint32_t kAtrParagraphSize = 16;

inline constexpr std::uint16_t kSingleSectorSize = 128;
inline constexpr std::uint16_t kDoubleSectorSize = 256;
// The sectors stored with 128 bytes whatever the disk's sector size.
inline constexpr unsigned kAtrShortSectors = 3;

// How the sectors of an image are laid out.
struct AtrGeometry {
    std::uint16_t sector_size;  // 128 or 256
    unsigned sector_count;
};

// What a header says, read back.
struct AtrHeader {
    std::uint16_t sector_size;
    std::uint32_t data_size;  // the bytes of sectors behind the header
};

// Fills `header` and returns true when `bytes` (kAtrHeaderSize of them)
// start with the mark.
bool decode_atr_header(const std::uint8_t* bytes, AtrHeader& header);
void build_atr_header(const AtrGeometry& geometry, std::uint8_t* out);

// The geometry of `data_size` bytes of sectors of `sector_size`; false when
// the sector size is neither 128 nor 256, or the bytes are no whole number
// of sectors.
bool atr_geometry(std::uint16_t sector_size, std::uint32_t data_size, AtrGeometry& geometry);

std::uint32_t atr_data_size(const AtrGeometry& geometry);
// Where sector `sector` (1 to sector_count) starts in the image file, and
// how many bytes it has there.
std::uint32_t atr_sector_offset(const AtrGeometry& geometry, unsigned sector);
std::uint16_t atr_sector_length(const AtrGeometry& geometry, unsigned sector);

}  // namespace formats
