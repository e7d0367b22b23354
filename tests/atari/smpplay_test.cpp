// SMPPLAY in atari800: SMP and DIG files made by the real sndpack and
// sndnybl play through POKEY channel 1 as the converters mean them. In the
// POKEY record (one line a scan line) AUDC1 holds $10 + each sample of the
// recording in the format's order, each for the scan lines its rate gives,
// ending where the format ends; the screen says what plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "atari_machine.h"
#include "process.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace suite::test {
namespace {

using Samples = std::vector<std::uint8_t>;

// Scan lines a second: the machine's clock over 114 cycles a line.
constexpr double kPalLines = 1773447.0 / 114;
constexpr double kNtscLines = 1789772.5 / 114;
constexpr double kRateTolerance = 0.015;
constexpr int kRateUnit = 124;  // Hz per step of the rate byte
constexpr std::uint16_t kColor2 = 0x2C6;  // the editor's background colour
constexpr std::uint16_t kDosvec = 0x0A;     // DOS's entry
constexpr std::uint16_t kStandInDos = 0x0600;  // a free page

const char kPrompt[] = "  Play (empty: DOS)?";

// A sample file on H:, what it should play and what the screen should say.
struct SampleCase {
    std::string name;
    std::string bytes;
    Samples samples;                  // in playing order; none: nothing plays
    int rate_byte;
    std::vector<std::string> answer;  // the lines after the typed name
};

std::string wav_data(const std::string& wav) { return wav.substr(44); }

// Both converters keep the top four bits of each byte and pair a last lone
// byte with 0.
Samples top_nibbles(const std::string& data) {
    Samples samples;
    for (char byte : data) {
        samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(byte) >> 4));
    }
    if (samples.size() % 2 != 0) {
        samples.push_back(0);
    }
    return samples;
}

// Bytes from a fixed sequence, none below 0x10, so that no SMP pair packs
// to 0 (which SNDPACK turns into 1).
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(0x10 + (seed >> 16) % 0xF0));
    }
    return bytes;
}

std::string wav_of(std::int32_t rate, const std::string& data) {
    return sound::test::wav_file(1, rate, static_cast<std::int32_t>(data.size()), data);
}

