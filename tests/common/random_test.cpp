// The seeded generator behind the random source.
#include "random.h"

#include <gtest/gtest.h>

#include <vector>

namespace suite {
namespace {

TEST(SeededRandom, TheSameSeedGivesTheSameNumbersEachBelowItsLimitAndAllOfThemComeUp) {
    SeededRandom first(99);
    SeededRandom second(99);
    std::vector<int> seen(63, 0);
    for (int i = 0; i < 63 * 200; ++i) {
        std::uint16_t value = first.next_below(63);
        ASSERT_EQ(value, second.next_below(63));
        ASSERT_LT(value, 63);
        ++seen[value];
    }
    for (int count : seen) {
        EXPECT_GT(count, 120);
        EXPECT_LT(count, 280);
    }
    SeededRandom zero(0);
    EXPECT_NE(zero.next_below(60000), zero.next_below(60000));
    EXPECT_EQ(zero.next_below(1), 0);
}

}  // namespace
}  // namespace suite
