// Test data that looks like nothing in particular.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace suite::test {

// `size` bytes that change from one to the next without a short period and
// take every value: a linear congruential sequence started at `seed`.
inline std::string noise(std::size_t size, std::uint32_t seed = 12345) {
    std::string bytes(size, '\0');
    std::uint32_t state = seed;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

}  // namespace suite::test
