// ATR images in the layout of DOS 2, made and read byte by byte from the
// layout alone, apart from atrdisk's own code: the images the tests hand to
// atrdisk, and the reader that judges every image atrdisk writes.
//
//     ATR header   16 bytes: 96 02, size / 16 (low word), sector size, size / 16 >> 16
//     sector 1     the boot record: flags, the sectors the boot loads (those past 3
//                  in use in the VTOC, held by no file), ...
//     sector 360   VTOC: 02, files' sectors, free sectors, bitmap of 0-719 from byte 10
//     361-368      directory: 16-byte entries (flags, sectors, first sector, 8 + 3 name)
//     1024         DOS 2.5's second VTOC: copy of 48-719, bitmap of 720-1023 from
//                  byte 84, free sectors from 720 at byte 122
//     file sector  data, then (number << 2 | next >> 8), next & 255, byte count
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace atrdisk::test {

enum class Density { single, enhanced, doubled };

struct Geometry {
    unsigned sector_size;
    unsigned sector_count;
};
Geometry geometry_of(Density density);

// `count` sectors from `first` on.
std::vector<unsigned> sectors_from(unsigned first, unsigned count);

// An empty disk as DOS formats it, and files placed on it.
class DiskBuilder {
public:
    explicit DiskBuilder(Density density);

    // A file in entry `number`, written as DOS writes it into `sectors` (in
    // the order of its chain, enough of them): every sector full but the
    // last, its entry, its sectors in use in the VTOC. `name` as the PC
    // writes it ("NOTE.TXT").
    DiskBuilder& file(unsigned number, const std::string& name, const std::string& data,
                      const std::vector<unsigned>& sectors, std::uint8_t flags = 0x42);
    // A file whose sectors hold `parts`, one each, full or not: as DOS
    // leaves a file it has appended to.
    DiskBuilder& file_in_parts(unsigned number, const std::string& name,
                               const std::vector<std::string>& parts,
                               const std::vector<unsigned>& sectors, std::uint8_t flags = 0x42);
    // The same, then deleted as DOS deletes it: the entry's flags 0x80, its
    // sectors free again, their bytes left as they were.
    DiskBuilder& deleted(unsigned number, const std::string& name, const std::string& data,
                         const std::vector<unsigned>& sectors);

    // The image, and its bytes by sector for tests that break it.
    const std::string& image() const { return image_; }
    std::uint8_t& at(unsigned sector, unsigned offset);
    // The VTOC's bitmap bit of `sector` (1 free), and its count of free sectors.
    void mark(unsigned sector, bool free);
    void set_free_count(unsigned count);

private:
    void write_free_counts();

    Density density_;
    Geometry geometry_;
    std::string image_;
};

// What a disk holds, as read by the tests.
struct DiskFile {
    std::string name;  // "NOTE.TXT"
    std::string data;
    std::uint8_t flags = 0;
    std::vector<unsigned> sectors;  // in the order of the chain
};

struct DiskContents {
    Geometry geometry{};
    std::vector<DiskFile> files;  // in the order of the directory
    unsigned free_sectors = 0;    // as the VTOC (and the second VTOC) count them
    // Everything that is not as DOS writes it: a header that does not fit
    // the file, a chain that breaks, a sector the VTOC marks wrongly, a
    // count that is off, an entry DOS would not write, a sector short
    // before a file's last.
    std::vector<std::string> faults;
};

DiskContents read_disk(const std::string& image);

}  // namespace atrdisk::test
