// Blocks of memory: what is taken is given back.
#include "block.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

// A block of no bytes (a picture without pixels) is still a block the system
// handed out; the sanitizer build sees one that is never given back.
TEST(Block, EveryBlockTakenIsGivenBackEvenOfNoBytes) {
    Block block;
    ASSERT_TRUE(block.try_allocate(0));
    EXPECT_EQ(block.size(), 0u);
    block.allocate(0);
    block.allocate(16);
    block.set(15, 0xA5);
    EXPECT_EQ(block.get(15), 0xA5);
    block.allocate(0);
}

// Bytes worked on in place go into the block and come back out of it, and
// only where they were put.
TEST(Block, BytesFilledInPlaceAreStoredAndReadBack) {
    Block block;
    block.allocate(64);
    for (std::uint32_t i = 0; i < 64; ++i) {
        block.set(i, 0);
    }
    std::uint8_t room[8];
    std::uint8_t* bytes = block.bytes_to_fill(20, room);
    for (std::uint8_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(0xC0 + i);
    }
    block.store_filled(20, bytes, 8);
    EXPECT_EQ(block.get(19), 0);
    EXPECT_EQ(block.get(20), 0xC0);
    EXPECT_EQ(block.get(27), 0xC7);
    EXPECT_EQ(block.get(28), 0);

    std::uint8_t other_room[4];
    const std::uint8_t* read = block.bytes_to_read(26, 4, other_room);
    EXPECT_EQ(read[0], 0xC6);
    EXPECT_EQ(read[1], 0xC7);
    EXPECT_EQ(read[2], 0);
}

}  // namespace
}  // namespace suite
