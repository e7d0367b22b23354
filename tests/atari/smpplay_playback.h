// SMPPLAY's playback as the tests see it: sample files staged on H: and
// typed at SMPPLAY's prompt, the answers it shows, and the POKEY record
// checked against the samples each file should play, in order and at its
// rate. The SMPPLAY tests and the tests of the previews share it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "atari_machine.h"

namespace suite::test {

using Samples = std::vector<std::uint8_t>;

// Scan lines a second: the machine's clock over 114 cycles a line.
inline constexpr double kPalLines = 1773447.0 / 114;
inline constexpr double kNtscLines = 1789772.5 / 114;
inline constexpr double kRateTolerance = 0.015;
inline constexpr int kRateUnit = 124;  // Hz per step of the rate byte

inline constexpr char kSmpplayPrompt[] = "  Play (empty: DOS)?";

// A sample file on H:, what it should play and what the screen should say.
struct SampleCase {
    std::string name;
    std::string bytes;
    Samples samples;  // in playing order; none: nothing plays
    int rate_byte;
    std::vector<std::string> answer;  // the lines after the typed name
};

// A canonical mono WAV of `data` at `rate`.
std::string wav_of(std::int32_t rate, const std::string& data);

// The file that `converter` (sndpack or sndnybl) makes of `wav`.
std::string converted(const char* converter, const std::string& wav);

// What SMPPLAY says as it plays `samples` at `rate_byte`.
std::vector<std::string> playing(const Samples& samples, int rate_byte);

// A case of the file `converter` makes of `wav`, which plays `samples`.
SampleCase played(std::string name, const char* converter, const std::string& wav, Samples samples,
                  int rate_byte);

// A case of a file SMPPLAY refuses with `message`.
SampleCase refused(std::string name, std::string bytes, std::string message);

// One playback in the POKEY record: the lines from the first sample on
// while AUDC1 is in volume-only mode, and the registers around them.
struct Playback {
    std::vector<std::uint8_t> levels;  // AUDC1 - $10, a line each
    PokeyState before;
    PokeyState after;
};

std::vector<Playback> playbacks(const std::vector<PokeyState>& record);

// Checks that `playback` is `samples` at `rate_byte`: every line shows the
// sample the rate says is playing then, within the tolerance, never going
// back; the whole lasts the samples' time. When a sample spans two lines or
// more, every sample shows, each for its time within a line at either end.
// `cut_short` allows the last sample to be cut short, as a key stops it.
void expect_playback(const Playback& playback, const Samples& samples, int rate_byte,
                     double lines_per_second, const std::string& what, bool cut_short = false);

// Waits until SMPPLAY asks again; the lines it showed after `typed`.
std::vector<std::string> answer_to(AtariMachine& atari, const std::string& typed);

// Types each case's name, checks the answers, and checks the record of what
// played: every file that plays, in turn.
void play_all(AtariMachine::TvSystem tv, double lines_per_second,
              const std::vector<SampleCase>& cases);

}  // namespace suite::test
