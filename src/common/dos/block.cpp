// Blocks on DOS: memory from DOS (int 21h functions 48h and 49h), reached
// through far access. A block's handle is its segment.
#include "block.h"

#include "dos_call.h"
#include "far.h"

namespace suite::platform {

namespace {

constexpr std::uint8_t kAllocate = 0x48;
constexpr std::uint8_t kFree = 0x49;

// Far moves are split so that none crosses the end of a segment.
constexpr std::uint32_t kMaxMove = 0x8000;

dos::Segment segment_of(BlockHandle block) { return static_cast<dos::Segment>(block); }

}  // namespace

DosError allocate_block(std::uint32_t size, BlockHandle& block) {
    // Rounded up without adding first, which would wrap sizes near 4 GB round
    // to a block of a few bytes.
    std::uint32_t paragraphs = size / 16 + (size % 16 != 0 ? 1 : 0);
    if (paragraphs == 0) {
        paragraphs = 1;
    }
    if (paragraphs > 0xFFFF) {
        return kOutOfMemory;
    }
    dos::Registers r;
    r.ax = kAllocate << 8;
    r.bx = static_cast<std::uint16_t>(paragraphs);
    if (dos::dos_call(r)) {
        return kOutOfMemory;
    }
    block = r.ax;
    return kOk;
}

void free_block(BlockHandle block) {
    // Freeing needs the block's segment in ES.
    std::uint16_t ax = kFree << 8;
    asm volatile("pushw %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax)
                 : "r"(segment_of(block))
                 : "memory", "cc");
}

void block_read(BlockHandle block, std::uint32_t offset, std::uint8_t* out, std::size_t count) {
    while (count > 0) {
        std::uint32_t part = count < kMaxMove ? count : kMaxMove;
        dos::FarAddress at = dos::far_address(segment_of(block), offset);
        dos::far_read(at.segment, at.offset, out, static_cast<std::uint16_t>(part));
        offset += part;
        out += part;
        count -= part;
    }
}

void block_write(BlockHandle block, std::uint32_t offset, const std::uint8_t* in,
                 std::size_t count) {
    while (count > 0) {
        std::uint32_t part = count < kMaxMove ? count : kMaxMove;
        dos::FarAddress at = dos::far_address(segment_of(block), offset);
        dos::far_write(at.segment, at.offset, in, static_cast<std::uint16_t>(part));
        offset += part;
        in += part;
        count -= part;
    }
}

std::uint8_t block_get(BlockHandle block, std::uint32_t offset) {
    dos::FarAddress at = dos::far_address(segment_of(block), offset);
    return dos::far_get8(at.segment, at.offset);
}

void block_set(BlockHandle block, std::uint32_t offset, std::uint8_t value) {
    dos::FarAddress at = dos::far_address(segment_of(block), offset);
    dos::far_set8(at.segment, at.offset, value);
}

// A block lies outside the program's segment: its bytes are worked on as a
// copy in the program's own memory.
const std::uint8_t* block_bytes_to_read(BlockHandle block, std::uint32_t offset, std::size_t count,
                                        std::uint8_t* room) {
    block_read(block, offset, room, count);
    return room;
}

std::uint8_t* block_bytes_to_fill(BlockHandle, std::uint32_t, std::uint8_t* room) { return room; }

void block_store_filled(BlockHandle block, std::uint32_t offset, const std::uint8_t* bytes,
                        std::size_t count) {
    block_write(block, offset, bytes, count);
}

}  // namespace suite::platform
