#include "atari_rates.h"

namespace sound {

NearestRates nearest_playable_rates(std::int64_t rate) {
    if (rate <= kLowestRate) {
        return {kLowestRate, kLowestRate};
    }
    if (rate >= kHighestRate) {
        return {kHighestRate, kHighestRate};
    }
    const auto below = static_cast<std::int32_t>(rate / kRateStep * kRateStep);
    return {below, below == rate ? below : below + kRateStep};
}

double true_rate(const Machine& machine, std::uint8_t rate_byte) {
    if (rate_byte == 0) {
        return 0;
    }
    // The player's own division: whole 1/256ths of a cycle.
    const std::uint32_t byte_cycles_x256 = machine.byte_cycles_x256 / rate_byte;
    const double byte_seconds = byte_cycles_x256 / 256.0 * 114.0 / 105.0 / machine.clock_hz;
    return 2.0 / byte_seconds;
}

}  // namespace sound
