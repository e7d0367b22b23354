// Test data that looks like nothing in particular, from one generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace suite::test {

// A linear congruential sequence started at `seed`: numbers that change from
// one to the next without a short period, the same on every run.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : state_(seed) {}

    // The next number, 0 to 65535.
    std::uint32_t next() {
        state_ = state_ * 1103515245u + 12345u;
        return state_ >> 16;
    }
    // The next number below `bound`.
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }

private:
    std::uint32_t state_;
};

// `size` bytes that take every value.
inline std::string noise(std::size_t size, std::uint32_t seed = 12345) {
    std::string bytes(size, '\0');
    NoiseSource source(seed);
    for (char& byte : bytes) {
        byte = static_cast<char>(source.next());
    }
    return bytes;
}

}  // namespace suite::test
