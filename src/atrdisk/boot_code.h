// The boot record atrdisk writes into sectors 1-3 of every disk it makes.
// The ATARI's OS reads sector 1 at power-on and runs it, so a disk with
// zero boot sectors stops the machine; atrdisk's boot sector instead shows
// one line, that the disk holds no DOS, and waits (atari/boot/message.s).
//
// Sector 1 keeps DOS 2's boot record (see atari/boot/boot_record.inc):
//
//     offset  width  content
//          0  1      flags: 0
//          1  1      the boot sectors the OS loads: 1
//          2  2      their load address: $0700
//          4  2      the init address
//          6  3      JMP to the code
//          9  5      DOS 2's files open at once, drives, 0, buffers (none)
//         14  1      DOS 2's flag: 0, no DOS.SYS on the disk
//         15  2      DOS.SYS's first sector: 0
//         17  1      a sector's data bytes: 125, or 253 on 256-byte sectors
//         18  2      DOS.SYS's load address: 0
//         20         the code and its line
//
// so that a DOS takes the disk for a data disk. Sectors 2 and 3 stay 0.
//
// The sector's bytes are kept here rather than taken from the build, so
// atrdisk writes the same disks where cc65 is missing; a test holds them
// equal to what the build assembles.
//
// The suite's boot loader (atari/boot/loader.s), the menu of the disk's
// files, takes more sectors: the same record, counting them all, in
// sectors 1 to loader_sectors(), loaded by the OS's boot in one go. Those
// from 4 on are sectors of files to DOS, so the VTOC marks them in use
// (FileSystem::take_boot_sectors) and no DOS writes a file into them; the
// directory and every file stay as DOS reads them. It comes from the
// build's link, so a build without cc65 has none (loader_sectors() 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "disk.h"
#include "dos2.h"

namespace atrdisk {

inline constexpr std::size_t kBootSectorSize = 128;
inline constexpr std::size_t kBootSectorCountOffset = 1;
inline constexpr std::size_t kBootDosFlagOffset = 14;
inline constexpr std::size_t kBootLinkOffsetOffset = 17;

// The message boot sector as atari/boot/message.s assembles it.
extern const std::uint8_t kMessageBootSector[kBootSectorSize];

// Writes the message boot sector into sector 1 of `disk`, its field of a
// sector's data bytes set for `layout`.
void write_message_boot_sector(Disk& disk, const formats::Dos2Layout& layout);

// The loader's sectors; 0 where atrdisk was built without it.
unsigned loader_sectors();
// Writes the loader into sectors 1 to loader_sectors() of `disk`.
void write_boot_loader(Disk& disk, const formats::Dos2Layout& layout);

}  // namespace atrdisk
