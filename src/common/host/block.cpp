// Blocks on the host are plain memory.
#include "block.h"

#include <cstdlib>
#include <cstring>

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

const std::uint8_t* block_bytes_to_read(BlockHandle block, std::uint32_t offset, std::size_t,
                                        std::uint8_t*) {
    return memory_of(block) + offset;
}

std::uint8_t* block_bytes_to_fill(BlockHandle block, std::uint32_t offset, std::uint8_t*) {
    return memory_of(block) + offset;
}

// The bytes were filled in place.
void block_store_filled(BlockHandle, std::uint32_t, const std::uint8_t*, std::size_t) {}

}  // namespace suite::platform
