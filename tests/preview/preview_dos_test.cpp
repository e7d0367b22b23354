// GFX2BMP.EXE, SMP2WAV.EXE and DIG2WAV.EXE in DOSBox: the same files and
// texts as the host programs, the same exit codes but 0 on every path they
// handle themselves, the screen as DOS shows it, and the picture held in DOS
// memory as far as the machine has it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "attributes.h"
#include "bmp_fixture.h"
#include "dos_machine.h"
#include "host_comparison.h"
#include "noise.h"
#include "process.h"
#include "wav_fixture.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;
using picture::test::patterned_bmp;
using picture::test::picquad_gfx;
using Runs = std::vector<TextRun>;

// pic2gfx's line-colour picture of `bmp`.
std::string line_picture(const std::string& bmp) {
    TempDir dir;
    write_file(dir / "in.bmp", bmp);
    run_process(program_path("pic2gfx"), {"--lines", "in.bmp", "out.gfl"}, dir.path());
    return read_file(dir / "out.gfl");
}

TEST(PreviewsOnDos, SameFilesAndTextsAsTheHostAndTheDosExitCodes) {
    const std::string recording = sound::test::wav_file(1, 22050, 100001, noise(100001));
    const std::string smp_header = "DIG" + std::string(13, '\0') + std::string("\x02\x00\x40", 3);
    const std::string dig_header = "DIG" + std::string(16, '\0') + std::string("\x02\x00\x40", 3);
    const std::vector<ConversionCase> cases = {
        {"the sunset", "gfx2bmp", "SUNSET.GFX",
         picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp"))},
        {"an odd width", "gfx2bmp", "ODD.GFX", picquad_gfx(patterned_bmp(163, 5))},
        {"rows wider than a chunk", "gfx2bmp", "WIDE.GFX", picquad_gfx(patterned_bmp(2100, 7))},
        {"no pixels", "gfx2bmp", "EMPTY.GFX", picquad_gfx(patterned_bmp(0, 9))},
        {"own registers", "gfx2bmp", "OWN.GFX",
         std::string("GFX\x0F\x03\x00\x02\x00\x0F\x27\x95\xFF\0\0\0\0\0\x1B\xE4", 19)},
        {"not a GFX file", "gfx2bmp", "TEXT.GFX", "Hello"},
        {"a line-colour picture", "gfx2bmp", "LINES.GFL", line_picture(patterned_bmp(160, 96))},
        {"a line table cut short", "gfx2bmp", "CUTLINES.GFL",
         line_picture(patterned_bmp(8, 8)).substr(0, 60)},
        {"rows cut short", "gfx2bmp", "CUT.GFX", picquad_gfx(patterned_bmp(8, 8)).substr(0, 30)},
        {"no such file", "gfx2bmp", "NONE.GFX", kNoFile},
        {"many blocks", "smp2wav", "NOISE.SMP", converted("sndpack", recording)},
        {"no end byte", "smp2wav", "OPEN.SMP", smp_header + "\x12\x34"},
        {"rate byte 0", "smp2wav", "ZERO.SMP",
         smp_header.substr(0, 18) + std::string("\0\x12\0", 3)},
        {"many blocks", "dig2wav", "NOISE.DIG", converted("sndnybl", recording)},
        {"zeros", "dig2wav", "ZEROS.DIG", dig_header + std::string("\0\x12\0", 3)},
        {"short", "dig2wav", "SHORT.DIG", dig_header.substr(0, 20)},
        {"an SMP file", "dig2wav", "NOISE.SMP", converted("sndpack", recording)},
        {"a DIG file by its layout", "smp2wav", "NOISE.BIN", converted("sndnybl", recording)},
    };
    expect_dos_conversions_as_host(cases, ".BIN");
}

TEST(PreviewsOnDos, ScreensInTheirColoursAndAPictureLargerThanDosMemoryRefused) {
    // 40 rows of 16384 bytes: more than DOS has for a block, not more than
    // the host has.
    const std::string huge = std::string("GFX\x0F\xFF\xFF\x28\x00\x00\x12\x14\x16\0\0\0\0\0", 17) +
                             std::string(16384 * 40, '\x1B');
    DosMachine dos;
    dos.put_file("HUGE.GFX", huge);
    dos.put_file("RATE.DIG", "DIG" + std::string(16, '\0') + std::string("\x02\x00\x00\x12", 4));
    // The cursor on the last row, so every line end scrolls and fills the
    // new row in the colour of the moment.
    dos.clear_screen(kGreyOnBlue, 24);
    const int usage = dos.run("SMP2WAV.EXE", "");
    dos.clear_screen(kGreyOnBlue, 24);
    const int huge_run = dos.run("GFX2BMP.EXE", "HUGE.GFX HUGE.BMP");
    dos.clear_screen(kGreyOnBlue, 24);
    const int rate = dos.run("DIG2WAV.EXE", "RATE.DIG RATE.WAV");
    dos.start();

    ScreenSnapshot screen = dos.screen(usage);
    EXPECT_EQ(screen.runs(18), (Runs{{kLightRedOnBlue, "SMP2WAV v1.0"}}));
    EXPECT_EQ(screen.runs(19), (Runs{{kLightRedOnBlue, "Convert *.SMP file into *.WAV file"}}));
    EXPECT_EQ(screen.attribute(20, 0), kLightRedOnBlue);
    EXPECT_EQ(screen.runs(21), (Runs{{kYellowOnBlue, "Use:  SMP2WAV  file.smp file.wav"}}));
    EXPECT_EQ(screen.attribute(22, 0), kYellowOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);

    EXPECT_EQ(dos.exit_code(huge_run), 0);
    screen = dos.screen(huge_run);
    EXPECT_EQ(screen.runs(22), (Runs{{kLightRedOnBlue, "File HUGE.GFX is too large."}}));
    EXPECT_EQ(screen.attribute(23, 0), kLightRedOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
    EXPECT_FALSE(dos.has_file("HUGE.BMP"));

    screen = dos.screen(rate);
    EXPECT_EQ(screen.runs(22), (Runs{{kLightRedOnBlue, "File RATE.DIG has rate byte 0."}}));
    EXPECT_FALSE(dos.has_file("RATE.WAV"));

    // The host has the memory.
    EXPECT_EQ(run_on_host("gfx2bmp", {"HUGE.GFX", "HUGE.BMP"}, "HUGE.GFX", huge, "HUGE.BMP")
                  .result.output,
              "OK!\n\n");
}

}  // namespace
}  // namespace suite::test
