// The 64-bit division that DOS programs get from their run-time, checked
// against the host's own division.
#include "divide.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace suite::dos {
namespace {

TEST(DosRuntime, UnsignedDivisionMatchesTheHost) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t values[] = {
        0,        1,        2,   3, 7, 10, 100, 1024, 0xFFFFFFFFu, 0x100000000u, 0x123456789ABCDEFu,
        kMax / 3, kMax - 1, kMax};
    for (std::uint64_t n : values) {
        for (std::uint64_t d : values) {
            if (d == 0) {
                continue;
            }
            std::uint64_t remainder = 0;
            EXPECT_EQ(divide_unsigned(n, d, remainder), n / d) << n << " / " << d;
            EXPECT_EQ(remainder, n % d) << n << " % " << d;
        }
    }
}

TEST(DosRuntime, SignedDivisionTruncatesTowardZero) {
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const std::int64_t values[] = {0,
                                   1,
                                   -1,
                                   7,
                                   -7,
                                   100,
                                   -100,
                                   0x7FFFFFFF,
                                   -0x80000000LL,
                                   0x123456789ABCLL,
                                   -0x123456789ABCLL,
                                   kMax,
                                   kMin + 1,
                                   kMin};
    for (std::int64_t n : values) {
        for (std::int64_t d : values) {
            if (d == 0 || (n == kMin && d == -1)) {
                continue;
            }
            std::int64_t remainder = 0;
            EXPECT_EQ(divide_signed(n, d, remainder), n / d) << n << " / " << d;
            EXPECT_EQ(remainder, n % d) << n << " % " << d;
        }
    }
}

}  // namespace
}  // namespace suite::dos
