/*
 * Builds sample cases, runs them through SMPPLAY and checks what the POKEY record says was played.
 * A case pairs a file's bytes with the samples and screen lines expected of it. play_all() stages
 * the cases, types their names, reads the answers off the screen and stops the machine, since the
 * record cannot be read before that. playbacks() cuts the record into stretches of volume-only
 * lines, and expect_playback() holds each stretch against the samples of the next case that plays,
 * so both must keep the same order.
 */
#include "smpplay_playback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "process.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace suite::test {

namespace {

// The high four bits must be exactly 1 and the low four are the level: $1A counts, as level 10,
// while $BA does not.
bool volume_only(const PokeyState& state) { return (state.audc[0] & 0xF0) == 0x10; }

bool same(const PokeyState& a, const PokeyState& b) {
    return std::equal(a.audf, a.audf + 4, b.audf) && std::equal(a.audc, a.audc + 4, b.audc) &&
           a.audctl == b.audctl;
}

// Runs of equal values: the value and how many lines or samples it lasts.
std::vector<std::pair<std::uint8_t, std::size_t>> runs(const Samples& values) {
    // 3 3 5 becomes (3, 2), (5, 1).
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

bool is_prompt(const std::string& line) { return line == kSmpplayPrompt; }

}  // namespace

std::string wav_of(std::int32_t rate, const std::string& data) {
    return sound::test::wav_file(1, rate, static_cast<std::int32_t>(data.size()), data);
}

std::string converted(const char* converter, const std::string& wav) {
    TempDir dir;
    write_file(dir / "in.wav", wav);
    ProcessResult result = run_process(program_path(converter), {"in.wav", "out"}, dir.path());
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return read_file(dir / "out");
}

std::vector<std::string> playing(const Samples& samples, int rate_byte) {
    const long hz = rate_byte * kRateUnit;
    // Whole-number division cuts the time off: 3000 samples at rate byte 177 (21948 Hz) give 13
    // hundredths, shown as 0.13 s. The rate byte must not be 0.
    const long hundredths = static_cast<long>(samples.size()) * 100 / hz;
    char time[80];
    std::snprintf(time, sizeof time, "  at %ld Hz, %ld.%02ld s; any key stops", hz,
                  hundredths / 100, hundredths % 100);
    return {"  Playing " + std::to_string(samples.size()) + " samples", time};
}

SampleCase played(std::string name, const char* converter, const std::string& wav, Samples samples,
                  int rate_byte) {
    // Made before the return, which moves `samples` away.
    std::vector<std::string> answer = playing(samples, rate_byte);
    return {std::move(name), converted(converter, wav), std::move(samples), rate_byte, answer};
}

SampleCase refused(std::string name, std::string bytes, std::string message) {
    // The empty samples mark the case as silent, and play_all() then expects no playback for it.
    return {std::move(name), std::move(bytes), {}, 0, {"  " + message}};
}

std::vector<Playback> playbacks(const std::vector<PokeyState>& record) {
    std::vector<Playback> found;
    for (std::size_t line = 1; line < record.size(); ++line) {
        if (volume_only(record[line]) && !volume_only(record[line - 1])) {
            Playback playback{{}, record[line - 1], {}};
            while (line < record.size() && volume_only(record[line])) {
                playback.levels.push_back(record[line++].audc[0] & 0x0F);
            }
            // A record that ends in mid-playback leaves a volume-only line here, which fails the
            // checks of `after`.
            playback.after = line < record.size() ? record[line] : record.back();
            found.push_back(playback);
        }
    }
    return found;
}

void expect_playback(const Playback& playback, const Samples& samples, int rate_byte,
                     double lines_per_second, const std::string& what, bool cut_short) {
    SCOPED_TRACE(what);
    const double lines_per_sample = lines_per_second / (rate_byte * kRateUnit);
    const double lines = static_cast<double>(playback.levels.size());
    const double expected = static_cast<double>(samples.size()) * lines_per_sample;
    // 1.5 percent for the rate, and two lines for the ends.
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
        const auto first =
            static_cast<std::size_t>(std::max(0.0, std::floor(due * (1 - kRateTolerance)) - 2));
        const auto last =
            std::min(samples.size() - 1, static_cast<std::size_t>(due * (1 + kRateTolerance)) + 2);
        // Starting at the last match keeps the order from going back, and taking the earliest
        // match leaves later lines the most room.
        std::size_t k = std::max(at, first);
        while (k <= last && samples[k] != playback.levels[line]) {
            ++k;
        }
        ASSERT_LE(k, last) << "line " << line << " shows " << int(playback.levels[line])
                           << ", not a sample due then (about sample " << due << ")";
        at = k;
    }

    // A shorter sample can fall between two lines, so its run need not show. Equal neighbours look
    // like one long sample, hence the comparison by runs.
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

std::vector<std::string> answer_to(AtariMachine& atari, const std::string& typed) {
    // The prompt takes 20 of the 40 columns and a blank follows, so a typed text of over 19
    // characters would wrap and not be found.
    const std::string asked = std::string(kSmpplayPrompt) + " " + typed;
    for (int tries = 0; tries < 60; ++tries) {
        std::vector<std::string> screen = atari.text_screen();
        while (!screen.empty() && screen.back().empty()) {
            screen.pop_back();
        }
        // A bare prompt as the last line means the answer is complete; while the typed name is
        // still being worked on, it follows the prompt on that line.
        if (!screen.empty() && is_prompt(screen.back())) {
            auto typed_at = std::find(screen.rbegin(), screen.rend(), asked);
            if (typed_at == screen.rend()) {
                return {"(scrolled away)"};
            }
            // base() of the reverse match is the line after the typed one, and end() - 1 leaves
            // out the new prompt.
            std::vector<std::string> lines(typed_at.base(), screen.end() - 1);
            while (!lines.empty() && lines.back().empty()) {
                lines.pop_back();
            }
            return lines;
        }
    }
    return {"(no prompt again)"};
}

void play_all(AtariMachine::TvSystem tv, double lines_per_second,
              const std::vector<SampleCase>& cases) {
    AtariMachine atari(AtariMachine::Options{.tv = tv, .record_pokey = true});
    for (const SampleCase& c : cases) {
        atari.put_file(c.name, c.bytes);
    }
    atari.start("SMPPLAY.XEX");
    ASSERT_TRUE(atari.wait_for_text(kSmpplayPrompt)) << atari.log();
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

}  // namespace suite::test