// The file that `converter` (sndpack or sndnybl) makes of `wav`.
std::string converted(const char* converter, const std::string& wav) {
    TempDir dir;
    write_file(dir / "in.wav", wav);
    ProcessResult result = run_process(program_path(converter), {"in.wav", "out"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return read_file(dir / "out");
}

std::vector<std::string> playing(const Samples& samples, int rate_byte) {
    const long hz = rate_byte * kRateUnit;
    const long hundredths = static_cast<long>(samples.size()) * 100 / hz;
    char time[80];
    std::snprintf(time, sizeof time, "  at %ld Hz, %ld.%02ld s; any key stops", hz,
                  hundredths / 100, hundredths % 100);
    return {"  Playing " + std::to_string(samples.size()) + " samples", time};
}

SampleCase played(std::string name, const char* converter, const std::string& wav,
                  Samples samples, int rate_byte) {
    std::vector<std::string> answer = playing(samples, rate_byte);
    return {std::move(name), converted(converter, wav), std::move(samples), rate_byte, answer};
}

SampleCase refused(std::string name, std::string bytes, std::string message) {
    return {std::move(name), std::move(bytes), {}, 0, {"  " + message}};
}

// One playback in the POKEY record: the lines from the first sample on
// while AUDC1 is in volume-only mode, and the registers around them.
struct Playback {
    std::vector<std::uint8_t> levels;  // AUDC1 - $10, a line each
    PokeyState before;
    PokeyState after;
};

bool volume_only(const PokeyState& state) { return (state.audc[0] & 0xF0) == 0x10; }

bool same(const PokeyState& a, const PokeyState& b) {
    return std::equal(a.audf, a.audf + 4, b.audf) && std::equal(a.audc, a.audc + 4, b.audc) &&
           a.audctl == b.audctl;
}

std::vector<Playback> playbacks(const std::vector<PokeyState>& record) {
    std::vector<Playback> found;
    for (std::size_t line = 1; line < record.size(); ++line) {
        if (volume_only(record[line]) && !volume_only(record[line - 1])) {
            Playback playback{{}, record[line - 1], {}};
            while (line < record.size() && volume_only(record[line])) {
                playback.levels.push_back(record[line++].audc[0] & 0x0F);
            }
            playback.after = line < record.size() ? record[line] : record.back();
            found.push_back(playback);
        }
    }
    return found;
}

// Runs of equal values: the value and how many lines or samples it lasts.
std::vector<std::pair<std::uint8_t, std::size_t>> runs(const Samples& values) {
    std::vector<std::pair<std::uint8_t, std::size_t>> out;
    for (std::uint8_t value : values) {
        if (!out.empty() && out.back().first == value) {
            ++out.back().second;
        } else {
            out.push_back({value, 1});
        }
    }
    return out;
}

// Checks that `playback` is `samples` at `rate_byte`: every line shows the
// sample the rate says is playing then, within the tolerance, never going
// back; the whole lasts the samples' time. When a sample spans two lines or
// more, every sample shows, each for its time within a line at either end.
// `begun` allows the last sample to be cut short, as a key stops it.
void expect_playback(const Playback& playback, const Samples& samples, int rate_byte,
                     double lines_per_second, const std::string& what, bool cut_short = false) {
    SCOPED_TRACE(what);
    const double lines_per_sample = lines_per_second / (rate_byte * kRateUnit);
    const double lines = static_cast<double>(playback.levels.size());
    const double expected = static_cast<double>(samples.size()) * lines_per_sample;
    const double slack = kRateTolerance * expected + 2;
    if (cut_short) {
        EXPECT_GE(lines, expected - lines_per_sample - slack);
        EXPECT_LE(lines, expected + slack);
    } else {
        EXPECT_NEAR(lines, expected, slack) << "lines of " << samples.size() << " samples";
    }

    std::size_t at = 0;  // the sample the last line showed
    for (std::size_t line = 0; line < playback.levels.size(); ++line) {
        const double due = static_cast<double>(line) / lines_per_sample;
        const auto first = static_cast<std::size_t>(
            std::max(0.0, std::floor(due * (1 - kRateTolerance)) - 2));
        const auto last = std::min(samples.size() - 1,
                                   static_cast<std::size_t>(due * (1 + kRateTolerance)) + 2);
        std::size_t k = std::max(at, first);
        while (k <= last && samples[k] != playback.levels[line]) {
            ++k;
        }
        ASSERT_LE(k, last) << "line " << line << " shows " << int(playback.levels[line])
                           << ", not a sample due then (about sample " << due << ")";
        at = k;
    }

    if (lines_per_sample >= 2 && !cut_short) {
        auto shown = runs(playback.levels);
        auto meant = runs(samples);
        ASSERT_EQ(shown.size(), meant.size()) << "runs of equal samples";
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].first, meant[i].first) << "run " << i;
            EXPECT_NEAR(static_cast<double>(shown[i].second),
                        static_cast<double>(meant[i].second) * lines_per_sample, 2.0)
                << "lines of run " << i;
        }
    }
    // POKEY as it was before.
    EXPECT_TRUE(same(playback.before, playback.after));
    EXPECT_EQ(playback.after.audc[0], 0);
}

bool is_prompt(const std::string& line) { return line == kPrompt; }

// Waits until SMPPLAY asks again; the lines it showed after `typed`.
std::vector<std::string> answer_to(AtariMachine& atari, const std::string& typed) {
    const std::string asked = std::string(kPrompt) + " " + typed;
    for (int tries = 0; tries < 60; ++tries) {
        std::vector<std::string> screen = atari.text_screen();
        while (!screen.empty() && screen.back().empty()) {
            screen.pop_back();
        }
        if (!screen.empty() && is_prompt(screen.back())) {
            auto typed_at = std::find(screen.rbegin(), screen.rend(), asked);
            if (typed_at == screen.rend()) {
                return {"(scrolled away)"};
            }
            std::vector<std::string> lines(typed_at.base(), screen.end() - 1);
            while (!lines.empty() && lines.back().empty()) {
                lines.pop_back();
            }
            return lines;
        }
    }
    return {"(no prompt again)"};
}

