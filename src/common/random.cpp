#include "random.h"

namespace suite {

std::uint32_t SeededRandom::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

std::uint16_t SeededRandom::next_below(std::uint16_t limit) {
    // Sixteen bits at a time; the values of an incomplete last round are
    // drawn again, so that no number comes up more often than another.
    constexpr std::uint32_t kRange = 0x10000;
    const std::uint32_t usable = kRange - kRange % limit;
    std::uint32_t value;
    do {
        value = next() >> 16;
    } while (value >= usable);
    return static_cast<std::uint16_t>(value % limit);
}

}  // namespace suite
