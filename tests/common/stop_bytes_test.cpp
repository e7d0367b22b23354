// The run of ordinary bytes before the first stop byte (copied, or only
// found), and the marks of a few steps, by every kind of step the targets
// take.
#include "stop_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace suite {
namespace {

template <typename StopBytesOfAKind>
class StopBytesSteps : public ::testing::Test {};

using Kinds = ::testing::Types<StopBytesWith<stop_bytes_detail::WordSteps, 10, 13, 155>,
                               StopBytesWith<stop_bytes_detail::ProductVectorSteps, 10, 13, 155>,
                               StopBytesWith<stop_bytes_detail::FastestVectorSteps, 10, 13, 155>>;
TYPED_TEST_SUITE(StopBytesSteps, Kinds);

// Every length up to a few steps, the first stop at every place of it (or
// none), and around it bytes one bit or one step away from a stop byte, where
// a borrow from one byte of a word into the next would show. Each buffer has
// exactly its length, so the sanitizer build sees any access past it.
template <typename Stops, typename Check>
void for_every_first_stop(Check check) {
    const std::uint8_t near_stops[] = {0, 9, 11, 12, 14, 0x8A, 0x8D, 0x1B, 154, 156, 0x80, 0xFF};
    const std::size_t longest = 3 * Stops::kStepWidth + 1;
    for (std::size_t size = 0; size <= longest; ++size) {
        for (std::size_t stop = 0; stop <= size; ++stop) {
            for (std::uint8_t stop_byte : {10, 13, 155}) {
                std::vector<std::uint8_t> in(size);
                for (std::size_t i = 0; i < size; ++i) {
                    in[i] = near_stops[(i + stop) % sizeof near_stops];
                }
                if (stop < size) {
                    in[stop] = stop_byte;
                    in[size - 1] = 13;  // a later stop does not count
                }
                check(in, stop);
            }
        }
    }
}

TYPED_TEST(StopBytesSteps, RunEndsAtTheFirstStopByteWhereverItFalls) {
    using Stops = TypeParam;
    for_every_first_stop<Stops>([](const std::vector<std::uint8_t>& in, std::size_t stop) {
        std::vector<std::uint8_t> out(in.size());
        const std::size_t run = Stops::copy_ordinary_run(in.data(), in.size(), out.data());
        ASSERT_EQ(run, stop) << "length " << in.size() << ", stop " << int(in[stop % in.size()]);
        EXPECT_TRUE(
            std::equal(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(run), out.begin()));
    });
}

TYPED_TEST(StopBytesSteps, FindingTheStopAloneEndsWhereTheRunWould) {
    using Stops = TypeParam;
    for_every_first_stop<Stops>([](const std::vector<std::uint8_t>& in, std::size_t stop) {
        ASSERT_EQ(Stops::find_stop(in.data(), in.size()), stop) << "length " << in.size();
    });
}

// Every byte value at every place of 64 bytes, among stop bytes and bytes
// next to them.
TYPED_TEST(StopBytesSteps, MarksAreTheStopBytesOfEachPlace) {
    using Stops = TypeParam;
    std::uint8_t bytes[64];
    for (unsigned value = 0; value < 256; ++value) {
        for (std::size_t place = 0; place < sizeof bytes; ++place) {
            for (std::size_t k = 0; k < sizeof bytes; ++k) {
                bytes[k] = static_cast<std::uint8_t>((k * 37 + place) % 3 == 0 ? 13 : 12 + k % 3);
            }
            bytes[place] = static_cast<std::uint8_t>(value);
            std::uint64_t expected = 0;
            for (std::size_t k = 0; k < sizeof bytes; ++k) {
                expected |= std::uint64_t{Stops::is_stop(bytes[k])} << k;
            }
            ASSERT_EQ(Stops::template marks_of<64>(bytes), expected) << value << " at " << place;
            ASSERT_EQ(Stops::template marks_of<16>(bytes), expected & 0xFFFF);
        }
    }
}

}  // namespace
}  // namespace suite
