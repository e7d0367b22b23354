// SND2SMP: recordings built in the test in every layout, whose sample files
// must hold the expected rate byte, length and levels; the rates of the
// ATARI's player; the mix and the levels in process; the files it refuses,
// each with its line and no output; the words and the exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "atari_rates.h"
#include "four_bits.h"
#include "process.h"
#include "recording_fixture.h"
#include "temp_dir.h"

namespace sound::test {
namespace {

using suite::test::FifoInput;
using suite::test::file_exists;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

// Runs snd2smp as a process on recordings made in memory and checks its exit code, its text and
// the file it writes; the tests of AtariRates and FourBits call the conversion's functions
// directly. For a run that should succeed, converted writes the input to a fresh folder, starts
// the program and hands the output to parse, which checks the layout while it unpacks two levels
// from each byte. Runs that should fail call run_process themselves, because converted expects
// exit code 0.
struct SampleFile {
    int rate_byte = 0;
    int length_word = 0;
    std::vector<int> levels;  // in playing order
};

// The SMP or DIG file's fields and levels; its layout must hold.
SampleFile parse(const std::string& bytes, bool dig) {
    SampleFile file;
    // Both headers start with "DIG" and end with the length word and the rate byte; only the field
    // between differs, 13 bytes in an SMP and 16 in a DIG. Counting back from the header's end
    // therefore serves both.
    const std::size_t header = dig ? 22 : 19;
    EXPECT_GE(bytes.size(), header);
    EXPECT_EQ(bytes.substr(0, 3), "DIG");
    // The cast keeps bytes above 127 from turning negative, and at() throws on a file too short
    // instead of reading past its end.
    auto u8 = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes.at(at)); };
    // Low byte first, and only 16 bits: a sound of 65536 samples or more wraps round, so the
    // number of levels must come from the file's size.
    file.length_word = u8(header - 3) | u8(header - 2) << 8;
    file.rate_byte = u8(header - 1);
    // An SMP closes with a zero byte that holds no samples.
    const std::size_t end = dig ? bytes.size() : bytes.size() - 1;
    if (!dig) {
        EXPECT_EQ(u8(end), 0);
    }
    for (std::size_t at = header; at < end; ++at) {
        const int byte = u8(at);
        // Zero marks the end of an SMP, so a pair of two zero levels may not occur among its
        // samples. A DIG has no end mark and may hold such bytes.
        EXPECT_TRUE(dig || byte != 0) << at;
        // The two formats play the halves of a byte in opposite order: 0x21 is 2 then 1 in an SMP,
        // but 1 then 2 in a DIG.
        const int first = dig ? byte & 15 : byte >> 4;
        const int second = dig ? byte >> 4 : byte & 15;
        file.levels.push_back(first);
        file.levels.push_back(second);
    }
    return file;
}

// When the run leaves no output, `file` keeps its zeros and an empty list of levels.
struct Converted {
    suite::test::ProcessResult run;
    SampleFile file;
};

// Puts the options before the two file names. A failed run is reported but does not stop the test,
// so callers must be ready for empty levels.
Converted converted(const std::string& recording, const std::vector<std::string>& options = {},
                    const std::string& output = "out.smp") {
    TempDir dir;
    write_file(dir / "in.wav", recording);
    std::vector<std::string> words = options;
    words.insert(words.end(), {"in.wav", output});
    Converted result{run_process(program_path("snd2smp"), words, dir.path()), {}};
    EXPECT_EQ(result.run.exit_code, 0) << result.run.output;
    if (file_exists(dir / output)) {
        // The layout is chosen by the name alone, all small or all capital letters; any other
        // ending is parsed as an SMP.
        result.file =
            parse(read_file(dir / output), output.ends_with(".dig") || output.ends_with(".DIG"));
    }
    return result;
}

// An empty list gives 0 instead of a division by zero.
double mean_level(const std::vector<int>& levels) {
    double sum = 0;
    for (int level : levels) {
        sum += level;
    }
    return levels.empty() ? 0 : sum / static_cast<double>(levels.size());
}

// What each recording must become.
struct Expected {
    std::size_t samples;  // within 1, before the pairing to whole bytes
    int lowest, highest;  // the levels reached
    double mean_low, mean_high;
};

