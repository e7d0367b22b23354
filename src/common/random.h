// Random numbers, from a source the platform provides.
//
// Programs ask a RandomSource for uniformly distributed numbers below a
// limit. SeededRandom is the portable generator behind it: the platform seeds
// it at start, and tests seed it with a fixed number to get the same numbers
// on every run.
#pragma once

#include <cstdint>

namespace suite {

class RandomSource {
public:
    // A number from 0 to limit - 1, every one equally likely (limit >= 1).
    virtual std::uint16_t next_below(std::uint16_t limit) = 0;

protected:
    ~RandomSource() = default;
};

// A 32-bit xorshift generator.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : state_(seed == 0 ? kZeroSeed : seed) {}
    ~SeededRandom() = default;

    std::uint16_t next_below(std::uint16_t limit) override;

private:
    // Xorshift never leaves the state 0, so a seed of 0 starts from this.
    static constexpr std::uint32_t kZeroSeed = 0x2545F491;
    std::uint32_t next();

    std::uint32_t state_;
};

namespace platform {
// The random source of this run, seeded once when first asked for.
RandomSource& random_source();
}  // namespace platform

}  // namespace suite
