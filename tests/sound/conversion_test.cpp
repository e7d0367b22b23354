// The run of SNDPACK and SNDNYBL, in process: screens, colours and files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "attributes.h"
#include "programs.h"
#include "recording_console.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace sound {
namespace {

using namespace suite::test::attributes;

using suite::test::RecordingConsole;
using suite::test::TempDir;
using suite::test::TextRun;
using test::wav_file;
using Runs = std::vector<TextRun>;

constexpr std::uint8_t kStart = kGreyOnBlack;

// The screen of a run that ends with `exit_code`.
Runs run_with(suite::Program run, const std::vector<std::string>& arguments, int exit_code = 0,
              std::uint8_t starting_attribute = kStart) {
    const suite::test::ShownRun shown =
        suite::test::run_recorded(run, arguments, starting_attribute);
    EXPECT_EQ(shown.exit_code, exit_code);
    return shown.runs;
}

TEST(Conversion, UsageScreensForAnyOtherNumberOfWords) {
    const Runs smp = {
        {kLightRedOnBlack, "SNDPACK v1.0\nConvert *.WAV file into *.SMP file\n\n"},
        {kYellowOnBlack, "Use:  SNDPACK  file.wav file.smp\n\n"},
        {kStart, "\n"},
    };
    const Runs dig = {
        {kLightRedOnBlack, "SNDNYBL v1.0\nConvert *.WAV file into *.DIG file\n\n"},
        {kYellowOnBlack, "Use:  SNDNYBL  file.wav file.dig\n"},
        {kStart, "\n"},
    };
    TempDir dir;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, {dir / "a.wav"}, {dir / "a.wav", dir / "b", dir / "c"}}) {
        EXPECT_EQ(run_with(sndpack::run, arguments, 2), smp);
        EXPECT_EQ(run_with(sndnybl::run, arguments, 2), dig);
    }
    EXPECT_FALSE(suite::test::file_exists(dir / "b"));
}

TEST(Conversion, OpenAndCreateErrorsNameTheFileAsTyped) {
    TempDir dir;
    suite::test::write_file(dir / "in.wav", wav_file(1, 8000, 0));
    ::mkdir((dir / "folder").c_str(), 0755);
    struct Case {
        std::string input, output, message;
    } cases[] = {
        {dir / "missing.wav", dir / "out", "Error by opening file : " + dir / "missing.wav"},
        {dir / "folder", dir / "out", "Error by opening file : " + dir / "folder"},
        {dir / "in.wav", dir / "nodir/out", "Error by creating file : " + dir / "nodir/out"},
        {dir / "in.wav", dir / "folder", "Error by creating file : " + dir / "folder"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run_with(sndpack::run, {c.input, c.output}, 1),
                  (Runs{{kLightRedOnBlack, c.message + "\n"}, {kStart, "\n"}}));
    }
    EXPECT_FALSE(suite::test::file_exists(dir / "out"));
}

TEST(Conversion, ReportInItsColoursAndTheFileWritten) {
    TempDir dir;
    const std::string input = dir / "drum.wav";
    suite::test::write_file(input, wav_file(1, 8000, 1000, "\x12\x34\x9A"));

    const Runs report = {
        {kLightBlueOnBlack, "\f\nFile          : "},
        {kWhiteOnBlack, input + "\n"},
        {kLightBlueOnBlack, "Typ           : "},
        {kWhiteOnBlack, "MONO\n"},
        {kLightBlueOnBlack, "Cz\xA9stotliwo\x98\x86 : "},
        {kWhiteOnBlack, "7 kHz\n"},
        {kLightBlueOnBlack, "Ilo\x98\x86 bajt\xA2w  : "},
        {kWhiteOnBlack, "1000\n"},
        {kLightBlueOnBlack, "Czas [s]      :"},
        {kWhiteOnBlack, " 0.13\n\n"},
        // 8000 Hz is no multiple of 124: the warning stands between the
        // report's two closing empty lines.
        {kYellowOnBlack, "Warning: the ATARI plays it at 7936 Hz, not 8000 (sox -r 7936).\n\n"},
        {kGreenOnBlack, "Convert: O.K.\n"},
        {kStart, "\n"},
    };
    EXPECT_EQ(run_with(sndpack::run, {input, dir / "drum.smp"}), report);
    EXPECT_EQ(run_with(sndnybl::run, {input, dir / "drum.dig"}), report);

    const std::string name = input.substr(0, input.size() - 4);
    std::string smp_name = name.substr(0, 13), dig_name = name.substr(0, 16);
    smp_name.resize(13, '\0');
    dig_name.resize(16, '\0');
    using namespace std::string_literals;
    EXPECT_EQ(suite::test::read_file(dir / "drum.smp"),
              "DIG" + smp_name + "\xE8\x03\x40\x13\x90\0"s);
    EXPECT_EQ(suite::test::read_file(dir / "drum.dig"), "DIG" + dig_name + "\xE8\x03\x40\x31\x09");
}

