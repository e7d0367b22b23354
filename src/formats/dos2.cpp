#include "dos2.h"

namespace formats {

bool is_file_sector(const Dos2Layout& layout, unsigned sector) {
    if (sector <= kBootSectors) {
        return false;
    }
    if (sector >= kVtocSector && sector < kDirectorySector + kDirectorySectors) {
        return false;
    }
    if (sector < kVtocMappedSectors) {
        return true;
    }
    return layout.second_vtoc && sector > kVtocMappedSectors && sector <= kHighestLinkedSector;
}

unsigned mapped_sectors(const Dos2Layout& layout) {
    return layout.second_vtoc ? kHighestLinkedSector + 1 : kVtocMappedSectors;
}

EntryKind entry_kind(std::uint8_t flags) {
    if (flags == 0) {
        return EntryKind::end;
    }
    if ((flags & kFlagDeleted) != 0) {
        return EntryKind::deleted;
    }
    const bool in_use = (flags & kFlagInUse) != 0;
    if ((flags & kFlagUnused) != 0) {
        return EntryKind::unknown;
    }
    if ((flags & kFlagSubdirectory) != 0) {
        return in_use ? EntryKind::subdirectory : EntryKind::unknown;
    }
    if ((flags & kFlagLongLinks) != 0) {
        return in_use ? EntryKind::long_links : EntryKind::unknown;
    }
    if (in_use || (flags & kFlagsHighFile) == kFlagsHighFile) {
        return EntryKind::file;
    }
    return EntryKind::unknown;
}

SectorLink read_sector_link(const std::uint8_t* sector, std::uint16_t sector_size) {
    const std::uint8_t* link = sector + sector_size - kLinkSize;
    return SectorLink{static_cast<unsigned>(link[0] >> 2),
                      static_cast<unsigned>((link[0] & 0x03) << 8 | link[1]), link[2]};
}

void write_sector_link(const SectorLink& link, std::uint8_t* sector, std::uint16_t sector_size) {
    std::uint8_t* out = sector + sector_size - kLinkSize;
    out[0] = static_cast<std::uint8_t>(link.file_number << 2 | (link.next_sector >> 8 & 0x03));
    out[1] = static_cast<std::uint8_t>(link.next_sector);
    out[2] = static_cast<std::uint8_t>(link.byte_count);
}

}  // namespace formats
