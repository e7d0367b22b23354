/*
 * Builds ATR images of DOS 2 disks in memory for the tests, and reads such images back while
 * checking their structure. DiskBuilder lays out an empty disk, then writes files into sectors the
 * caller names, keeping the VTOC's bitmap and free counts in step with each sector it marks.
 * read_disk goes the other way: it takes the geometry from the header, follows each directory
 * entry's chain of sectors, and at the end holds the bitmap against the sectors the files and the
 * boot own. Both sides share the helpers for offsets, bitmap bits and names, so a mistake in one
 * of those can hide from a test that uses both.
 */
#include "dos2_disk.h"

#include <algorithm>
#include <stdexcept>

namespace atrdisk::test {

namespace {

constexpr unsigned kHeader = 16;
constexpr unsigned kVtoc = 360;
constexpr unsigned kDirectory = 361;
constexpr unsigned kSecondVtoc = 1024;

// The sector count alone decides, since single and enhanced density share the sector size of 128.
bool is_enhanced(const Geometry& geometry) { return geometry.sector_count == 1040; }

// Sectors count from 1, so 0 must not come in here: the subtraction would wrap around. The result
// includes the 16 bytes of the ATR header.
std::size_t offset_of(const Geometry& geometry, unsigned sector) {
    if (sector <= 3 || geometry.sector_size == 128) {
        return kHeader + (sector - 1) * 128;
    }
    // The first three sectors take 128 bytes even where the others take 256: sector 4 of a
    // double-density image is at 16 + 384 = 400, sector 5 at 656.
    return kHeader + 3 * 128 + (sector - 4) * geometry.sector_size;
}

unsigned length_of(const Geometry& geometry, unsigned sector) {
    return sector <= 3 ? 128 : geometry.sector_size;
}

// The sectors DOS gives to files.
bool holds_files(const Geometry& geometry, unsigned sector) {
    if (sector < 4 || (sector >= 360 && sector <= 368)) {
        return false;
    }
    // Sectors 4 to 359 and 369 to 719 make 707; enhanced density adds 721 to 1023, 303 more, for
    // 1010 in all. Sector 720 goes to no file, and 1024 is the second VTOC.
    return sector < 720 || (is_enhanced(geometry) && sector > 720 && sector < 1024);
}

// One past the last sector that has a bit in a bitmap; bit 0 stands for sector 0, which no disk
// has.
unsigned mapped(const Geometry& geometry) { return is_enhanced(geometry) ? 1024 : 720; }

// Where the bit of `sector` is: the VTOC's bitmap up to 719, then the second VTOC's.
std::size_t bitmap_offset(const Geometry& geometry, unsigned sector) {
    // Sector 719 is in byte 10 + 89 = 99 of the VTOC. Sector 1023 is in byte 84 + 37 = 121 of the
    // second one, just before the free count at 122.
    return sector < 720 ? offset_of(geometry, kVtoc) + 10 + sector / 8
                        : offset_of(geometry, kSecondVtoc) + 84 + (sector - 720) / 8;
}

// The casts keep a byte of 0x80 or more from being sign-extended where char is signed, which would
// spoil the upper bits.
unsigned le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

void put_le16(std::string& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// "NOTE.TXT" as the directory stores it.
std::string stored_name(const std::string& name) {
    // The first dot splits the name, and resize both pads and cuts: "NOTE.TXT" becomes "NOTE
    // TXT", while a ninth letter of the base is dropped. Case stays as given.
    const std::size_t dot = name.find('.');
    std::string base = name.substr(0, dot);
    std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    base.resize(8, ' ');
    extension.resize(3, ' ');
    return base + extension;
}

// For a part that is all blanks find_last_not_of gives npos, and npos + 1 is 0, so the whole part
// is erased; an empty extension then leaves out the dot too.
std::string shown_name(const std::string& stored) {
    std::string base = stored.substr(0, 8);
    std::string extension = stored.substr(8, 3);
    base.erase(base.find_last_not_of(' ') + 1);
    extension.erase(extension.find_last_not_of(' ') + 1);
    return extension.empty() ? base : base + "." + extension;
}

// The base must start with a capital letter; the extension may be empty or start with a digit.
bool is_dos_name(const std::string& stored) {
    auto part_ok = [](const std::string& part, bool first) {
        const std::size_t length = part.find_last_not_of(' ') + 1;
        if (first && (length == 0 || !(part[0] >= 'A' && part[0] <= 'Z'))) {
            return false;
        }
        for (std::size_t i = 0; i < part.size(); ++i) {
            const char c = part[i];
            const bool letter_or_digit = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            // Blanks may stand only behind the last other character, so "A B" fails at its inner
            // blank.
            if (i < length ? !letter_or_digit : c != ' ') {
                return false;
            }
        }
        return true;
    };
    return part_ok(stored.substr(0, 8), true) && part_ok(stored.substr(8, 3), false);
}

}  // namespace

Geometry geometry_of(Density density) {
    switch (density) {
        case Density::single:
            return {128, 720};
        case Density::enhanced:
            return {128, 1040};
        case Density::doubled:
            return {256, 720};
    }
    return {};
}

// A plain run that does not step over the VTOC and directory at 360 to 368; the caller picks a
// start and count that stay clear of them.
std::vector<unsigned> sectors_from(unsigned first, unsigned count) {
    std::vector<unsigned> sectors;
    for (unsigned i = 0; i < count; ++i) {
        sectors.push_back(first + i);
    }
    return sectors;
}

DiskBuilder::DiskBuilder(Density density) : density_(density), geometry_(geometry_of(density)) {
    // The end of the last sector less the header: 720 * 128 = 92160 bytes in single density, 384 +
    // 717 * 256 = 183936 in double.
    const std::size_t data =
        offset_of(geometry_, geometry_.sector_count) + geometry_.sector_size - kHeader;
    image_.assign(kHeader + data, '\0');
    image_[0] = '\x96';
    image_[1] = '\x02';
    // The header gives the size in units of 16 bytes, its low 16 bits here and the higher ones in
    // byte 6; 92160 bytes are 5760 units.
    put_le16(image_, 2, static_cast<unsigned>(data / 16 & 0xFFFF));
    put_le16(image_, 4, geometry_.sector_size);
    image_[6] = static_cast<char>(data / 16 >> 16);
    at(kVtoc, 0) = 2;
    put_le16(image_, offset_of(geometry_, kVtoc) + 1, is_enhanced(geometry_) ? 1010 : 707);
    for (unsigned sector = 0; sector < mapped(geometry_); ++sector) {
        mark(sector, holds_files(geometry_, sector));
    }
}

// The reference goes straight into the image. A test that changes a bitmap bit through it leaves
// the free counts as they were, unlike mark.
std::uint8_t& DiskBuilder::at(unsigned sector, unsigned offset) {
    return reinterpret_cast<std::uint8_t&>(image_[offset_of(geometry_, sector) + offset]);
}

// A set bit means free. The sector must lie below mapped(), as the bitmaps have no bit for the
// others.
void DiskBuilder::mark(unsigned sector, bool free) {
    char& byte = image_[bitmap_offset(geometry_, sector)];
    const char bit = static_cast<char>(0x80 >> (sector % 8));
    byte = static_cast<char>(free ? byte | bit : byte & ~bit);
    // The second VTOC begins with a copy of the first one's bitmap bytes for sectors 48 to 719, 84
    // bytes in all. The whole byte is copied after the change, so the two stay equal.
    if (is_enhanced(geometry_) && sector >= 48 && sector < 720) {
        at(kSecondVtoc, (sector - 48) / 8) = static_cast<std::uint8_t>(byte);
    }
    write_free_counts();
}

// Counts anew from the bitmaps, so marking a sector twice does no harm. An empty enhanced disk
// gets 707 in the VTOC and 303 in the second.
void DiskBuilder::write_free_counts() {
    unsigned low = 0;
    unsigned high = 0;
    for (unsigned sector = 0; sector < mapped(geometry_); ++sector) {
        const bool free = (image_[bitmap_offset(geometry_, sector)] & (0x80 >> (sector % 8))) != 0;
        (sector < 720 ? low : high) += free ? 1 : 0;
    }
    put_le16(image_, offset_of(geometry_, kVtoc) + 3, low);
    if (is_enhanced(geometry_)) {
        put_le16(image_, offset_of(geometry_, kSecondVtoc) + 122, high);
    }
}

// Call this after the files are in: any later mark, and so file or deleted, writes the true count
// over it.
void DiskBuilder::set_free_count(unsigned count) {
    put_le16(image_, offset_of(geometry_, kVtoc) + 3, count);
}

DiskBuilder& DiskBuilder::file(unsigned number, const std::string& name, const std::string& data,
                               const std::vector<unsigned>& sectors, std::uint8_t flags) {
    // The last three bytes of a sector hold the link and the count, which leaves 125 or 253 for
    // data. In single density 300 bytes become parts of 125, 125 and 50.
    const std::size_t data_size = geometry_.sector_size - 3;
    std::vector<std::string> parts;
    for (std::size_t at = 0; at < data.size(); at += data_size) {
        parts.push_back(data.substr(at, data_size));
    }
    // An empty file still takes one sector, with a count of 0, so that its directory entry has a
    // first sector to point to.
    if (parts.empty()) {
        parts.emplace_back();
    }
    return file_in_parts(number, name, parts, sectors, flags);
}

// Takes the parts as they are, so a test can make a short sector in the middle of a chain. Each
// part must fit the sector's data bytes, and there must be at least one; sectors beyond the number
// of parts stay untouched.
DiskBuilder& DiskBuilder::file_in_parts(unsigned number, const std::string& name,
                                        const std::vector<std::string>& parts,
                                        const std::vector<unsigned>& sectors, std::uint8_t flags) {
    if (sectors.size() < parts.size()) {
        throw std::logic_error("not enough sectors for " + name);
    }
    const unsigned link = geometry_.sector_size - 3;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const unsigned sector = sectors[i];
        const unsigned next = i + 1 < parts.size() ? sectors[i + 1] : 0;
        for (std::size_t j = 0; j < parts[i].size(); ++j) {
            at(sector, static_cast<unsigned>(j)) = static_cast<std::uint8_t>(parts[i][j]);
        }
        // The file's number fills the upper six bits, so it must be below 64, and the next
        // sector's bits 8 and 9 the lower two. File 4 with next sector 369 gives 4 * 4 + 1 = 17,
        // then 113. A next sector of 0 ends the chain.
        at(sector, link) = static_cast<std::uint8_t>(number << 2 | next >> 8);
        at(sector, link + 1) = static_cast<std::uint8_t>(next & 0xFF);
        at(sector, link + 2) = static_cast<std::uint8_t>(parts[i].size());
        mark(sector, false);
    }
    // Eight entries of 16 bytes go into a directory sector, in double density too: entry 13 is at
    // offset 80 of sector 362.
    const unsigned entry = number % 8 * 16;
    const unsigned directory_sector = kDirectory + number / 8;
    at(directory_sector, entry) = flags;
    put_le16(image_, offset_of(geometry_, directory_sector) + entry + 1,
             static_cast<unsigned>(parts.size()));
    put_le16(image_, offset_of(geometry_, directory_sector) + entry + 3, sectors[0]);
    const std::string stored = stored_name(name);
    for (unsigned i = 0; i < 11; ++i) {
        at(directory_sector, entry + 5 + i) = static_cast<std::uint8_t>(stored[i]);
    }
    return *this;
}

DiskBuilder& DiskBuilder::deleted(unsigned number, const std::string& name, const std::string& data,
                                  const std::vector<unsigned>& sectors) {
    file(number, name, data, sectors);
    at(kDirectory + number / 8, number % 8 * 16) = 0x80;
    // Follows the links rather than the list, so spare sectors in the list are not touched. Data
    // and links stay in the freed sectors; the bitmap and the entry's flags alone change.
    for (unsigned sector = sectors[0]; sector != 0;) {
        mark(sector, true);
        const unsigned link = geometry_.sector_size - 3;
        sector = (at(sector, link) & 3u) << 8 | at(sector, link + 1);
    }
    return *this;
}

// Faults are gathered, not thrown. A bad header, size or layout returns at once, because no offset
// could be relied on after it; later faults let the reading go on, so one damaged spot can bring
// several.
DiskContents read_disk(const std::string& image) {
    DiskContents disk;
    auto fault = [&disk](const std::string& what) { disk.faults.push_back(what); };
    if (image.size() < kHeader || image[0] != '\x96' || image[1] != '\x02') {
        fault("no ATR header");
        return disk;
    }
    const std::size_t data =
        (le16(image, 2) | static_cast<std::size_t>(static_cast<std::uint8_t>(image[6])) << 16) * 16;
    const unsigned sector_size = le16(image, 4);
    if (data != image.size() - kHeader) {
        fault("the header says " + std::to_string(data) + " bytes of sectors, the file has " +
              std::to_string(image.size() - kHeader));
        return disk;
    }
    Geometry& geometry = disk.geometry;
    geometry.sector_size = sector_size;
    geometry.sector_count = sector_size == 128 ? static_cast<unsigned>(data / 128)
                                               : static_cast<unsigned>(3 + (data - 384) / 256);
    // The division above drops a remainder, so the end of the last sector is worked out again:
    // 92176 bytes of data would count as 720 sectors but end 16 bytes short of the image.
    if (offset_of(geometry, geometry.sector_count) + length_of(geometry, geometry.sector_count) !=
            image.size() ||
        (geometry.sector_count != 720 && geometry.sector_count != 1040)) {
        fault("no layout of DOS 2");
        return disk;
    }
    const bool enhanced = is_enhanced(geometry);
    const std::size_t vtoc = offset_of(geometry, kVtoc);
    if (image[vtoc] != 2 || le16(image, vtoc + 1) != (enhanced ? 1010u : 707u)) {
        fault("the VTOC does not start with 2 and the sectors for files");
    }
    auto is_free = [&](unsigned sector) {
        return (image[bitmap_offset(geometry, sector)] & (0x80 >> (sector % 8))) != 0;
    };

    // The number of the file that holds each sector, or -1. It finds sectors shared by two files
    // as well as chains that run in a circle, and the check of the bitmap below relies on it.
    std::vector<int> owner(1024, -1);
    const unsigned data_size = geometry.sector_size - 3;
    for (unsigned number = 0; number < 64; ++number) {
        const std::size_t entry = offset_of(geometry, kDirectory + number / 8) + number % 8 * 16;
        const std::uint8_t flags = static_cast<std::uint8_t>(image[entry]);
        // Flags of 0 mark an entry never used, and the directory ends there; a deleted entry is
        // passed over and the search goes on.
        if (flags == 0) {
            break;
        }
        if ((flags & 0x80) != 0) {
            continue;
        }
        const std::string stored = image.substr(entry + 5, 11);
        if ((flags & 0x40) == 0 && (flags & 0x03) != 0x03) {
            fault("entry " + std::to_string(number) + " has flags " + std::to_string(flags));
            continue;
        }
        if (!is_dos_name(stored)) {
            fault("entry " + std::to_string(number) + " has no DOS name");
            continue;
        }
        DiskFile file;
        file.name = shown_name(stored);
        file.flags = flags;
        for (unsigned sector = le16(image, entry + 3); sector != 0;) {
            // holds_files comes first: a directory entry can name a sector up to 65535, and this
            // keeps the index into owner below 1024.
            if (!holds_files(geometry, sector) || owner[sector] != -1) {
                fault(file.name + ": its chain reaches sector " + std::to_string(sector));
                break;
            }
            owner[sector] = static_cast<int>(number);
            const std::size_t at = offset_of(geometry, sector);
            const unsigned link = static_cast<std::uint8_t>(image[at + data_size]);
            const unsigned next =
                (link & 3) << 8 | static_cast<std::uint8_t>(image[at + data_size + 1]);
            const unsigned count = static_cast<std::uint8_t>(image[at + data_size + 2]);
            if (link >> 2 != number || count > data_size) {
                fault(file.name + ": sector " + std::to_string(sector) + " has the link " +
                      std::to_string(link) + " and the count " + std::to_string(count));
                break;
            }
            if (next != 0 && count != data_size) {
                fault(file.name + ": sector " + std::to_string(sector) + " is short, not the last");
            }
            file.data += image.substr(at, count);
            file.sectors.push_back(sector);
            sector = next;
        }
        // Counts the sectors read without a fault, so a chain cut short above is usually reported
        // here as well.
        if (le16(image, entry + 1) != file.sectors.size()) {
            fault(file.name + ": the directory counts " + std::to_string(le16(image, entry + 1)) +
                  " sectors");
        }
        // DOS 2.5 marks a file with sectors above 719 so that DOS 2.0 passes it by.
        const bool above_719 = std::any_of(file.sectors.begin(), file.sectors.end(),
                                           [](unsigned sector) { return sector >= 720; });
        const std::uint8_t expected = above_719 ? 0x03 : 0x42;
        // The bit 0x20 is DOS's lock on a file and may be set or not.
        if ((flags & ~0x20) != expected) {
            fault(file.name + ": flags " + std::to_string(flags));
        }
        disk.files.push_back(file);
    }

    // The OS's boot loads as many sectors from sector 1 on as the boot
    // record's second byte says: those past sector 3 are the boot's, in use
    // and held by no file.
    const unsigned boot_sectors = static_cast<std::uint8_t>(image[kHeader + 1]);
    unsigned low = 0;
    unsigned high = 0;
    for (unsigned sector = 0; sector < mapped(geometry); ++sector) {
        const bool free = is_free(sector);
        (sector < 720 ? low : high) += free ? 1 : 0;
        if (sector <= boot_sectors && owner[sector] != -1) {
            fault("sector " + std::to_string(sector) + " is the boot's and a file's");
        }
        // Sectors of an entry skipped above have no owner, so they are expected free and reported
        // if the VTOC has them in use.
        const bool expected =
            holds_files(geometry, sector) && owner[sector] == -1 && sector > boot_sectors;
        if (free != expected) {
            fault("the VTOC marks sector " + std::to_string(sector) + (free ? " free" : " in use"));
        }
    }
    if (le16(image, vtoc + 3) != low) {
        fault("the VTOC counts " + std::to_string(le16(image, vtoc + 3)) + " free sectors, not " +
              std::to_string(low));
    }
    // The number the disk itself states, even when it was just reported as wrong.
    disk.free_sectors = le16(image, vtoc + 3);
    if (enhanced) {
        const std::size_t second = offset_of(geometry, kSecondVtoc);
        if (le16(image, second + 122) != high) {
            fault("the second VTOC counts " + std::to_string(le16(image, second + 122)) +
                  " free sectors, not " + std::to_string(high));
        }
        // Byte 16 of the VTOC is 10 + 48 / 8, the bits of sector 48 on, where the copy starts.
        if (image.compare(second, 84, image, vtoc + 16, 84) != 0) {
            fault("the second VTOC's copy differs");
        }
        disk.free_sectors += le16(image, second + 122);
    }
    return disk;
}

}  // namespace atrdisk::test
