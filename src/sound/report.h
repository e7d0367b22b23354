// The numbers of the conversion report.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sound {

inline constexpr std::size_t kDurationWidth = 5;
inline constexpr std::size_t kDurationTextMax = 16;

// The placeholder shown when the sample rate is 0 and the duration has no
// value.
inline constexpr char kNoDuration[] = " -.--";

// The duration in seconds, data_size / sample_rate rounded to hundredths (an
// exact half away from zero), right-aligned in five characters; a negative
// quotient keeps its sign, also when it rounds to zero. Returns the length.
std::size_t format_duration(std::int32_t data_size, std::int32_t sample_rate, char* out);

// The frequency in "kHz" as the report gives it: the rate divided by 1024,
// truncated toward zero.
inline std::int32_t report_frequency(std::int32_t sample_rate) { return sample_rate / 1024; }

}  // namespace sound
