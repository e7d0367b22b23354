// Blocks of memory larger than the program's own data.
//
// A DOS program keeps code, data and stack in one 64 KB segment, so anything
// larger than a few KB (a picture, a received transfer, screen memory) lives
// in a block of its own, reached by offset. The host backs a block with plain
// memory; DOS takes it from the system and reaches it through far pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "error.h"
#include "failure.h"

namespace suite {

namespace platform {
using BlockHandle = std::uintptr_t;
// kOutOfMemory when the system has no block of that size.
DosError allocate_block(std::uint32_t size, BlockHandle& block);
void free_block(BlockHandle block);
void block_read(BlockHandle block, std::uint32_t offset, std::uint8_t* out, std::size_t count);
void block_write(BlockHandle block, std::uint32_t offset, const std::uint8_t* in,
                 std::size_t count);
std::uint8_t block_get(BlockHandle block, std::uint32_t offset);
void block_set(BlockHandle block, std::uint32_t offset, std::uint8_t value);
// Bytes of a block as plain memory (see Block::bytes_to_read).
const std::uint8_t* block_bytes_to_read(BlockHandle block, std::uint32_t offset, std::size_t count,
                                        std::uint8_t* room);
std::uint8_t* block_bytes_to_fill(BlockHandle block, std::uint32_t offset, std::uint8_t* room);
void block_store_filled(BlockHandle block, std::uint32_t offset, const std::uint8_t* bytes,
                        std::size_t count);
}  // namespace platform

class Block {
public:
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    ~Block() { release(); }

    // Takes a block of `size` bytes; without memory the program ends with
    // run-time error 203.
    void allocate(std::uint32_t size, unsigned line = __builtin_LINE()) {
        if (!try_allocate(size)) {
            fail(kOutOfMemory, Operation::memory, line);
        }
    }
    // Takes a block of `size` bytes; false, and no block, when the system has
    // none that large (for programs that refuse such an input themselves).
    bool try_allocate(std::uint32_t size) {
        release();
        if (platform::allocate_block(size, handle_) != kOk) {
            return false;
        }
        held_ = true;
        size_ = size;
        return true;
    }
    void release() {
        if (held_) {
            platform::free_block(handle_);
            held_ = false;
            size_ = 0;
        }
    }

    std::uint32_t size() const { return size_; }
    std::uint8_t get(std::uint32_t offset) const { return platform::block_get(handle_, offset); }
    void set(std::uint32_t offset, std::uint8_t value) {
        platform::block_set(handle_, offset, value);
    }
    void read(std::uint32_t offset, std::uint8_t* out, std::size_t count) const {
        platform::block_read(handle_, offset, out, count);
    }
    void write(std::uint32_t offset, const std::uint8_t* in, std::size_t count) {
        platform::block_write(handle_, offset, in, count);
    }

    // The `count` bytes at `offset` as plain memory, for code that works on
    // bytes in place: on the host the block's own bytes, with no copy; on
    // DOS a copy in `room`, which holds at least `count` bytes.
    const std::uint8_t* bytes_to_read(std::uint32_t offset, std::size_t count,
                                      std::uint8_t* room) const {
        return platform::block_bytes_to_read(handle_, offset, count, room);
    }
    // Memory to fill with the `count` bytes at `offset`, then handed to
    // store_filled(): again the block's own bytes on the host and `room` on
    // DOS, which store_filled() copies into the block.
    std::uint8_t* bytes_to_fill(std::uint32_t offset, std::uint8_t* room) {
        return platform::block_bytes_to_fill(handle_, offset, room);
    }
    void store_filled(std::uint32_t offset, const std::uint8_t* bytes, std::size_t count) {
        platform::block_store_filled(handle_, offset, bytes, count);
    }

private:
    platform::BlockHandle handle_ = 0;
    std::uint32_t size_ = 0;
    bool held_ = false;  // also for a block of no bytes, which the system still hands out
};

}  // namespace suite
