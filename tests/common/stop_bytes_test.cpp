// The run of ordinary bytes before the first stop byte.
#include "stop_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace suite {
namespace {

using Stops = StopBytes<10, 13, 155>;

// Every length up to a few words, the first stop at every place of it (or
// none), and around it bytes one bit or one step away from a stop byte, where
// a borrow from one byte of a word into the next would show. Each buffer has
// exactly its length, so the sanitizer build sees any access past it.
TEST(StopBytes, RunEndsAtTheFirstStopByteWhereverItFalls) {
    const std::uint8_t near_stops[] = {0, 9, 11, 12, 14, 0x8A, 0x8D, 0x1B, 154, 156, 0x80, 0xFF};
    const std::size_t longest = 3 * sizeof(std::uintptr_t) + 1;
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
                std::vector<std::uint8_t> out(size);
                const std::size_t run = Stops::copy_ordinary_run(in.data(), size, out.data());
                ASSERT_EQ(run, stop) << "length " << size << ", stop " << int(stop_byte);
                EXPECT_TRUE(std::equal(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(run),
                                       out.begin()));
            }
        }
    }
}

}  // namespace
}  // namespace suite
