// The frame of TO9B and FROM9B, run in-process: the screens with their
// colours, and the files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "attributes.h"
#include "programs.h"
#include "recording_console.h"
#include "temp_dir.h"
#include "words.h"

namespace lineends {
namespace {

using namespace suite::test::attributes;

using suite::test::RecordingConsole;
using suite::test::TempDir;
using suite::test::TextRun;
using Runs = std::vector<TextRun>;

// Light grey on blue: every colour the programs set keeps the blue
// background, and the starting colour comes back whole.
constexpr std::uint8_t kStart = kGreyOnBlue;

using suite::Program;
using Screen = suite::test::ShownRun;

Screen run_with(Program run, const std::vector<std::string>& arguments) {
    return suite::test::run_recorded(run, arguments, kStart);
}

TEST(Frame, WrongNumberOfArgumentsShowsUsage) {
    struct Case {
        Program run;
        const char* banner;
        const char* description;
        const char* usage;
    } cases[] = {
        {to9b::run, "TO9B v1.0\n", "Convert codes <13,10> to code <155>\n",
         "   Usage: TO9B <infile> <outfile>\n"
         "          TO9B --lf <infile> <outfile>   (Linux text: LF ends a line too)\n"},
        {from9b::run, "FROM9B v1.0\n", "Convert code <155> to codes <13,10>\n",
         "   Usage: FROM9B <infile> <outfile>\n"
         "          FROM9B --lf <infile> <outfile>   (Linux text: 155 becomes LF)\n"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Three words are a usage error unless the first is --lf; so are
        // four, with or without it (two words are always two file names).
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{},
              {dir / "in"},
              {dir / "in", dir / "out", dir / "more"},
              {"--LF", dir / "in", dir / "out"},
              {"--lf", dir / "in", dir / "out", dir / "more"}}) {
            const Screen screen = run_with(c.run, arguments);
            EXPECT_EQ(screen.exit_code, 2);
            EXPECT_EQ(screen.runs, (Runs{{kStart, "\n"},
                                         {kLightRedOnBlue, c.banner},
                                         {kYellowOnBlue, c.description},
                                         {kGreenOnBlue, c.usage},
                                         {kStart, "\n"}}));
            EXPECT_EQ(screen.final_attribute, kStart);
        }
    }
    EXPECT_FALSE(suite::test::file_exists(dir / "out"));
}

TEST(Frame, MissingInputIsNotFoundAndCreatesNoOutput) {
    TempDir dir;
    for (Program run : {to9b::run, from9b::run}) {
        const std::string input = dir / "x.txt";
        const Screen screen = run_with(run, {input, dir / "out"});
        EXPECT_EQ(screen.exit_code, 1);
        EXPECT_EQ(screen.runs, (Runs{{kStart, "\n"},
                                     {kLightRedOnBlue, "File " + input + " not found\n"},
                                     {kStart, "\n"}}));
        EXPECT_EQ(screen.final_attribute, kStart);
        EXPECT_FALSE(suite::test::file_exists(dir / "out"));
    }
}

Runs report(const std::string& changes) {
    return {{kStart, "\n"},
            {kLightRedOnBlue, "Convert is successuful\n"},
            {kWhiteOnBlue, "Number Of Changes: " + changes + "\n"},
            {kStart, "\n"}};
}

TEST(Frame, ConvertsAndReportsTheChanges) {
    struct Case {
        Program run;
        std::string input;
        std::string output;
        const char* changes;
    } cases[] = {
        {to9b::run, "AB\r\n", "AB\x9b", "1"},
        {to9b::run, "one\r\ntwo\n\rthree", "one\x9btwo\x9bthree\x9b", "3"},
        {to9b::run, "", "", "0"},
        {from9b::run,
         "A\x9b"
         "B\x9b",
         "A\r\nB\r\n", "2"},
        {from9b::run, "", "", "0"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        suite::test::write_file(dir / "in", c.input);
        // An existing output is truncated.
        suite::test::write_file(dir / "out", std::string(100, 'x'));
        const Screen screen = run_with(c.run, {dir / "in", dir / "out"});
        EXPECT_EQ(screen.exit_code, 0);
        EXPECT_EQ(screen.runs, report(c.changes));
        EXPECT_EQ(screen.final_attribute, kStart);
        EXPECT_EQ(suite::test::read_file(dir / "out"), c.output);
        EXPECT_EQ(suite::test::read_file(dir / "in"), c.input);
    }
}

TEST(Frame, ReadOnlyInputIsConverted) {
    TempDir dir;
    suite::test::write_file(dir / "in", "A\r\n");
    ASSERT_EQ(::chmod((dir / "in").c_str(), 0444), 0);
    const Screen screen = run_with(to9b::run, {dir / "in", dir / "out"});
    EXPECT_EQ(screen.runs, report("1"));
    EXPECT_EQ(suite::test::read_file(dir / "out"), "A\x9b");
}

// Large enough for many blocks, with pairs cut by the block boundaries.
TEST(Frame, LargeFilesRoundTrip) {
    TempDir dir;
    std::string text;
    std::string atari;
    std::size_t lines = 0;
    while (text.size() < 300'000) {
        const std::string line(lines % 97, static_cast<char>('a' + lines % 26));
        text += line + "\r\n";
        atari += line + "\x9b";
        ++lines;
    }
    suite::test::write_file(dir / "pc", text);
    EXPECT_EQ(run_with(to9b::run, {dir / "pc", dir / "atari"}).runs, report(std::to_string(lines)));
    EXPECT_EQ(suite::test::read_file(dir / "atari"), atari);
    EXPECT_EQ(run_with(from9b::run, {dir / "atari", dir / "back"}).runs,
              report(std::to_string(lines)));
    EXPECT_EQ(suite::test::read_file(dir / "back"), text);
}

}  // namespace
}  // namespace lineends
