// The file system of the ATARI's DOS 2.0S and DOS 2.5 on a disk of sectors
// numbered from 1 (numbers little-endian):
//
//     sectors     content
//     1-3         the boot record (DOS's loader; 0 on a disk without DOS)
//     4-359       files
//     360         the VTOC, the table of the free sectors
//     361-368     the directory: 8 sectors of 8 entries, 64 files
//     369-719     files
//     720         unused: the VTOC's bitmap ends at sector 719
//   and on a disk of DOS 2.5 in enhanced density (1040 sectors):
//     721-1023    files
//     1024        the second VTOC, the free sectors from 720 on
//     1025-1040   unused: a link reaches sector 1023 at most
//
// So a disk has 707 sectors for files (single density: 720 sectors of 128
// bytes; double density, 720 of 256), 1010 under DOS 2.5 (1040 of 128).
//
// The VTOC, sector 360:
//
//     offset  width  content
//          0  1      2, DOS 2's code
//          1  2      the sectors for files: 707 (1010 on DOS 2.5's disk)
//          3  2      the free sectors (on DOS 2.5's disk: up to sector 719)
//          5  5      0
//         10  90     the bitmap of sectors 0 to 719, a bit each: bit 7 of
//                    byte 10 is sector 0, bit 6 sector 1, ..., bit 0 of byte
//                    99 sector 719; 1 free, 0 in use (sector 0, which no disk
//                    has, the boot record, the VTOC and the directory are in
//                    use)
//        100  28     0
//
// The second VTOC, sector 1024 of DOS 2.5's disk:
//
//          0  84     the bitmap of sectors 48 to 719, the same bytes as
//                    bytes 16-99 of the VTOC
//         84  38     the bitmap of sectors 720 to 1023 (720 in use)
//        122  2      the free sectors from 720 on
//        124  4      0
//
// A directory entry: 16 bytes, 8 entries from the start of each directory
// sector (on a disk of 256-byte sectors the rest of the sector is unused):
//
//          0  1      flags, a bit each:
//                      0x80  deleted
//                      0x40  in use
//                      0x20  locked
//                      0x10  a subdirectory (MyDOS's; DOS 2 has none)
//                      0x08  never written
//                      0x04  a file of MyDOS whose sectors link by 16-bit
//                            numbers, with no file number (DOS 2 cannot
//                            follow them)
//                      0x02  written by DOS 2
//                      0x01  open for writing
//                    0x00 never used, which ends the directory. DOS writes
//                    0x42 for a file (0x62 locked); DOS 2.5 marks a file
//                    with sectors above 719 0x03 (0x23 locked), not 0x40,
//                    so that DOS 2.0 does not take it for one of its files.
//          1  2      the file's sectors
//          3  2      its first sector
//          5  8      its name: 1 to 8 upper-case letters and digits, the
//                    first a letter, then blanks
//         13  3      its extension: up to 3 letters and digits, then blanks
//
// A sector of a file: its last 3 bytes link it to the file's next one.
//
//     offset  width  content (sector of 128 bytes; of 256: 253, 254, 255)
//          0  125    data (253 in a sector of 256 bytes)
//        125  1      bits 7-2: the file's number, the place of its entry in
//                    the directory (0 to 63); bits 1-0: bits 9-8 of the next
//                    sector's number
//        126  1      bits 7-0 of the next sector's number; 0 after the
//                    file's last sector
//        127  1      how many of the data bytes are the file's
//
// DOS fills every sector of a file but its last; an empty file has one
// sector of no bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace formats {

inline constexpr unsigned kBootSectors = 3;
inline constexpr unsigned kVtocSector = 360;
inline constexpr unsigned kDirectorySector = 361;
inline constexpr unsigned kDirectorySectors = 8;
inline constexpr unsigned kSecondVtocSector = 1024;
inline constexpr unsigned kHighestLinkedSector = 1023;

// The layouts of DOS 2 that an ATR image can hold.
struct Dos2Layout {
    std::uint16_t sector_size;
    unsigned sector_count;
    unsigned file_sectors;  // the sectors for files on an empty disk
    bool second_vtoc;       // DOS 2.5's enhanced density
};
inline constexpr Dos2Layout kSingleDensity = {128, 720, 707, false};
inline constexpr Dos2Layout kEnhancedDensity = {128, 1040, 1010, true};
inline constexpr Dos2Layout kDoubleDensity = {256, 720, 707, false};

