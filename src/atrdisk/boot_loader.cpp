// The boot loader as the build linked it (atari/boot/, through the header
// cmake/atari_boot_header.cmake writes).
#include "boot_loader.h"

#include "boot_code.h"
#include "boot_sectors.h"

namespace atrdisk {

unsigned loader_sectors() { return atari_code::boot_loader::kSectors; }

void write_boot_loader(Disk& disk, const formats::Dos2Layout& layout) {
    write_boot_sectors(disk, layout, atari_code::boot_loader::kCode,
                       atari_code::boot_loader::kSectors);
}

}  // namespace atrdisk
