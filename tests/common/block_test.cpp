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

}  // namespace
}  // namespace suite
