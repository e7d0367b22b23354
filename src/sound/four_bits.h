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
// s (in steps) becomes level 8 + s, rounded: level 15 takes everything from
// 6.5 steps up, level 0 everything from -7.5 down. A peak is put at 8
// steps, so that a full-scale sine reaches every level and cuts off no
// more than half a step above 7.5 or below -8.5, the levels' own edges.
inline constexpr int kLevels = 16;
inline constexpr int kSilentLevel = 8;
inline constexpr double kPeakSteps = 8.0;
inline constexpr double kHighestSteps = 7.5;
inline constexpr double kLowestSteps = -8.5;

// The ways of evening the level: each raises a quiet passage by
// (loudest / passage)^(1 - exponent), by at most kMostBoostDb. A passage's
// loudness is either its peaks, held and let go with a release (each way in
// time, so that the gain falls before a loud sound begins as well as after
// it), or its power over a window centred on each sample (beyond the ends
// is silence). The first leaves the level as it is. The quick releases
// follow a voice from syllable to syllable; the slow ones follow a tone as
// it rings out, where a gain that moved within a few periods would only add
// noise to it; the power follows a sound that dies away within a few tens
// of milliseconds, through the beats of its peaks.
enum class Follows : std::uint8_t { peaks, power };
struct Evening {
    double exponent;
    Follows follows;
    double seconds;  // the peaks' release, or the power's window
};
inline constexpr Evening kEvenings[] = {{1.0, Follows::peaks, 0},    {0.5, Follows::peaks, 0.05},
                                        {0.4, Follows::peaks, 0.02}, {0.3, Follows::peaks, 0.01},
                                        {0.1, Follows::peaks, 0.05}, {0.5, Follows::peaks, 0.2},
                                        {0.2, Follows::peaks, 0.3},  {0.0, Follows::peaks, 0.3},
                                        {0.2, Follows::power, 0.03}, {0.3, Follows::power, 0.05}};
inline constexpr int kEveningCount = sizeof kEvenings / sizeof kEvenings[0];
inline constexpr double kMostBoostDb = 30;

// `in` evened into `out` (which may be `in`).
void even_level(const float* in, float* out, std::size_t count, double rate,
                const Evening& evening);

// How much of `reference` the quantised `levels` keep: the mean over the
// 32 ms frames of the signal-to-noise ratio once each frame's levels have
// their best gain and offset on the reference (so that managing the level
// is not counted as noise, only noise is), in dB, each frame's held to
// -10..35; frames 50 dB below the loudest are silent and left out.
double kept_db(const float* reference, const std::uint8_t* levels, std::size_t count, double rate);

// What the measurement chose: the evening, the gain (steps for 1.0 of the
// evened sound), that gain above the peak's in dB, the share of samples at
// the limits, and the figure it kept.
struct Preparation {
    int evening;
    double gain;
    double above_peak_db;
    double clipped_share;
    double kept_db;
};

// Of every evening and every gain from the peak's (the loudest sample at
// kPeakSteps) up to 12 dB above it, the one whose quantised sound keeps
// the most of `samples` (kept_db). `evened` and `levels` are scratch of
// `count` each. A silent recording keeps evening 0 and gain 1.
Preparation choose_preparation(const float* samples, std::size_t count, double rate, Dither dither,
                               bool no_zero_pair, float* evened, std::uint8_t* levels);

// Quantises `count` samples (times `gain`, in steps) to levels as bytes
// whose top four bits are the level (level x 16 + 8), each rounded to the
// nearest level: none as it is, tpdf with triangular noise of +-1 step
// added first, shaped with a part of the sample before's error carried
// into it. With `no_zero_pair` (SMP, where a byte of two level-0 samples is
// the end mark) the second of a pair is never level 0 after a first of 0.
// The dither's noise comes from a fixed seed, so the same recording always
// gives the same levels.
void quantise(const float* samples, std::size_t count, double gain, Dither dither,
              bool no_zero_pair, std::uint8_t* out);

// The level a quantised byte carries.
constexpr int level_of(std::uint8_t byte) { return byte >> 4; }

}  // namespace sound
