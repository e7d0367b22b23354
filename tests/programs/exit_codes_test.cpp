// Every converter as a whole process on each way a run of it can fail: the
// exit code a shell or a Makefile sees, and the text that says which way it
// was. On the host a failure the program handles itself ends with 1 and the
// usage screen with 2; a failure it does not handle ends with the DOS error
// number of its "Runtime error" line.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "example_files.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using suite::test::example;
using suite::test::made_by;
using suite::test::program_path;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

struct Outcome {
    int exit_code;
    std::string shown;  // a part of what the program writes
};

const Outcome kNotOpened{1, "Error by opening file : none\n"};
const Outcome kNotFound{1, "File none not found\n"};
const Outcome kNotCreated{1, "Error by creating file : no/out\n"};

Outcome failure_line(int error) {
    char number[4];
    std::snprintf(number, sizeof number, "%03d", error);
    return {error, std::string("Runtime error ") + number + " at "};
}

// The same line for a failure that the program handles itself.
Outcome handled_failure_line(int error) { return {1, failure_line(error).shown}; }

Outcome usage(const std::string& line) { return {2, line + "\n"}; }

struct Refusal {
    std::string input;
    Outcome outcome;
};

struct Converter {
    const char* program;
    std::string input;  // a file it converts
    Outcome usage;      // of one word
    Outcome missing_input;
    Outcome uncreatable_output;  // in a folder that does not exist
    std::optional<Refusal> refusal;
};

// A BMP the same as a good one but for its 24 bits a pixel.
std::string deep_bmp() {
    std::string bmp = example("picture/sunset.bmp");
    bmp[28] = 24;
    return bmp;
}

const std::string kText = "A plain text, and not a file of any of the converters.";

TEST(ExitCodes, OfEveryConverterForUsageMissingInputUncreatableOutputAndRefusal) {
    const std::string wav = example("sound/chirp.wav");
    const std::string bmp = example("picture/sunset.bmp");
    std::vector<Converter> converters = {
        {"sndpack", wav, usage("Use:  SNDPACK  file.wav file.smp"), kNotOpened, kNotCreated, {}},
        {"sndnybl", wav, usage("Use:  SNDNYBL  file.wav file.dig"), kNotOpened, kNotCreated, {}},
        {"to9b",
         example("lineends/listing.asm"),
         usage("   Usage: TO9B <infile> <outfile>"),
         kNotFound,
         failure_line(3),
         {}},
        {"from9b",
         example("lineends/hello.lst"),
         usage("   Usage: FROM9B <infile> <outfile>"),
         kNotFound,
         failure_line(3),
         {}},
        {"picquad", bmp, usage("Use:  PICQUAD  file.bmp file.gfx"), kNotOpened, kNotCreated,
         Refusal{deep_bmp(), {1, "File in has not 256 colors.\n"}}},
        {"pic2gfx", bmp,
         usage("Use:  PIC2GFX  [--dither=ordered|none] [--size=WxH] [--lines] "
               "[--palette=pal|ntsc|FILE] picture file.gfx"),
         kNotOpened, kNotCreated,
         Refusal{kText, {1, "File in is not a PNG, JPEG or BMP picture.\n"}}},
        {"srcquote",
         example("asmsource/charset.bin"),
         usage("   Usage: SRCQUOTE <infile> <outfile>"),
         kNotFound,
         failure_line(3),
         {}},
        {"srcbytes",
         example("asmsource/charset.bin"),
         usage("   Usage: SRCBYTES <infile> <outfile>"),
         handled_failure_line(2),
         failure_line(3),
         {}},
        {"srclines",
         example("asmsource/title.asm"),
         usage("Use:  SRCLINES  file.asm file.tas"),
         kNotOpened,
         kNotCreated,
         {}},
        {"gfx2bmp", made_by("picquad", bmp),
         usage("Use:  GFX2BMP  [--palette=pal|ntsc|FILE] file.gfx file.bmp"), kNotOpened,
         kNotCreated, Refusal{kText, {1, "File in is not a GFX file.\n"}}},
        {"smp2wav", made_by("sndpack", wav), usage("Use:  SMP2WAV  file.smp file.wav"), kNotOpened,
         kNotCreated, Refusal{kText, {1, "File in is not an SMP file.\n"}}},
        {"dig2wav", made_by("sndnybl", wav), usage("Use:  DIG2WAV  file.dig file.wav"), kNotOpened,
         kNotCreated, Refusal{kText, {1, "File in is not a DIG file.\n"}}},
    };
    if (suite::test::kXexMakersBuilt) {
        converters.insert(
            converters.end(),
            {
                {"gfx2xex", made_by("picquad", bmp), usage("Use:  GFX2XEX  file.gfx file.xex"),
                 kNotOpened, kNotCreated, Refusal{kText, {1, "File in is not a GFX file.\n"}}},
                {"smp2xex", made_by("sndpack", wav), usage("Use:  SMP2XEX  file.smp file.xex"),
                 kNotOpened, kNotCreated, Refusal{kText, {1, "File in is not an SMP file.\n"}}},
                {"dig2xex", made_by("sndnybl", wav), usage("Use:  DIG2XEX  file.dig file.xex"),
                 kNotOpened, kNotCreated, Refusal{kText, {1, "File in is not a DIG file.\n"}}},
            });
    }
    for (const Converter& c : converters) {
        struct Run {
            const char* what;
            std::string input;
            std::vector<std::string> words;
            Outcome outcome;
        };
        std::vector<Run> runs = {
            {"usage", c.input, {"in"}, c.usage},
            {"missing input", c.input, {"none", "out"}, c.missing_input},
            {"uncreatable output", c.input, {"in", "no/out"}, c.uncreatable_output},
        };
        if (c.refusal) {
            runs.push_back({"refused input", c.refusal->input, {"in", "out"}, c.refusal->outcome});
        }
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(c.program) + ", " + run.what);
            TempDir dir;
            write_file(dir / "in", run.input);
            const auto result = run_process(program_path(c.program), run.words, dir.path());
            EXPECT_EQ(result.exit_code, run.outcome.exit_code);
            EXPECT_NE(result.output.find(run.outcome.shown), std::string::npos) << result.output;
        }
    }
}

// The one word --version, and only it, names the program, the suite's
// version and its licence, and ends with 0; no file is touched.
TEST(ExitCodes, VersionOfEveryProgramIsOneLineAndZero) {
    std::istringstream list(SUITE_PROGRAM_LIST);
    for (std::string program; std::getline(list, program, ',');) {
        SCOPED_TRACE(program);
        TempDir dir;
        const auto result = run_process(program_path(program), {"--version"}, dir.path());
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.output, program + " (ATARI PC suite) " SUITE_VERSION ", MIT licence\n");
        EXPECT_TRUE(suite::test::names_in(dir.path()).empty());
    }
    TempDir dir;
    const auto two_words = run_process(program_path("to9b"), {"--version", "x"}, dir.path());
    EXPECT_EQ(two_words.exit_code, 1);
    EXPECT_EQ(two_words.output, "\nFile --version not found\n\n");
}

}  // namespace
