// DOS 2's file system on a disk image (see dos2.h for its layout): the
// directory, the VTOC's free sectors, and each file's chain of sectors.
//
// read() takes in the directory and the VTOC and follows every file's chain
// from its first sector to its last, so that nothing later reads a sector
// the file system does not hold: a fault (a chain that loops, leaves the
// sectors of files or runs into another file's sector, an entry DOS 2
// would not write) means the disk cannot be read as DOS 2's. compare_vtoc() then
// says where the VTOC or the directory disagrees with the chains; a disk is
// written to only when nothing disagrees, so that no file is given a sector
// another one holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "atari_name.h"
#include "disk.h"
#include "dos2.h"

namespace atrdisk {

// What a file's bytes come from and go to.
class ByteSource {
public:
    // Up to `size` bytes; fewer only at the end.
    virtual std::size_t read(std::uint8_t* out, std::size_t size) = 0;

protected:
    ~ByteSource() = default;
};

class ByteSink {
public:
    virtual void write(const std::uint8_t* bytes, std::size_t size) = 0;

protected:
    ~ByteSink() = default;
};

// What a check found; `entry`, `sector`, `value` and `other` as each kind says.
enum class Finding {
    none,
    // Faults: the disk cannot be read as DOS 2's.
    not_dos2,         // value: the VTOC's first byte
    unknown_flags,    // entry; value: its flags
    subdirectory,     // entry; value: its flags
    long_links,       // entry; value: its flags
    same_name,        // entry (the later one); value: the earlier's number
    first_outside,    // entry; sector: its first
    chain_outside,    // entry; sector: where the chain leads; value: from where
    chain_loop,       // entry; sector: the one the chain comes back to
    other_number,     // entry; sector; value: the file number the sector carries
    count_too_large,  // entry; sector; value: its count of bytes
    // Disagreements of the VTOC or the directory with the chains.
    sector_count,      // entry; value: the directory's count; other: the chain's
    file_sector_free,  // entry; sector: one of its sectors the VTOC marks free
    lost_sector,       // sector: marked in use, held by no file
    kept_sector_free,  // sector: one DOS keeps for itself, marked free
    free_count,        // value: the VTOC's count; other: the free sectors of its bitmap
    high_free_count,   // the same for the second VTOC (sectors from 720 on)
    copy_differs,      // sector: the first sector the second VTOC's copy disagrees on
};

struct Check {
    Finding finding = Finding::none;
    unsigned entry = 0;
    unsigned sector = 0;
    unsigned value = 0;
    unsigned other = 0;

    bool found() const { return finding != Finding::none; }
};

struct Entry {
    std::uint8_t flags;
    unsigned sectors;  // as the directory says
    unsigned first_sector;
    AtariName name;

    bool locked() const { return (flags & formats::kFlagLocked) != 0; }
};

struct AddResult {
    enum class Outcome { added, directory_full, no_room };
    Outcome outcome;
    unsigned sectors;  // added: the file's; no_room: the sectors it needs
    bool more;         // no_room: it needs more than `sectors`, the disk's whole
    unsigned free;     // no_room: the free sectors it found
};

class FileSystem {
public:
    FileSystem(Disk& disk, const formats::Dos2Layout& layout) : disk_(disk), layout_(layout) {}

    // Makes an empty file system: every sector for files free, no entry.
    void format();
    // Reads the directory and the VTOC and follows every chain; the first
    // fault, in the order of the directory, or none.
    Check read();
    // After read(): the first disagreement, or none.
    Check compare_vtoc() const;

    // The entries up to the one that ends the directory.
    unsigned entry_count() const { return directory_end_; }
    const Entry& entry(unsigned number) const { return entries_[number]; }
    bool is_file(unsigned number) const;
    // The file of `name`; false when there is none.
    bool find(const AtariName& name, unsigned& number) const;
    // The free sectors as the VTOC counts them.
    unsigned free_sectors() const { return free_ + high_free_; }

    // Every byte of a file, in the order of its chain.
    void extract(unsigned number, ByteSink& sink) const;

    // Writes the bytes of `source` as a new file: into the lowest free
    // sectors, its entry in the first free place of the directory.
    AddResult add(const AtariName& name, ByteSource& source);
    // Deletes a file as DOS does: its entry marked deleted, its sectors free.
    void remove(unsigned number);
    // Writes the free sectors into the VTOC (and the second VTOC), with
    // their counts.
    void write_vtoc();
    // Keeps sectors 4 to `last` for the boot record's code, in use and held
    // by no file; false, and nothing kept, when a file holds one of them.
    // The boot record of sector 1 says how many sectors the boot loads, and
    // compare_vtoc() takes those as the boot's.
    bool take_boot_sectors(unsigned last);

private:
    bool is_free(unsigned sector) const;
    void set_free(unsigned sector, bool free);
    unsigned count_free(unsigned from, unsigned to) const;
    // The lowest free sector for files, marked in use; 0 when none is free.
    unsigned take_sector();
    // The sectors a file needs when `placed` are written and `bytes` more
    // came, and the rest of `source`; more than the disk's whole is cut there.
    AddResult no_room(unsigned placed, std::size_t bytes, ByteSource& source, unsigned free) const;
    void write_entry(unsigned number);
    Check follow_chain(unsigned number);

    static constexpr unsigned kMapBytes = (formats::kHighestLinkedSector + 1) / 8;

    Disk& disk_;
    formats::Dos2Layout layout_;
    Entry entries_[formats::kDirectoryEntries] = {};
    unsigned directory_end_ = 0;
    // The VTOC's bitmaps as one, sector 0 in bit 7 of byte 0: 1 free.
    std::uint8_t free_map_[kMapBytes] = {};
    unsigned free_ = 0;       // the VTOC's count
    unsigned high_free_ = 0;  // the second VTOC's
    bool copy_agrees_ = true;
    unsigned copy_first_difference_ = 0;
    // The file number + 1 of the file whose chain holds each sector, 0 for none.
    std::uint8_t owner_[formats::kHighestLinkedSector + 1] = {};
    // The sectors the boot record loads, from sector 1's count.
    unsigned boot_sectors_ = 0;
    unsigned chain_sectors_[formats::kDirectoryEntries] = {};
};

}  // namespace atrdisk
