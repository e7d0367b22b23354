// The makers as whole processes: what they write, read back segment by
// segment by the test's own reader and checked against the ATARI build's
// own link of the code (the runner's XEX and labels); what they refuse, with
// its one line, its exit code and no output; and the limits, worked out from
// the link as the README gives them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "noise.h"
#include "process.h"
#include "temp_dir.h"
#include "xex_files.h"

namespace xex::test {
namespace {

using picture::test::gfx_file;
using picture::test::patterned_bmp;
using picture::test::picquad_gfx;
using suite::test::names_in;
using suite::test::noise;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

constexpr char kOlder[] = "an older file of the output's name";

const Runner& viewer() {
    static const Runner linked = runner("GFXRUN");
    return linked;
}
const Runner& player() {
    static const Runner linked = runner("SMPRUN");
    return linked;
}

// The room each code leaves on a 64 KB ATARI, from the link.
int picture_room() { return viewer().label("picture_top_64k") - viewer().label("program_end"); }
int sample_room() { return player().label("samples_top_64k") - player().label("sample_memory"); }

// A GFX file of `width` x `height` whose rows are noise.
std::string noisy_gfx(int width, int height) {
    const int row_size = (width + 3) / 4;
    return gfx_file(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                    noise(static_cast<std::size_t>(row_size * height), 7));
}

const std::string kSmpHeader = "DIG" + std::string(13, 'n') + std::string("\x10\x27\x40", 3);
const std::string kDigHeader = "DIG" + std::string(16, 'n') + std::string("\x10\x27\x40", 3);

// Sample bytes without a 0 among them.
std::string sample_bytes(std::size_t size) {
    std::string bytes = noise(size, 3);
    for (char& byte : bytes) {
        byte = static_cast<char>(byte | 0x01);
    }
    return bytes;
}

// What the code should find: a segment at each label, the code's first and
// RUNAD's last.
struct Loaded {
    const char* label;
    std::string bytes;
};

std::string facts(const char* format, std::size_t file_size) {
    return std::string{static_cast<char>(player().label(format)),
                       static_cast<char>(file_size & 0xFF), static_cast<char>(file_size >> 8)};
}

struct Case {
    const char* what;
    const char* program;
    std::string input;
    std::string shown;           // all it writes
    std::vector<Loaded> loaded;  // none: refused, and no output
};

Case picture(const char* what, const std::string& gfx) {
    const int row_size =
        ((static_cast<std::uint8_t>(gfx[4]) | static_cast<std::uint8_t>(gfx[5]) << 8) + 3) / 4;
    const int height = static_cast<std::uint8_t>(gfx[6]) | static_cast<std::uint8_t>(gfx[7]) << 8;
    std::vector<Loaded> loaded = {{"header", gfx.substr(0, 17)}};
    if (row_size * height > 0) {
        loaded.push_back(
            {"program_end", gfx.substr(17, static_cast<std::size_t>(row_size * height))});
    }
    return {what, "gfx2xex", gfx, "OK!\n\n", loaded};
}

// A sample file whose `playing` bytes (the header and the samples before any
// end byte) are what the code should find.
Case sound(const char* what, const char* program, const std::string& file, std::size_t playing) {
    const char* format = std::string(program) == "smp2xex" ? "format_smp" : "format_dig";
    return {what,
            program,
            file,
            "Convert: O.K.\n\n",
            {{"sample_facts", facts(format, playing)}, {"sample_memory", file.substr(0, playing)}}};
}

Case refused(const char* what, const char* program, const std::string& input,
             const std::string& ending) {
    return {what, program, input, "File in" + ending + "\n\n", {}};
}

std::string too_large(int needed, int free) {
    return " is too large for the ATARI: " + std::to_string(needed) + " bytes needed, " +
           std::to_string(free) + " free.";
}

TEST(Makers, WriteTheCodeAndWhatItFindsOrRefuseLeavingTheOlderFile) {
    // A picture narrower than the screen takes 40 bytes a row of memory.
    const int lines = picture_room() / 40;
    const int smp_room = sample_room() - 19;
    const int dig_room = sample_room() - 22;
    const std::string cases_wide = noisy_gfx(320, 200);
    const Case cases[] = {
        picture("the example", picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp"))),
        picture("narrow, odd, bytes after the rows", noisy_gfx(6, 5) + "after"),
        picture("wider and higher than the screen", cases_wide),
        picture("no pixels", noisy_gfx(0, 9)),
        picture("the most lines", noisy_gfx(156, lines)),
        sound("SMP's end byte and bytes after it", "smp2xex",
              kSmpHeader + "\x12\x34\x56" + std::string(1, '\0') + "\x78", 22),
        sound("SMP without an end byte", "smp2xex", kSmpHeader + "\x12\x34", 21),
        sound("DIG's zeros", "dig2xex", kDigHeader + std::string("\x00\x12\x00", 3), 25),
        sound("the longest SMP", "smp2xex",
              kSmpHeader + sample_bytes(static_cast<std::size_t>(smp_room)) + '\0' + "more",
              static_cast<std::size_t>(sample_room())),
        sound("the longest DIG", "dig2xex", kDigHeader + noise(static_cast<std::size_t>(dig_room)),
              static_cast<std::size_t>(sample_room())),

        refused("a text", "gfx2xex", "A plain text.", " is not a GFX file."),
        refused("another mode", "gfx2xex", "GFX\x08" + noisy_gfx(4, 1).substr(4),
                " is not a GFX file."),
        refused("a header cut short", "gfx2xex", noisy_gfx(4, 1).substr(0, 10), " is too short."),
        refused("rows cut short", "gfx2xex", cases_wide.substr(0, cases_wide.size() - 1),
                " is too short."),
        refused("a line too many", "gfx2xex", noisy_gfx(156, lines + 1),
                too_large(40 * (lines + 1), picture_room())),
        refused("the largest", "gfx2xex", gfx_file(65535, 65535, ""),
                too_large(16384 * 65535, picture_room())),
        refused("a text", "smp2xex", "A plain text.", " is not an SMP file."),
        refused("rate byte 0", "smp2xex", kSmpHeader.substr(0, 18) + std::string("\0\x12", 2),
                " has rate byte 0."),
        refused("only the end byte", "smp2xex", kSmpHeader + std::string(1, '\0') + "\x12",
                " has no samples."),
        refused("a sample byte too many", "smp2xex",
                kSmpHeader + sample_bytes(static_cast<std::size_t>(smp_room + 1)) + '\0',
                too_large(sample_room() + 1, sample_room())),
        refused("a text", "dig2xex", "A plain text.", " is not a DIG file."),
        refused("a header cut short", "dig2xex", kDigHeader.substr(0, 20), " is too short."),
        refused("only the header", "dig2xex", kDigHeader, " has no samples."),
        refused("a sample byte too many", "dig2xex",
                kDigHeader + noise(static_cast<std::size_t>(dig_room + 1)),
                too_large(sample_room() + 1, sample_room())),
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + ", " + c.what);
        TempDir dir;
        write_file(dir / "in", c.input);
        write_file(dir / "out", kOlder);
        const auto result = run_process(program_path(c.program), {"in", "out"}, dir.path());
        EXPECT_EQ(result.output, c.shown);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in", "out"}));
        if (c.loaded.empty()) {
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_EQ(read_file(dir / "out"), kOlder);
            continue;
        }
        EXPECT_EQ(result.exit_code, 0);
        const Runner& code = std::string(c.program) == "gfx2xex" ? viewer() : player();
        std::vector<Segment> segments = read_segments(read_file(dir / "out"));
        ASSERT_EQ(segments.size(), c.loaded.size() + 2);
        EXPECT_EQ(segments.front().first, code.code.first);
        EXPECT_EQ(segments.front().bytes, code.code.bytes)
            << "the code as the ATARI build linked it";
        for (std::size_t i = 0; i < c.loaded.size(); ++i) {
            EXPECT_EQ(segments[i + 1].first, code.label(c.loaded[i].label)) << c.loaded[i].label;
            EXPECT_EQ(segments[i + 1].bytes, c.loaded[i].bytes) << c.loaded[i].label;
        }
        EXPECT_EQ(segments.back().first, kRunad);
        EXPECT_EQ(segments.back().bytes, address_bytes(code.run_address));
    }
}

std::string with_thousands(int number) {
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string hex(int address) {
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", address);
    return text;
}

// A text file as one line, each run of blanks and line ends one blank.
std::string as_one_line(const std::string& path) {
    std::string text;
    for (char c : read_file(path)) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!text.empty() && text.back() != ' ')) {
            text += blank ? ' ' : c;
        }
    }
    return text;
}

