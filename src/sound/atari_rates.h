// The rates the ATARI's player plays a sample file at, and how long a sound
// may be to fit its memory.
//
// The player counts each sample byte (two samples) in CPU cycles: the rate
// byte b asks for b x 124 samples a second, and SMPPLAY waits
// floor(C / b) / 256 cycles a byte, C being the cycles of a byte at b = 1,
// x 256, for the machine's clock (atari/smpplay/player_hardware.s). The CPU
// gets 105 of every 114 cycles of the clock while it plays, so a byte lasts
// that many cycles x 114 / 105 clock periods.
#pragma once

#include <cstdint>

#include "sample_file.h"

namespace sound {

inline constexpr std::int32_t kRateStep = static_cast<std::int32_t>(formats::kRateDivisor);
inline constexpr std::int32_t kLowestRate = kRateStep;
inline constexpr std::int32_t kHighestRate = 255 * kRateStep;
// The rate of the README's recipe, rate byte 64.
inline constexpr std::int32_t kDefaultRate = 64 * kRateStep;

// True for a rate the ATARI plays as it is: b x 124 Hz, b from 1 to 255.
constexpr bool is_playable_rate(std::int64_t rate) {
    return rate >= kLowestRate && rate <= kHighestRate && rate % kRateStep == 0;
}

// The playable rates nearest to `rate`, below and above it (the same when
// only one side has one).
struct NearestRates {
    std::int32_t below;
    std::int32_t above;
};
NearestRates nearest_playable_rates(std::int64_t rate);

struct Machine {
    double clock_hz;
    std::uint32_t byte_cycles_x256;  // at rate byte 1
};
inline constexpr Machine kPal{1773447.0, 6744518};
inline constexpr Machine kNtsc{1789772.5, 6806605};

// The samples a second the player really plays at rate byte `rate_byte`.
double true_rate(const Machine& machine, std::uint8_t rate_byte);

// The room on a 64 KB ATARI with BASIC off: SMPPLAY's free memory for the
// sample bytes, and the sample file a self-running file holds (header
// included, of smp2xex and dig2xex).
inline constexpr std::uint32_t kSmpplaySampleBytes = 33290;
inline constexpr std::uint32_t kSelfRunningFileBytes = 33824;

// The samples of `format` that fit SMPPLAY, and a self-running file.
constexpr std::uint32_t smpplay_samples() { return 2 * kSmpplaySampleBytes; }
constexpr std::uint32_t self_running_samples(const formats::SampleFile& format) {
    return 2 *
           (kSelfRunningFileBytes - static_cast<std::uint32_t>(formats::file_header_size(format)));
}

}  // namespace sound