TEST(Snd2smp, EveryLayoutBecomesTheExpectedSamples) {
    const std::vector<double> silence(44100, 0.0);
    const std::vector<double> full = sine(1.0, 44100, 440, 1.0);
    // Plain averaging of these two channels would give silence, and the range 0 to 15 expected
    // below could not be reached.
    std::vector<double> opposite;
    for (double value : sine(1.0, 44100, 440, 0.5)) {
        opposite.push_back(value);
        opposite.push_back(-value);
    }
    struct Case {
        const char* what;
        WavLayout layout;
        std::vector<double> frames;
        Expected expected;
    };
    // The counts are seconds times 7936, so half a second at 22050 Hz gives 3968. Tones of
    // amplitude 0.1 and 0.25 must still reach levels 0 and 15, which shows that quiet recordings
    // are raised. The offset case runs from 0.1 to 0.9 before conversion and reaches level 0 only
    // if its offset is removed.
    const Case cases[] = {
        {"silence: one level", {Encoding::pcm16}, silence, {7936, 8, 8, 8, 8}},
        {"a full-scale sine reaches all 16 levels", {Encoding::pcm16}, full, {7936, 0, 15, 7, 8}},
        {"a DC offset is taken away",
         {Encoding::unsigned8},
         sine(1.0, 44100, 440, 0.4, 0.5),
         {7936, 0, 15, 7, 8}},
        {"opposite channels do not cancel", {Encoding::pcm16, 2}, opposite, {7936, 0, 15, 7, 8}},
        {"float, and a chunk before the data",
         {Encoding::float32, 1, 44100, true},
         sine(1.0, 44100, 440, 0.25),
         {7936, 0, 15, 7, 8}},
        {"24 bits at 22050 Hz",
         {Encoding::pcm24, 1, 22050},
         sine(0.5, 22050, 300, 0.1),
         {3968, 0, 15, 7, 8}},
        {"at the ATARI's rate: every sample stays",
         {Encoding::pcm16, 1, 7936},
         sine(1.0, 7936, 500, 0.8),
         {7936, 0, 15, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Converted out = converted(wav_of_frames(c.layout, c.frames));
        const SampleFile& file = out.file;
        // 64 x 124 = 7936 Hz, the rate used when no option names one.
        EXPECT_EQ(file.rate_byte, 64);
        EXPECT_NEAR(static_cast<double>(file.length_word), static_cast<double>(c.expected.samples),
                    1);
        // Wider by one than the length word's tolerance, since a byte always holds two levels and
        // the number of them is even.
        EXPECT_NEAR(static_cast<double>(file.levels.size()),
                    static_cast<double>(c.expected.samples), 2);
        // Must stop the case here: min_element of an empty list returns its end, which may not be
        // dereferenced.
        ASSERT_FALSE(file.levels.empty());
        EXPECT_EQ(*std::min_element(file.levels.begin(), file.levels.end()), c.expected.lowest);
        EXPECT_EQ(*std::max_element(file.levels.begin(), file.levels.end()), c.expected.highest);
        const double mean = mean_level(file.levels);
        // With the margin, silence must average between 7.7 and 8.3 and the tones between 6.7 and
        // 8.3.
        EXPECT_GE(mean, c.expected.mean_low - 0.3);
        EXPECT_LE(mean, c.expected.mean_high + 0.3);
    }
}

// Every dithering, the other rates and DIG by the output's name; the same
// recording always gives the same file.
TEST(Snd2smp, OptionsChooseTheRateTheDitherAndTheFormat) {
    const std::string recording = wav_of_frames({}, sine(0.5, 44100, 440, 0.5));
    for (const char* dither : {"--dither=none", "--dither=tpdf", "--dither=shaped"}) {
        SCOPED_TRACE(dither);
        const Converted once = converted(recording, {dither});
        const Converted again = converted(recording, {dither});
        // Any noise the dithering adds must be the same on each run.
        EXPECT_EQ(once.file.levels, again.file.levels);
        // Adding 9 skips "--dither=", which leaves the word the report shows.
        EXPECT_NE(once.run.output.find(std::string("Dither        : ") + (dither + 9)),
                  std::string::npos)
            << once.run.output;
    }
    const Converted fast = converted(recording, {"--rate=15872"});
    // 15872 / 124 = 128; half a second at that rate is 7936 levels.
    EXPECT_EQ(fast.file.rate_byte, 128);
    EXPECT_NEAR(static_cast<double>(fast.file.levels.size()), 7936, 2);
    const Converted dig = converted(recording, {}, "out.DIG");
    EXPECT_EQ(dig.file.rate_byte, 64);
    EXPECT_NEAR(static_cast<double>(dig.file.levels.size()), 3968, 2);
}

// A pipe is read whole, as a file is: the same samples.
TEST(Snd2smp, ReadsAPipeAsAFile) {
    const std::string recording =
        wav_of_frames({Encoding::pcm16, 2, 22050}, sine(0.5, 22050, 440, 0.5));
    const Converted from_file = converted(recording);
    TempDir dir;
    std::string samples;
    {
        // The block ends the pipe's life once the program has finished, before the output is
        // parsed.
        FifoInput fifo(dir / "in.wav", recording);
        const auto result = run_process(program_path("snd2smp"), {"in.wav", "out.smp"}, dir.path());
        EXPECT_EQ(result.exit_code, 0) << result.output;
    }
    EXPECT_EQ(parse(read_file(dir / "out.smp"), false).levels, from_file.file.levels);
}

TEST(Snd2smp, ReportsTheRatesOnPalAndNtscAndWarnsOfALongSound) {
    // 10 s at 7936 Hz: more than SMPPLAY's 66,580 samples and the 67,610 of
    // a self-running file.
    const Converted out =
        converted(wav_of_frames({Encoding::pcm16, 1, 7936}, sine(10.0, 7936, 300, 0.5)));
    const std::string& text = out.run.output;
    EXPECT_NE(text.find("Plays at      : 7936 Hz (7936.0 Hz on PAL, 7936.0 Hz on NTSC)"),
              std::string::npos)
        << text;
    // 66580 / 7936 is 8.39 s; the second limit, 67610 / 7936, is 8.52 s. Both warnings must appear
    // for the one recording.
    EXPECT_NE(text.find("Warning: 10.00 s is too long for SMPPLAY on a 64 KB ATARI: it plays "
                        "the first 66580 samples, 8.39 s."),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Warning: smp2xex takes up to 67610 samples, 8.52 s: cut it to that "
                        "length for a self-running file."),
              std::string::npos)
        << text;
    // The file still holds all 79360 levels although the length word wraps to 79360 - 65536 =
    // 13824. The warnings do not shorten the output.
    EXPECT_EQ(out.file.levels.size(), 79360u);
    EXPECT_EQ(out.file.length_word, 79360 % 65536);
    // 7936 samples lie under both limits, so neither warning may appear.
    const Converted short_one =
        converted(wav_of_frames({Encoding::pcm16, 1, 7936}, sine(1.0, 7936, 300, 0.5)));
    EXPECT_EQ(short_one.run.output.find("Warning"), std::string::npos);
}

// A playable rate is N x 124 with N from 1 to 255. 31620 is the last, as 31744 would need N = 256,
// which does not fit the rate byte. 8000 / 124 is about 64.5, hence its neighbours 7936 and 8060.
// Outside the range only the neighbour that exists is checked.
TEST(AtariRates, PlayableRatesAndWhatThePlayerMakesOfThem) {
    EXPECT_TRUE(is_playable_rate(124));
    EXPECT_TRUE(is_playable_rate(7936));
    EXPECT_TRUE(is_playable_rate(31620));
    EXPECT_FALSE(is_playable_rate(0));
    EXPECT_FALSE(is_playable_rate(8000));
    EXPECT_FALSE(is_playable_rate(31744));
    EXPECT_EQ(nearest_playable_rates(8000).below, 7936);
    EXPECT_EQ(nearest_playable_rates(8000).above, 8060);
    EXPECT_EQ(nearest_playable_rates(50).above, 124);
    EXPECT_EQ(nearest_playable_rates(44100).below, 31620);
    // Within the README's 0.2 % on both machines, at every rate byte.
    for (int rate_byte = 1; rate_byte <= 255; ++rate_byte) {
        for (const Machine* machine : {&kPal, &kNtsc}) {
            const double rate = true_rate(*machine, static_cast<std::uint8_t>(rate_byte));
            EXPECT_NEAR(rate / (124.0 * rate_byte), 1.0, 0.002) << rate_byte;
        }
    }
}

TEST(FourBits, OppositeChannelsAreTurnedBackAndLikeOnesAveraged) {
    // Sums of products of two channels: the second the first turned.
    const double opposite[] = {4, -4, -4, 4};
    double weights[2] = {};
    mix_weights(opposite, 2, weights);
    // The product leaves open which of the two channels is turned: 0.5 with -0.5 passes either way
    // round.
    EXPECT_DOUBLE_EQ(weights[0] * weights[1], -0.25);
    const double alike[] = {4, 3, 3, 4};
    mix_weights(alike, 2, weights);
    EXPECT_DOUBLE_EQ(weights[0], 0.5);
    EXPECT_DOUBLE_EQ(weights[1], 0.5);
}

// A step is 1/8 of full scale around level 8: 0.6 / 8 lies at 8.6 and rounds to 9, while 1.0 would
// be 16 and is held at 15. The four lowest samples come out as 0, 1, 0, 1, because the second of a
// pair is raised when both would be 0.
TEST(FourBits, SmpNeverPairsTwoZerosAndTheLevelsRoundToTheNearest) {
    const float low[] = {-1.0f, -1.0f, -1.0f, -1.0f, 0.0f, 0.6f / 8, 1.0f};
    std::uint8_t levels[7];
    quantise(low, 7, 8, Dither::none, true, levels);
    const int expected[] = {0, 1, 0, 1, 8, 9, 15};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(level_of(levels[i]), expected[i]) << i;
        EXPECT_EQ(levels[i] & 15, 8) << i;  // the middle of its level's bytes
    }
}

