// A recording made ready for the ATARI's 16 levels: mixed to one channel,
// rid of its DC, raised to the level that keeps the most of it, and
// quantised to the levels, whose bytes the packer then keeps the top four
// bits of. Pure code over samples in memory: floating point, since it is
// built only for Linux and Windows.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sound {

// How the channels are mixed into one: each channel's weight, from what the
// channels have in common (their sums of products, a channels x channels
// table). A channel that runs against the loudest one (the same sound with
// its sign turned) is turned back, so that the two add up instead of
// cancelling; the rest are averaged.
inline constexpr int kMostChannels = 64;
void mix_weights(const double* products, int channels, double* weights);

// Takes away the recording's DC: its mean, then what a gentle high pass
// (`corner_hz` at `rate`, forward and backward, so nothing is delayed)
// finds left below the voice.
void remove_dc(float* samples, std::size_t count, double rate, double corner_hz = 30.0);

enum class Dither : std::uint8_t { none, tpdf, shaped };

// The levels 0 to 15 lie one step apart; silence is level 8, and a sample
// s (in steps) becomes level 8 + s, rounded. Full scale is +-7.5 steps, so
// that a full-scale sine reaches every level.
inline constexpr int kLevels = 16;
inline constexpr int kSilentLevel = 8;
inline constexpr double kFullScaleSteps = 7.5;

// What the choice of the level found: the gain (steps for 1.0), the gain
// above the peak's in dB, and the share of samples at the limits.
struct Level {
    double gain;
    double above_peak_db;
    double clipped_share;
};

// The gain that keeps the most of the sound, by measurement: of the gains
// from the peak's (the loudest sample at full scale) up to 12 dB above it,
// the one whose quantised sound has the best mean signal-to-noise ratio
// over its 32 ms frames (silent frames left out), counting as noise what
// the levels add (`dither` adds to it) and what the limits cut off. A
// silent recording keeps the gain 1.
Level choose_level(const float* samples, std::size_t count, double rate, Dither dither);

// Quantises `count` samples (times `gain`, in steps) to levels as bytes
// whose top four bits are the level (level x 16 + 8). With `no_zero_pair`
// (SMP, where a byte of two level-0 samples is the end mark) the second of
// a pair is never level 0 after a first of 0. The dither's noise comes from
// a fixed seed, so the same recording always gives the same levels.
void quantise(const float* samples, std::size_t count, double gain, Dither dither,
              bool no_zero_pair, std::uint8_t* out);

// The level a quantised byte carries.
constexpr int level_of(std::uint8_t byte) { return byte >> 4; }

}  // namespace sound
