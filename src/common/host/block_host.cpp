// Blocks on the host are plain memory.
#include <cstdlib>
#include <cstring>

#include "block.h"

namespace suite::platform {

namespace {
std::uint8_t* memory_of(BlockHandle block) { return reinterpret_cast<std::uint8_t*>(block); }
}  // namespace

DosError allocate_block(std::uint32_t size, BlockHandle& block) {
    void* memory = std::calloc(size == 0 ? 1 : size, 1);
    if (memory == nullptr) {
        return kOutOfMemory;
    }
    block = reinterpret_cast<BlockHandle>(memory);
    return kOk;
}

void free_block(BlockHandle block) { std::free(memory_of(block)); }

void block_read(BlockHandle block, std::uint32_t offset, std::uint8_t* out, std::size_t count) {
    std::memcpy(out, memory_of(block) + offset, count);
}

void block_write(BlockHandle block, std::uint32_t offset, const std::uint8_t* in,
                 std::size_t count) {
    std::memcpy(memory_of(block) + offset, in, count);
}

std::uint8_t block_get(BlockHandle block, std::uint32_t offset) { return memory_of(block)[offset]; }

void block_set(BlockHandle block, std::uint32_t offset, std::uint8_t value) {
    memory_of(block)[offset] = value;
}

}  // namespace suite::platform