// A tone that falls 20 dB halfway: an evening brings the quiet half
// (1 - exponent) of the way up to the loud one, whether it follows the
// peaks or the power.
TEST(FourBits, EveningRaisesAQuietPassageItsShareOfTheWay) {
    constexpr double kRate = 7936;
    constexpr std::size_t kHalf = 3968;
    std::vector<float> tone(2 * kHalf);
    for (std::size_t i = 0; i < tone.size(); ++i) {
        // From 0.5 to 0.05 is a factor of ten, which is 20 dB.
        const double amplitude = i < kHalf ? 0.5 : 0.05;
        tone[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 440 * i / kRate));
    }
    // The peaks over a stretch of each half, away from the change and the ends.
    auto peak_db = [](const std::vector<float>& sound, std::size_t from) {
        double peak = 0;
        // Leaving out 1000 samples at each side keeps the evening's reaction to the change out of
        // the measurement. The 1968 left hold over a hundred periods of the tone, enough to meet
        // its peak.
        for (std::size_t i = from + 1000; i < from + kHalf - 1000; ++i) {
            peak = std::max(peak, std::fabs(double{sound[i]}));
        }
        return 20 * std::log10(peak);
    };
    // The distance left is the exponent times 20 dB: 0.3 leaves 6 dB, and 1.0 leaves all 20, so
    // nothing is evened.
    const struct {
        Evening evening;
        double quiet_below_loud_db;
    } cases[] = {
        {{0.5, Follows::peaks, 0.05}, 10}, {{0.3, Follows::peaks, 0.01}, 6},
        {{0.5, Follows::power, 0.05}, 10}, {{0.2, Follows::power, 0.03}, 4},
        {{1.0, Follows::peaks, 0}, 20},
    };
    for (const auto& c : cases) {
        std::vector<float> evened(tone.size());
        even_level(tone.data(), evened.data(), tone.size(), kRate, c.evening);
        // Comparing the halves with each other cancels any gain that applies to the whole sound.
        EXPECT_NEAR(peak_db(evened, 0) - peak_db(evened, kHalf), c.quiet_below_loud_db, 0.3)
            << c.evening.exponent << " " << c.evening.seconds;
    }
}