TEST(Conversion, ReportValuesFromTheHeaderFields) {
    struct Case {
        std::uint16_t channels;
        std::int32_t rate, size;
        const char *type, *frequency, *bytes, *duration;
    } cases[] = {
        {2, 44100, 551250, "STEREO", "43 kHz", "551250", "12.50"},
        {0, 22050, 0, "STEREO", "21 kHz", "0", " 0.00"},
        {4, 11025, -1, "STEREO", "10 kHz", "-1", "-0.00"},
        {1, -44100, 441, "MONO", "-43 kHz", "441", "-0.01"},
        {1, 0, 1000, "MONO", "0 kHz", "1000", " -.--"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        suite::test::write_file(dir / "x.wav", wav_file(c.channels, c.rate, c.size));
        Runs runs = run_with(sndnybl::run, {dir / "x.wav", dir / "x.dig"});
        // Each of these headers has something to warn of, which follows the
        // duration's line and an empty line.
        ASSERT_EQ(runs.size(), 13u);
        EXPECT_EQ(runs[3].text, std::string(c.type) + "\n");
        EXPECT_EQ(runs[5].text, std::string(c.frequency) + "\n");
        EXPECT_EQ(runs[7].text, std::string(c.bytes) + "\n");
        EXPECT_EQ(runs[9].text, std::string(c.duration) + "\n\n");
        EXPECT_EQ(runs[10].attribute, kYellowOnBlack);
        EXPECT_EQ(suite::test::read_file(dir / "x.dig").size(), 22u);
    }
}

TEST(Conversion, StartingColourWithABackgroundComesBack) {
    TempDir dir;
    suite::test::write_file(dir / "x.wav", wav_file(1, 8000, 0));
    Runs runs = run_with(sndpack::run, {dir / "x.wav", dir / "x.smp"}, 0, 0x1E);  // yellow on blue
    for (const TextRun& run : runs) {
        EXPECT_EQ(run.attribute & 0x70, 0x10) << run;
    }
    EXPECT_EQ(runs.back(), (TextRun{0x1E, "\n"}));
}

TEST(Conversion, EveryByteBehindTheHeaderIsPackedTrailingChunksToo) {
    TempDir dir;
    // The data chunk says 2 bytes; a LIST chunk follows and is packed as sound.
    std::string data = std::string("\x80\x80") + "LIST" + std::string("\x04\0\0\0", 4) + "abcd";
    suite::test::write_file(dir / "x.wav", wav_file(1, 8000, 2, data));
    run_with(sndpack::run, {dir / "x.wav", dir / "x.smp"});
    std::string smp = suite::test::read_file(dir / "x.smp");
    EXPECT_EQ(smp.size(), 19u + 7u + 1u);
    EXPECT_EQ(smp.substr(16, 2), std::string("\x02\x00", 2));
    EXPECT_EQ(smp.substr(19, 2), "\x88\x44");  // 0x80 0x80, then 'L' 'I'
    EXPECT_EQ(smp.back(), '\0');
}

}  // namespace
}  // namespace sound
