// Moving bytes between a file and a block (block.h), a chunk at a time: the
// block's own bytes where the target lets the file reach them (the host),
// else through a small buffer (DOS, whose blocks lie beyond the segment).
#pragma once

#include <cstdint>

#include "block.h"
#include "file.h"

namespace suite {

// Reads `count` bytes of `input` into `block` from `offset` on; false when
// the file ends first (what came is in the block).
bool read_into_block(File& input, Block& block, std::uint32_t offset, std::uint32_t count);

// Writes `count` bytes of `block` from `offset` on to `output`.
void write_from_block(File& output, const Block& block, std::uint32_t offset, std::uint32_t count);

}  // namespace suite