// Each refused file gets its line and leaves no output (nor an older
// file of its name changed).
TEST(Snd2smp, RefusesWhatItCannotReadWithItsLine) {
    const std::string good = wav_of_frames({}, sine(0.5, 44100, 440, 0.5));
    std::string lying_rate = good;
    // Bytes 24 to 27 are the rate and bytes 22 and 23 the channel count in the header
    // wav_of_frames makes. The fields derived from them stay as they were.
    lying_rate.replace(24, 4, le(0, 4));
    std::string many_channels = good;
    many_channels.replace(22, 2, le(200, 2));
    struct Case {
        const char* what;
        std::string bytes;
        std::string line_start;
    };
    // The good file has 44144 bytes. Cut at 30 it ends inside the format chunk; cut at 20000 the
    // header is whole but promises more data than follows. The last two cases fix only the start
    // of the line, not its reason.
    const Case cases[] = {
        {"empty", "", "File in.wav is empty."},
        {"a text", "Not a recording at all, only words.",
         "File in.wav is not a recording snd2smp reads ("},
        {"cut inside its header", good.substr(0, 30),
         "File in.wav is not a recording snd2smp reads ("},
        {"cut inside its samples", good.substr(0, 20000), "File in.wav is cut short."},
        {"no samples", wav_of_frames({}, {}), "File in.wav holds no samples."},
        {"a rate of 0", lying_rate, "File in.wav "},
        {"200 channels", many_channels, "File in.wav "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_file(dir / "in.wav", c.bytes);
        // Shows that the output is not emptied before the input has proved readable.
        write_file(dir / "out.smp", "an older file");
        auto result = run_process(program_path("snd2smp"), {"in.wav", "out.smp"}, dir.path());
        EXPECT_EQ(result.exit_code, 1) << result.output;
        // Searching backwards from position 0 can match only at the start of the text.
        EXPECT_EQ(result.output.rfind(c.line_start, 0), 0u) << result.output;
        EXPECT_EQ(read_file(dir / "out.smp"), "an older file");
    }
}

// Wrong words end with exit code 2 and the usage screen. A well-formed request that cannot be met,
// such as 8000 Hz or a missing recording, ends with 1 and its line alone.
TEST(Snd2smp, WordsUsageAndRatesItRefuses) {
    TempDir dir;
    write_file(dir / "in.wav", wav_of_frames({}, sine(0.1, 44100, 440, 0.5)));
    const std::string usage =
        "SND2SMP v1.0\nConvert a recording (WAV, FLAC, Ogg) into a *.SMP or *.DIG "
        "file\n\nUse:  SND2SMP  [--rate=N] [--dither=none|tpdf|shaped] recording "
        "file.smp\n\n\n";
    const struct Case {
        std::vector<std::string> words;
        const char* line;  // before the usage screen
    } cases[] = {
        {{}, ""},
        {{"in.wav"}, ""},
        {{"--rate=", "in.wav", "o.smp"}, "--rate=: the rate is a whole number of Hz\n"},
        {{"--dither=fancy", "in.wav", "o.smp"},
         "--dither=fancy: the dithering is none, tpdf or shaped\n"},
        {{"--rate=7936", "--rate=7936", "in.wav", "o.smp"}, "--rate is given twice\n"},
        {{"--rate", "7936", "in.wav", "o.smp"},
         "--rate needs its value: the rate is a whole number of Hz\n"},
        {{"--fast", "in.wav", "o.smp"}, "Unknown option --fast\n"},
    };
    for (const Case& c : cases) {
        auto result = run_process(program_path("snd2smp"), c.words, dir.path());
        EXPECT_EQ(result.exit_code, 2);
        // The whole output is compared, so the usage screen must follow the line directly and
        // nothing else may be printed.
        EXPECT_EQ(result.output, c.line + usage);
    }
    auto unplayed =
        run_process(program_path("snd2smp"), {"--rate=8000", "in.wav", "o.smp"}, dir.path());
    EXPECT_EQ(unplayed.exit_code, 1);
    EXPECT_EQ(unplayed.output,
              "The ATARI does not play 8000 Hz: the nearest rates it plays are 7936 and 8060 Hz "
              "(N x 124, N from 1 to 255).\n\n");
    auto missing = run_process(program_path("snd2smp"), {"none.wav", "o.smp"}, dir.path());
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.output, "Error by opening file : none.wav\n\n");
    // Every run above shares this folder, so one check covers all those that name o.smp.
    EXPECT_FALSE(file_exists(dir / "o.smp"));
}

}  // namespace
}  // namespace sound::test