// Seconds to the hundredth, cut, as the ATARI shows them.
std::string seconds(int samples, int rate) {
    const int hundredths = samples * 100 / rate;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d s", hundredths / 100, hundredths % 100);
    return text;
}

// The README's memory and limits are those of the link, and so are the
// manual pages' figures.
TEST(Makers, TheReadmeGivesTheMemoryAndTheLimitsOfTheLink) {
    const std::string readme = as_one_line(SUITE_README);
    const int picture_end = viewer().label("program_end");
    const int picture_top = viewer().label("picture_top_64k");
    const int samples_at = player().label("sample_memory");
    const int samples = 2 * (sample_room() - 22);
    const std::vector<std::string> said = {
        hex(0x2E00) + "-" + hex(picture_end - 1) + " | the code and its variables",
        hex(picture_end) + "-" + hex(picture_top - 1) +
            " | the picture: " + with_thousands(picture_room()) + " bytes",
        hex(picture_top) + "-" + hex(picture_top + 10 * 40 - 1) + " | the spare lines",
        hex(picture_top + 10 * 40) + "-$BBFF | the display list",
        hex(0x2E00) + "-" + hex(samples_at - 1) + " | the code, its variables and the level tables",
        hex(samples_at) + "-$BC1F | the sample file: " + with_thousands(sample_room()) + " bytes",
        "a picture of up to " + with_thousands(picture_room()) + " bytes, for example 160 x " +
            std::to_string(picture_room() / 40) + ", 320 x " + std::to_string(picture_room() / 80) +
            " or " + std::to_string(4 * (picture_room() / 192)) + " x 192 pixels",
        "a sound of up to " + with_thousands(sample_room()) +
            " bytes with its header: " + with_thousands(samples) + " samples of DIG, " +
            with_thousands(2 * (sample_room() - 19)) + " of SMP, " + seconds(samples, 7936) +
            " at 7,936 Hz (" + seconds(samples, 31620) + " at the highest rate",
    };
    for (const std::string& words : said) {
        EXPECT_NE(readme.find(words), std::string::npos) << words;
    }
    const struct {
        const char* program;
        int room;
    } pages[] = {
        {"gfx2xex", picture_room()}, {"smp2xex", sample_room()}, {"dig2xex", sample_room()}};
    for (const auto& page : pages) {
        const std::string text = as_one_line(std::string(SUITE_MAN_DIR "/") + page.program + ".1");
        EXPECT_NE(text.find(" " + with_thousands(page.room) + " bytes"), std::string::npos)
            << page.program;
        EXPECT_NE(text.find("bytes needed, " + std::to_string(page.room) + " free."),
                  std::string::npos)
            << page.program;
    }
}

}  // namespace
}  // namespace xex::test
