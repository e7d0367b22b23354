// What a WAV header says the ATARI will not play as the recording means.
//
// The converters read every header at the same fixed offsets (wav_header.h)
// and convert it all the same; these findings are what they warn of. Each is
// judged from the 44 header bytes alone:
//
//     finding       when
//     not_wav       no "RIFF" at 0 or no "WAVE" at 8; nothing else is judged
//     other_layout  no "fmt " at 12 (then its fields are not judged either),
//                   a format chunk of other than 16 bytes, or no "data" at 36
//     not_pcm       a format code at 20 other than 1
//     not_8_bit     bits per sample at 34 other than 8
//     not_mono      a channel count at 22 other than 1
//     rate          a rate at 24 other than its rate byte x 124, or a rate
//                   byte of 0
//
// A format chunk with other than 16 bytes still holds its fields at the
// canonical offsets, so they are judged as well.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sample_file.h"
#include "wav_header.h"

namespace sound {

using formats::kRateDivisor;
using formats::kWavHeaderSize;

enum class WavFinding : std::uint8_t {
    not_wav,
    other_layout,
    not_pcm,
    not_8_bit,
    not_mono,
    rate,
};

// The findings of one header, in the order of WavFinding.
struct WavFindings {
    static constexpr std::size_t kMax = 5;
    WavFinding items[kMax];
    std::size_t count;
};

WavFindings judge_wav_header(const std::uint8_t (&block)[kWavHeaderSize]);

// The rate of the README's recipe, 64 x 124 Hz.
inline constexpr std::int32_t kRecipeRate = 7936;

// The rate to make a recording of `sample_rate` at for the ATARI: the
// highest rate it plays (a multiple of 124, 124 to 31,620) that is not above
// the recording's; for a rate below 124, which has nothing the ATARI could
// keep, the recipe's.
constexpr std::int32_t suited_rate(std::int32_t sample_rate) {
    constexpr auto step = static_cast<std::int32_t>(kRateDivisor);
    constexpr std::int32_t highest = 255 * step;
    if (sample_rate < step) {
        return kRecipeRate;
    }
    return sample_rate > highest ? highest : sample_rate / step * step;
}

}  // namespace sound