// True when `sector` is one DOS keeps for files in `layout`.
bool is_file_sector(const Dos2Layout& layout, unsigned sector);
// The sectors of the VTOC's bitmaps: 0 to 719, or to 1023 with the second VTOC.
unsigned mapped_sectors(const Dos2Layout& layout);

// The VTOC.
inline constexpr std::size_t kVtocDosCodeOffset = 0;
inline constexpr std::uint8_t kDos2Code = 2;
inline constexpr std::size_t kVtocFileSectorsOffset = 1;
inline constexpr std::size_t kVtocFreeOffset = 3;
inline constexpr std::size_t kVtocBitmapOffset = 10;
inline constexpr unsigned kVtocMappedSectors = 720;  // sectors 0 to 719

// The second VTOC.
inline constexpr std::size_t kSecondVtocCopyOffset = 0;
inline constexpr unsigned kSecondVtocCopyFirst = 48;  // the copy's first sector
inline constexpr std::size_t kSecondVtocBitmapOffset = 84;
inline constexpr std::size_t kSecondVtocFreeOffset = 122;

// A bitmap's byte and bit for `sector`, counted from its first sector.
inline std::size_t bitmap_byte(unsigned sector) { return sector / 8; }
inline std::uint8_t bitmap_bit(unsigned sector) {
    return static_cast<std::uint8_t>(0x80 >> (sector % 8));
}

// The directory.
inline constexpr std::size_t kEntrySize = 16;
inline constexpr unsigned kEntriesPerSector = 8;
inline constexpr unsigned kDirectoryEntries = kDirectorySectors * kEntriesPerSector;
inline constexpr std::size_t kEntryFlagsOffset = 0;
inline constexpr std::size_t kEntrySectorsOffset = 1;
inline constexpr std::size_t kEntryFirstSectorOffset = 3;
inline constexpr std::size_t kEntryNameOffset = 5;
inline constexpr std::size_t kNameLength = 8;
inline constexpr std::size_t kExtensionLength = 3;
inline constexpr std::size_t kStoredNameLength = kNameLength + kExtensionLength;

inline constexpr std::uint8_t kFlagDeleted = 0x80;
inline constexpr std::uint8_t kFlagInUse = 0x40;
inline constexpr std::uint8_t kFlagLocked = 0x20;
inline constexpr std::uint8_t kFlagSubdirectory = 0x10;
inline constexpr std::uint8_t kFlagUnused = 0x08;
inline constexpr std::uint8_t kFlagLongLinks = 0x04;
inline constexpr std::uint8_t kFlagDos2 = 0x02;
inline constexpr std::uint8_t kFlagOpen = 0x01;
// What DOS writes for a file: DOS 2.0's, and DOS 2.5's for one with
// sectors above 719.
inline constexpr std::uint8_t kFlagsFile = kFlagInUse | kFlagDos2;
inline constexpr std::uint8_t kFlagsHighFile = kFlagDos2 | kFlagOpen;

// What an entry's flags make of it: the end of the directory, a deleted
// entry, a file of DOS 2, one of MyDOS's that DOS 2 cannot read (a
// subdirectory, a file of 16-bit links), or flags no DOS writes.
enum class EntryKind { end, deleted, file, subdirectory, long_links, unknown };
EntryKind entry_kind(std::uint8_t flags);

// A sector of a file.
inline constexpr std::size_t kLinkSize = 3;
inline constexpr unsigned kFileNumbers = 64;
inline std::size_t sector_data_size(std::uint16_t sector_size) { return sector_size - kLinkSize; }

struct SectorLink {
    unsigned file_number;
    unsigned next_sector;  // 0 after the last
    unsigned byte_count;
};
// The link at the end of `sector` (`sector_size` bytes).
SectorLink read_sector_link(const std::uint8_t* sector, std::uint16_t sector_size);
void write_sector_link(const SectorLink& link, std::uint8_t* sector, std::uint16_t sector_size);

}  // namespace formats
