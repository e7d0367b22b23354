#include "file_system.h"

#include "boot_code.h"
#include "bytes.h"

namespace atrdisk {

namespace {

using namespace formats;

constexpr unsigned kNoOwner = 0;

// The directory sector and the offset in it of entry `number`.
unsigned entry_sector(unsigned number) { return kDirectorySector + number / kEntriesPerSector; }
std::size_t entry_offset(unsigned number) { return number % kEntriesPerSector * kEntrySize; }

// The VTOC's bitmap holds the map's bytes 0-89, the second VTOC's its
// bytes 90-127 and, as a copy, bytes 6-89.
constexpr std::size_t kVtocMapBytes = kVtocMappedSectors / 8;
constexpr std::size_t kCopyFirstByte = kSecondVtocCopyFirst / 8;
constexpr std::size_t kCopyBytes = kVtocMapBytes - kCopyFirstByte;

}  // namespace

bool FileSystem::is_free(unsigned sector) const {
    return (free_map_[bitmap_byte(sector)] & bitmap_bit(sector)) != 0;
}

void FileSystem::set_free(unsigned sector, bool free) {
    std::uint8_t& byte = free_map_[bitmap_byte(sector)];
    byte = static_cast<std::uint8_t>(free ? byte | bitmap_bit(sector) : byte & ~bitmap_bit(sector));
}

unsigned FileSystem::count_free(unsigned from, unsigned to) const {
    unsigned count = 0;
    for (unsigned sector = from; sector < to; ++sector) {
        count += is_free(sector) ? 1 : 0;
    }
    return count;
}

void FileSystem::format() {
    std::uint8_t vtoc[kLargestSector] = {};
    vtoc[kVtocDosCodeOffset] = kDos2Code;
    suite::write_le16(vtoc, kVtocFileSectorsOffset,
                      static_cast<std::uint16_t>(layout_.file_sectors));
    disk_.write_sector(kVtocSector, vtoc);
    for (unsigned sector = 0; sector < mapped_sectors(layout_); ++sector) {
        set_free(sector, is_file_sector(layout_, sector));
    }
    directory_end_ = 0;
    write_vtoc();
}

void FileSystem::write_vtoc() {
    std::uint8_t vtoc[kLargestSector];
    disk_.read_sector(kVtocSector, vtoc);
    free_ = count_free(0, kVtocMappedSectors);
    suite::write_le16(vtoc, kVtocFreeOffset, static_cast<std::uint16_t>(free_));
    for (std::size_t i = 0; i < kVtocMapBytes; ++i) {
        vtoc[kVtocBitmapOffset + i] = free_map_[i];
    }
    disk_.write_sector(kVtocSector, vtoc);
    if (!layout_.second_vtoc) {
        return;
    }
    std::uint8_t second[kLargestSector];
    disk_.read_sector(kSecondVtocSector, second);
    for (std::size_t i = 0; i < kCopyBytes; ++i) {
        second[kSecondVtocCopyOffset + i] = free_map_[kCopyFirstByte + i];
    }
    for (std::size_t i = kVtocMapBytes; i < kMapBytes; ++i) {
        second[kSecondVtocBitmapOffset + i - kVtocMapBytes] = free_map_[i];
    }
    high_free_ = count_free(kVtocMappedSectors, mapped_sectors(layout_));
    suite::write_le16(second, kSecondVtocFreeOffset, static_cast<std::uint16_t>(high_free_));
    disk_.write_sector(kSecondVtocSector, second);
}

Check FileSystem::read() {
    std::uint8_t boot[kLargestSector];
    disk_.read_sector(1, boot);
    boot_sectors_ = boot[kBootSectorCountOffset];
    std::uint8_t vtoc[kLargestSector];
    disk_.read_sector(kVtocSector, vtoc);
    if (vtoc[kVtocDosCodeOffset] != kDos2Code) {
        return Check{Finding::not_dos2, 0, 0, vtoc[kVtocDosCodeOffset], 0};
    }
    free_ = suite::read_le16(vtoc, kVtocFreeOffset);
    for (std::size_t i = 0; i < kVtocMapBytes; ++i) {
        free_map_[i] = vtoc[kVtocBitmapOffset + i];
    }
    if (layout_.second_vtoc) {
        std::uint8_t second[kLargestSector];
        disk_.read_sector(kSecondVtocSector, second);
        for (std::size_t i = kVtocMapBytes; i < kMapBytes; ++i) {
            free_map_[i] = second[kSecondVtocBitmapOffset + i - kVtocMapBytes];
        }
        high_free_ = suite::read_le16(second, kSecondVtocFreeOffset);
        for (std::size_t i = 0; i < kCopyBytes && copy_agrees_; ++i) {
            const std::uint8_t copied = second[kSecondVtocCopyOffset + i];
            const std::uint8_t first = free_map_[kCopyFirstByte + i];
            if (copied != first) {
                copy_agrees_ = false;
                unsigned bit = 0;
                while (((copied ^ first) & (0x80 >> bit)) == 0) {
                    ++bit;
                }
                copy_first_difference_ = static_cast<unsigned>((kCopyFirstByte + i) * 8 + bit);
            }
        }
    }

    directory_end_ = kDirectoryEntries;
    std::uint8_t sector[kLargestSector];
    for (unsigned number = 0; number < kDirectoryEntries; ++number) {
        if (number % kEntriesPerSector == 0) {
            disk_.read_sector(entry_sector(number), sector);
        }
        const std::uint8_t* bytes = sector + entry_offset(number);
        Entry& entry = entries_[number];
        entry.flags = bytes[kEntryFlagsOffset];
        entry.sectors = suite::read_le16(bytes, kEntrySectorsOffset);
        entry.first_sector = suite::read_le16(bytes, kEntryFirstSectorOffset);
        for (std::size_t i = 0; i < kStoredNameLength; ++i) {
            entry.name.stored[i] = static_cast<char>(bytes[kEntryNameOffset + i]);
        }
        if (entry_kind(entry.flags) == EntryKind::end) {
            directory_end_ = number;
            break;
        }
    }

    for (unsigned number = 0; number < directory_end_; ++number) {
        const Entry& entry = entries_[number];
        const EntryKind kind = entry_kind(entry.flags);
        switch (kind) {
            case EntryKind::unknown:
                return Check{Finding::unknown_flags, number, 0, entry.flags, 0};
            case EntryKind::subdirectory:
                return Check{Finding::subdirectory, number, 0, entry.flags, 0};
            case EntryKind::long_links:
                return Check{Finding::long_links, number, 0, entry.flags, 0};
            case EntryKind::file:
                break;
            case EntryKind::end:
            case EntryKind::deleted:
                continue;
        }
        // Any name is read as it stands, as DOS reads it: only the names
        // atrdisk writes itself are held to DOS's rules.
        for (unsigned earlier = 0; earlier < number; ++earlier) {
            if (is_file(earlier) && same_name(entries_[earlier].name, entry.name)) {
                return Check{Finding::same_name, number, 0, earlier, 0};
            }
        }
        if (const Check chain = follow_chain(number); chain.found()) {
            return chain;
        }
    }
    return Check{};
}

Check FileSystem::follow_chain(unsigned number) {
    const Entry& entry = entries_[number];
    if (!is_file_sector(layout_, entry.first_sector)) {
        return Check{Finding::first_outside, number, entry.first_sector, 0, 0};
    }
    const std::uint8_t owner = static_cast<std::uint8_t>(number + 1);
    const std::size_t data_size = sector_data_size(disk_.sector_size());
    std::uint8_t bytes[kLargestSector];
    unsigned count = 0;
    for (unsigned sector = entry.first_sector, from = 0; sector != 0;) {
        if (!is_file_sector(layout_, sector)) {
            return Check{Finding::chain_outside, number, sector, from, 0};
        }
        if (owner_[sector] == owner) {
            return Check{Finding::chain_loop, number, sector, 0, 0};
        }
        disk_.read_sector(sector, bytes);
        const SectorLink link = read_sector_link(bytes, disk_.sector_size());
        if (link.file_number != number) {
            return Check{Finding::other_number, number, sector, link.file_number, 0};
        }
        if (link.byte_count > data_size) {
            return Check{Finding::count_too_large, number, sector, link.byte_count, 0};
        }
        owner_[sector] = owner;
        ++count;
        from = sector;
        sector = link.next_sector;
    }
    chain_sectors_[number] = count;
    return Check{};
}

Check FileSystem::compare_vtoc() const {
    for (unsigned number = 0; number < directory_end_; ++number) {
        if (is_file(number) && entries_[number].sectors != chain_sectors_[number]) {
            return Check{Finding::sector_count, number, 0, entries_[number].sectors,
                         chain_sectors_[number]};
        }
    }
    for (unsigned sector = 0; sector < mapped_sectors(layout_); ++sector) {
        const bool free = is_free(sector);
        if (owner_[sector] != kNoOwner && free) {
            return Check{Finding::file_sector_free, owner_[sector] - 1u, sector, 0, 0};
        }
        if (is_file_sector(layout_, sector) && owner_[sector] == kNoOwner && !free &&
            sector > boot_sectors_) {
            return Check{Finding::lost_sector, 0, sector, 0, 0};
        }
        if (!is_file_sector(layout_, sector) && free) {
            return Check{Finding::kept_sector_free, 0, sector, 0, 0};
        }
    }
    if (const unsigned counted = count_free(0, kVtocMappedSectors); counted != free_) {
        return Check{Finding::free_count, 0, 0, free_, counted};
    }
    if (!layout_.second_vtoc) {
        return Check{};
    }
    if (const unsigned counted = count_free(kVtocMappedSectors, mapped_sectors(layout_));
        counted != high_free_) {
        return Check{Finding::high_free_count, 0, 0, high_free_, counted};
    }
    if (!copy_agrees_) {
        return Check{Finding::copy_differs, 0, copy_first_difference_, 0, 0};
    }
    return Check{};
}

bool FileSystem::is_file(unsigned number) const {
    return number < directory_end_ && entry_kind(entries_[number].flags) == EntryKind::file;
}

bool FileSystem::find(const AtariName& name, unsigned& number) const {
    for (unsigned candidate = 0; candidate < directory_end_; ++candidate) {
        if (is_file(candidate) && same_name(entries_[candidate].name, name)) {
            number = candidate;
            return true;
        }
    }
    return false;
}

void FileSystem::extract(unsigned number, ByteSink& sink) const {
    std::uint8_t bytes[kLargestSector];
    for (unsigned sector = entries_[number].first_sector; sector != 0;) {
        disk_.read_sector(sector, bytes);
        const SectorLink link = read_sector_link(bytes, disk_.sector_size());
        sink.write(bytes, link.byte_count);
        sector = link.next_sector;
    }
}

bool FileSystem::take_boot_sectors(unsigned last) {
    for (unsigned sector = kBootSectors + 1; sector <= last; ++sector) {
        if (owner_[sector] != kNoOwner) {
            return false;
        }
    }
    for (unsigned sector = kBootSectors + 1; sector <= last; ++sector) {
        set_free(sector, false);
    }
    boot_sectors_ = last;
    return true;
}

unsigned FileSystem::take_sector() {
    for (unsigned sector = 0; sector < mapped_sectors(layout_); ++sector) {
        if (is_free(sector) && is_file_sector(layout_, sector)) {
            set_free(sector, false);
            return sector;
        }
    }
    return 0;
}

AddResult FileSystem::no_room(unsigned placed, std::size_t bytes, ByteSource& source,
                              unsigned free) const {
    const std::size_t data_size = sector_data_size(disk_.sector_size());
    std::uint8_t rest[kLargestSector];
    while (true) {
        const std::size_t needed = placed + (bytes + data_size - 1) / data_size;
        if (needed > layout_.file_sectors) {
            return AddResult{AddResult::Outcome::no_room, layout_.file_sectors, true, free};
        }
        const std::size_t got = source.read(rest, data_size);
        if (got == 0) {
            const unsigned sectors = needed == 0 ? 1 : static_cast<unsigned>(needed);
            return AddResult{AddResult::Outcome::no_room, sectors, false, free};
        }
        bytes += got;
    }
}

AddResult FileSystem::add(const AtariName& name, ByteSource& source) {
    unsigned number = 0;
    while (number < kDirectoryEntries && entry_kind(entries_[number].flags) != EntryKind::end &&
           entry_kind(entries_[number].flags) != EntryKind::deleted) {
        ++number;
    }
    if (number == kDirectoryEntries) {
        return AddResult{AddResult::Outcome::directory_full, 0, false, 0};
    }
    const unsigned free = count_free(0, mapped_sectors(layout_));
    const std::uint16_t sector_size = disk_.sector_size();
    const std::size_t data_size = sector_data_size(sector_size);

    // Every sector is written once the next one is known: DOS fills a
    // sector before it takes another, so only the last is short.
    std::uint8_t first_buffer[kLargestSector];
    std::uint8_t second_buffer[kLargestSector];
    std::uint8_t* data = first_buffer;
    std::uint8_t* next_data = second_buffer;
    std::size_t got = source.read(data, data_size);
    unsigned sector = take_sector();
    if (sector == 0) {
        return no_room(0, got == 0 ? 1 : got, source, free);
    }
    Entry entry{kFlagsFile, 0, sector, name};
    while (sector != 0) {
        const std::size_t next_got = got == data_size ? source.read(next_data, data_size) : 0;
        const unsigned next = next_got > 0 ? take_sector() : 0;
        if (next_got > 0 && next == 0) {
            return no_room(entry.sectors + 1, next_got, source, free);
        }
        for (std::size_t i = got; i < sector_size; ++i) {
            data[i] = 0;
        }
        write_sector_link(SectorLink{number, next, static_cast<unsigned>(got)}, data, sector_size);
        disk_.write_sector(sector, data);
        ++entry.sectors;
        if (sector >= kVtocMappedSectors) {
            entry.flags = kFlagsHighFile;
        }
        std::uint8_t* written = data;
        data = next_data;
        next_data = written;
        got = next_got;
        sector = next;
    }

    // The directory ends at the first entry never used: one taken from its
    // end leaves the next as its end, whatever an older disk left there.
    const bool was_end = entry_kind(entries_[number].flags) == EntryKind::end;
    entries_[number] = entry;
    write_entry(number);
    if (was_end) {
        if (number + 1 < kDirectoryEntries) {
            entries_[number + 1] = Entry{};
            write_entry(number + 1);
        }
        directory_end_ = number + 1;
    }
    return AddResult{AddResult::Outcome::added, entry.sectors, false, 0};
}

void FileSystem::remove(unsigned number) {
    std::uint8_t bytes[kLargestSector];
    for (unsigned sector = entries_[number].first_sector; sector != 0;) {
        disk_.read_sector(sector, bytes);
        set_free(sector, true);
        sector = read_sector_link(bytes, disk_.sector_size()).next_sector;
    }
    entries_[number].flags = kFlagDeleted;
    write_entry(number);
}

void FileSystem::write_entry(unsigned number) {
    std::uint8_t sector[kLargestSector];
    disk_.read_sector(entry_sector(number), sector);
    std::uint8_t* bytes = sector + entry_offset(number);
    const Entry& entry = entries_[number];
    bytes[kEntryFlagsOffset] = entry.flags;
    suite::write_le16(bytes, kEntrySectorsOffset, static_cast<std::uint16_t>(entry.sectors));
    suite::write_le16(bytes, kEntryFirstSectorOffset,
                      static_cast<std::uint16_t>(entry.first_sector));
    for (std::size_t i = 0; i < kStoredNameLength; ++i) {
        bytes[kEntryNameOffset + i] = static_cast<std::uint8_t>(entry.name.stored[i]);
    }
    disk_.write_sector(entry_sector(number), sector);
}

}  // namespace atrdisk
