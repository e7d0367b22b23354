// Writes boot sectors of `sectors` x 128 bytes from `code` into sectors 1
// on, sector 1's field of a sector's data bytes set for `layout`: the one
// way boot_code.cpp and the loader's file write them.
#pragma once

#include <cstdint>

#include "disk.h"
#include "dos2.h"

namespace atrdisk {

void write_boot_sectors(Disk& disk, const formats::Dos2Layout& layout, const std::uint8_t* code,
                        unsigned sectors);

}  // namespace atrdisk
