// SRCLINES' screens, run in-process on a recording console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attributes.h"
#include "programs.h"
#include "recording_console.h"
#include "temp_dir.h"
#include "words.h"

namespace asmsource {
namespace {

using namespace suite::test::attributes;

using suite::test::RecordingConsole;
using suite::test::TempDir;
using suite::test::TextRun;

// White on blue, so that every colour change shows in the attributes.
constexpr std::uint8_t kStart = kWhiteOnBlue;

// The screen of a run that ends with `exit_code`.
std::vector<TextRun> screen_of(const std::vector<std::string>& arguments, int exit_code = 0) {
    const suite::test::ShownRun shown = suite::test::run_recorded(srclines::run, arguments, kStart);
    EXPECT_EQ(shown.exit_code, exit_code);
    EXPECT_EQ(shown.final_attribute, kStart) << "the starting colour is set again";
    return shown.runs;
}

TEST(SrclinesScreen, UsageForAnyOtherNumberOfArguments) {
    const std::vector<TextRun> usage = {
        {kLightRedOnBlue, "SRCLINES v1.0\nConvert *.ASM file into *.TAS file\n\n"},
        {kYellowOnBlue,
         "Use:  SRCLINES  file.asm file.tas\n"
         "   or:  SRCLINES --syntax=ca65|mads|xasm|atasm|xa|db <infile> <outfile>\n\n"},
        {kStart, "\n"},
    };
    EXPECT_EQ(screen_of({}, 2), usage);
    EXPECT_EQ(screen_of({"one"}, 2), usage);
    EXPECT_EQ(screen_of({"a.asm", "b.tas", "c"}, 2), usage);
}

TEST(SrclinesScreen, OpeningAndCreatingErrorsNameTheFile) {
    TempDir dir;
    suite::test::write_file(dir / "in.asm", "x\r\n");
    std::string missing = dir / "Missing.ASM";
    std::string unreachable = dir / "no/such/out.tas";

    EXPECT_EQ(screen_of({missing, dir / "out.tas"}, 1),
              (std::vector<TextRun>{{kLightRedOnBlue, "Error by opening file : " + missing + "\n"},
                                    {kStart, "\n"}}));
    EXPECT_FALSE(suite::test::file_exists(dir / "out.tas")) << "nothing is created";

    EXPECT_EQ(
        screen_of({dir / "in.asm", unreachable}, 1),
        (std::vector<TextRun>{{kLightRedOnBlue, "Error by creating file : " + unreachable + "\n"},
                              {kStart, "\n"}}));
}

TEST(SrclinesScreen, ConversionDoneInGreen) {
    TempDir dir;
    suite::test::write_file(dir / "in.asm", "");
    EXPECT_EQ(screen_of({dir / "in.asm", dir / "out.tas"}),
              (std::vector<TextRun>{{kGreenOnBlue, "Convert: O.K.\n"}, {kStart, "\n"}}));
    EXPECT_EQ(suite::test::read_file(dir / "out.tas"), " DB \"" + std::string(70, ' ') + "eol\"  ");
}

}  // namespace
}  // namespace asmsource