// Types each name, checks the answers, and checks the record of what played.
void play_all(AtariMachine::TvSystem tv, double lines_per_second,
              const std::vector<SampleCase>& cases) {
    AtariMachine atari(AtariMachine::Options{.tv = tv, .record_pokey = true});
    for (const SampleCase& c : cases) {
        atari.put_file(c.name, c.bytes);
    }
    atari.start("SMPPLAY.XEX");
    ASSERT_TRUE(atari.wait_for_text(kPrompt)) << atari.log();
    for (const SampleCase& c : cases) {
        atari.type("H:" + c.name + "\n");
        EXPECT_EQ(answer_to(atari, "H:" + c.name), c.answer) << c.name;
    }
    atari.stop();

    std::vector<Playback> found = playbacks(atari.pokey_record());
    std::size_t next = 0;
    for (const SampleCase& c : cases) {
        if (c.samples.empty()) {
            continue;
        }
        ASSERT_LT(next, found.size()) << c.name << " did not play";
        expect_playback(found[next++], c.samples, c.rate_byte, lines_per_second, c.name);
    }
    EXPECT_EQ(next, found.size()) << "more played than the files that play";
}

std::string example_wav() { return read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav"); }

// A recording at 1240 Hz (rate byte 10) of an odd number of bytes.
std::string odd_wav() { return wav_of(1240, "\x10\x32\x54\x76\x98\xBA\xDC"); }

// 22,050 and 31,620 Hz: rate bytes 177 and 255, the highest.
std::string fast_wav() { return wav_of(22050, noise(3000, 1)); }
std::string fastest_wav() { return wav_of(31620, noise(3000, 2)); }

TEST(Smpplay, PlaysConvertedFilesAtTheirRateOnPal) {
    const std::string chirp = example_wav();
    const std::string odd = odd_wav();
    // Pairs of bytes below 0x10 pack into DIG bytes of 0, which play too.
    const std::string zeros_wav = wav_of(2480, "\x80\x05\x0F\x07\x03\x90\xF0\x00\x00\x40");
    // An SMP whose fourth sample byte is 0: it ends there, before the rest.
    const std::string early_data = noise(12, 3);
    std::string early = converted("sndpack", wav_of(2480, early_data));
    early[19 + 3] = 0;

    std::vector<SampleCase> cases = {
        played("CHIRP.SMP", "sndpack", chirp, top_nibbles(wav_data(chirp)), 64),
        played("CHIRP.DIG", "sndnybl", chirp, top_nibbles(wav_data(chirp)), 64),
        played("ODD.SMP", "sndpack", odd, top_nibbles(wav_data(odd)), 10),
        played("ODD.DIG", "sndnybl", odd, top_nibbles(wav_data(odd)), 10),
        played("ZEROS.DIG", "sndnybl", zeros_wav, top_nibbles(wav_data(zeros_wav)), 20),
        {"EARLY.SMP", early, top_nibbles(early_data.substr(0, 6)), 20,
         playing(top_nibbles(early_data.substr(0, 6)), 20)},
        played("FAST.DIG", "sndnybl", fast_wav(), top_nibbles(wav_data(fast_wav())), 177),
        played("FASTEST.SMP", "sndpack", fastest_wav(), top_nibbles(wav_data(fastest_wav())),
               255),
        refused("SLOW.SMP", converted("sndpack", wav_of(123, "\x12\x34")),
                "Rate 0, nothing to play: H:SLOW.SMP"),
        refused("CHIRP.WAV", chirp, "Not .SMP or .DIG: H:CHIRP.WAV"),
        refused("NONE.DIG", "", "File too short: H:NONE.DIG"),
        refused("EMPTY.SMP", converted("sndpack", wav_of(8000, "")), "No samples: H:EMPTY.SMP"),
        refused("PICTURE.DIG", std::string("GFX\x0F") + std::string(40, '\x55'),
                "Not a sample file: H:PICTURE.DIG"),
    };
    play_all(AtariMachine::TvSystem::pal, kPalLines, cases);
}

TEST(Smpplay, PlaysAtTheSameRatesOnNtsc) {
    const std::string chirp = example_wav();
    const std::string odd = odd_wav();
    play_all(AtariMachine::TvSystem::ntsc, kNtscLines,
             {
                 played("CHIRP.DIG", "sndnybl", chirp, top_nibbles(wav_data(chirp)), 64),
                 played("ODD.SMP", "sndpack", odd, top_nibbles(wav_data(odd)), 10),
                 played("FASTEST.SMP", "sndpack", fastest_wav(),
                        top_nibbles(wav_data(fastest_wav())), 255),
             });
}

// A file longer than the free memory plays its first part and says so; a
// key stops it; the screen and POKEY are back as they were. A missing file
// is only a message, and RETURN alone goes to DOS.
TEST(Smpplay, LongFileIsCutAKeyStopsItTheScreenComesBackAndReturnLeaves) {
    AtariMachine atari(AtariMachine::Options{.tv = AtariMachine::TvSystem::pal,
                                             .record_pokey = true});
    const std::string data = noise(80000, 4);  // 40,000 sample bytes, more than memory
    atari.put_file("LONG.DIG", converted("sndnybl", wav_of(8000, data)));
    atari.start("SMPPLAY.XEX");
    ASSERT_TRUE(atari.wait_for_text(kPrompt)) << atari.log();

    atari.type("H:NOSUCH.SMP\n");
    EXPECT_EQ(answer_to(atari, "H:NOSUCH.SMP"),
              std::vector<std::string>{"  File not found: H:NOSUCH.SMP"});

    atari.type("H:LONG.DIG\n");
    ASSERT_TRUE(atari.wait_for_text("Playing the first", std::chrono::seconds(30)));
    atari.press_key("space");
    std::vector<std::string> answer = answer_to(atari, "H:LONG.DIG");
    ASSERT_EQ(answer.size(), 4u) << ::testing::PrintToString(answer);
    EXPECT_EQ(answer[0], "  Longer than free memory: cut");
    unsigned long first = 0;
    unsigned long begun = 0;
    ASSERT_EQ(std::sscanf(answer[1].c_str(), "  Playing the first %lu samples", &first), 1);
    EXPECT_GT(first, 60000u);  // the program leaves some 33 KB
    EXPECT_LT(first, data.size());
    ASSERT_EQ(std::sscanf(answer[3].c_str(), "  Stopped after %lu samples", &begun), 1);
    EXPECT_LT(begun, first);

    // The screen shows the editor again, not the border colour of DMA off.
    const std::uint8_t background = static_cast<std::uint8_t>(atari.memory(kColor2, 1)[0]);
    EXPECT_EQ(atari.screenshot().playfield_colour(80, 96), background);

    // RETURN alone jumps to DOS through DOSVEC: here a stand-in for DOS that
    // turns the border to $36.
    atari.poke(kStandInDos, std::string("\xA9\x36\x8D\xC8\x02\x4C\x05\x06", 8));
    atari.poke(kDosvec, std::string("\x00\x06", 2));
    atari.type("\n");
    atari.wait_for_screen([](const AtariScreen& screen) { return screen.colour(0, 0) == 0x36; });

    atari.stop();
    std::vector<Playback> found = playbacks(atari.pokey_record());
    ASSERT_EQ(found.size(), 1u);
    Samples samples = top_nibbles(data);
    samples.resize(begun);
    expect_playback(found[0], samples, 64, kPalLines, "LONG.DIG", true);
}

}  // namespace
}  // namespace suite::test
