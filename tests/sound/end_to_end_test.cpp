// The sndpack and sndnybl executables, run as whole processes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "failure_line.h"
#include "process.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace sound {
namespace {

using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;
using test::wav_file;

TEST(SoundPrograms, ShortHeaderEndsWithReadFailureAndAnEmptyOutput) {
    TempDir dir;
    write_file(dir / "short.wav", wav_file(1, 8000, 0).substr(0, 43));
    for (const char* program : {"sndpack", "sndnybl"}) {
        auto result = run_process(program_path(program), {"short.wav", "out"}, dir.path());
        EXPECT_EQ(result.exit_code, 100);
        EXPECT_TRUE(suite::test::is_failure_line(result.output, 100, 0x0003)) << result.output;
        EXPECT_EQ(read_file(dir / "out"), "");
    }
}

TEST(SoundPrograms, FullDiskEndsWithWriteFailureAndNoSuccessLine) {
    TempDir dir;
    write_file(dir / "x.wav", wav_file(1, 8000, 4, "\x10\x20\x30\x40"));
    for (const char* program : {"sndpack", "sndnybl"}) {
        auto result = run_process(program_path(program), {"x.wav", "/dev/full"}, dir.path());
        EXPECT_EQ(result.exit_code, 101);
        EXPECT_EQ(result.output.find("Convert: O.K."), std::string::npos);
        EXPECT_TRUE(suite::test::ends_with_failure_line(result.output, 101, 0x0004))
            << result.output;
    }
}

TEST(SoundPrograms, ReadOnlyInputIsConvertedWithTheNameAsTyped) {
    TempDir dir;
    write_file(dir / "drum.wav", wav_file(1, 8000, 2, "\x12\x34\x56"));
    ::chmod((dir / "drum.wav").c_str(), 0444);
    using namespace std::string_literals;

    auto smp = run_process(program_path("sndpack"), {"drum.wav", "drum.smp"}, dir.path());
    EXPECT_EQ(smp.exit_code, 0);
    EXPECT_EQ(read_file(dir / "drum.smp"),
              "DIGdrum"s + std::string(9, '\0') + "\x02\x00\x40\x13\x50\x00"s);
    EXPECT_EQ(smp.output,
              "\nFile          : drum.wav\nTyp           : MONO\n"
              "Częstotliwość : 7 kHz\nIlość bajtów  : 2\nCzas [s]      : 0.00\n\n"
              "Warning: the ATARI plays it at 7936 Hz, not 8000 (sox -r 7936).\n\n"
              "Convert: O.K.\n\n");

    auto dig = run_process(program_path("sndnybl"), {"drum.wav", "drum.dig"}, dir.path());
    EXPECT_EQ(dig.exit_code, 0);
    EXPECT_EQ(read_file(dir / "drum.dig"),
              "DIGdrum"s + std::string(12, '\0') + "\x02\x00\x40\x31\x05"s);
}

// Inputs the ATARI cannot play as meant are converted as ever, with a
// warning for each fault under the report.
TEST(SoundPrograms, WarningsComeWithTheReportAndTheFilesStayAsTheyWere) {
    using namespace std::string_literals;
    // One frame of 16-bit stereo at 44100 Hz.
    std::string recording = wav_file(2, 44100, 4, "\x12\x34\x56\x78");
    recording[34] = 16;
    struct Case {
        const char* name;
        std::string input;
        std::string report;  // from the type's value to the duration
        std::string warnings;
        std::string smp, dig;
    } cases[] = {
        {"song.wav", recording,
         "STEREO\nCzęstotliwość : 43 kHz\nIlość bajtów  : 4\nCzas [s]      : 0.00\n",
         "Warning: not 8 bits a sample: it plays as noise (sox -b 8).\n"
         "Warning: not mono: the channels play one after the other (sox -c 1).\n"
         "Warning: the ATARI plays it at 12276 Hz, not 44100 (sox -r 31620).\n",
         // Length word 4, rate byte 44100 / 124 mod 256 = 99, the bytes as
         // 8-bit samples.
         "DIGsong"s + std::string(9, '\0') + "\x04\x00\x63\x13\x57\x00"s,
         "DIGsong"s + std::string(12, '\0') + "\x04\x00\x63\x31\x75"s},
        // The fields at their offsets: 0x4300 channels, a rate of 0x06060800
        // (rate byte 0x8C), a data size of 0x0B0C0D14.
        {"photo.jpg", test::kJpegStart + "\x12\x34",
         "STEREO\nCzęstotliwość : 98690 kHz\nIlość bajtów  : 185339156\nCzas [s]      : 1.83\n",
         "Warning: not a WAV file: it plays as noise (sox makes one).\n",
         "DIGphoto"s + std::string(8, '\0') + "\x14\x0D\x8C\x13\x00"s,
         "DIGphoto"s + std::string(11, '\0') + "\x14\x0D\x8C\x31"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        write_file(dir / c.name, c.input);
        const std::string shown = "\nFile          : "s + c.name + "\nTyp           : " + c.report +
                                  "\n" + c.warnings + "\nConvert: O.K.\n\n";
        auto smp = run_process(program_path("sndpack"), {c.name, "out.smp"}, dir.path());
        EXPECT_EQ(smp.exit_code, 0);
        EXPECT_EQ(smp.output, shown);
        EXPECT_EQ(read_file(dir / "out.smp"), c.smp);
        auto dig = run_process(program_path("sndnybl"), {c.name, "out.dig"}, dir.path());
        EXPECT_EQ(dig.exit_code, 0);
        EXPECT_EQ(dig.output, shown);
        EXPECT_EQ(read_file(dir / "out.dig"), c.dig);
    }
}

TEST(SoundPrograms, TheInputIsNeverTruncatedAsItsOwnOutput) {
    TempDir dir;
    const std::string wav = wav_file(1, 8000, 2, "\x12\x34");
    write_file(dir / "x.wav", wav);
    auto result = run_process(program_path("sndnybl"), {"x.wav", "./x.wav"}, dir.path());
    EXPECT_EQ(result.exit_code, 1);
    EXPECT_EQ(result.output, "Error by creating file : ./x.wav\n\n");
    EXPECT_EQ(read_file(dir / "x.wav"), wav);
}

TEST(SoundPrograms, HeaderOnlyInputGivesTheHeaderAlone) {
    TempDir dir;
    write_file(dir / "empty.wav", wav_file(1, 44100, 0));
    EXPECT_EQ(run_process(program_path("sndpack"), {"empty.wav", "e.smp"}, dir.path()).exit_code,
              0);
    EXPECT_EQ(run_process(program_path("sndnybl"), {"empty.wav", "e.dig"}, dir.path()).exit_code,
              0);
    std::string smp = read_file(dir / "e.smp");
    EXPECT_EQ(smp.size(), 20u);
    EXPECT_EQ(static_cast<std::uint8_t>(smp[18]), 99);  // 44100 / 124 mod 256
    EXPECT_EQ(smp.back(), '\0');
    EXPECT_EQ(read_file(dir / "e.dig").size(), 22u);
}

TEST(SoundPrograms, LargeOddInputPacksEveryByte) {
    TempDir dir;
    std::string data;
    for (int i = 0; i < 300001; ++i) {
        data.push_back(static_cast<char>(i * 13 + i / 7));
    }
    write_file(dir / "big.wav", wav_file(1, 22050, 300001, data));
    ASSERT_EQ(run_process(program_path("sndpack"), {"big.wav", "big.smp"}, dir.path()).exit_code,
              0);
    std::string smp = read_file(dir / "big.smp");
    ASSERT_EQ(smp.size(), 19u + 150001u + 1u);
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        auto a = static_cast<std::uint8_t>(data[i]), b = static_cast<std::uint8_t>(data[i + 1]);
        std::uint8_t expected = static_cast<std::uint8_t>((a & 0xF0) | (b >> 4));
        ASSERT_EQ(static_cast<std::uint8_t>(smp[19 + i / 2]), expected == 0 ? 1 : expected) << i;
    }
    EXPECT_EQ(static_cast<std::uint8_t>(smp[19 + 150000]),
              (static_cast<std::uint8_t>(data.back()) & 0xF0) == 0 ? 1 : data.back() & 0xF0);
}

TEST(SoundPrograms, OnATerminalTheReportIsInColour) {
    TempDir dir;
    write_file(dir / "x.wav", wav_file(1, 8000, 0));
    auto result =
        suite::test::run_on_terminal(program_path("sndpack"), {"x.wav", "x.smp"}, dir.path());
    EXPECT_EQ(result.exit_code, 0);
    // Light blue and a clear; white values; a yellow warning; green success;
    // the default colours again at the end. The terminal turns LF into CR LF.
    EXPECT_EQ(
        result.output.rfind("\x1b[0;94m\x1b[H\x1b[2J\r\nFile          : \x1b[0;97mx.wav\r\n", 0),
        0u)
        << result.output;
    // 8000 Hz is no multiple of 124: a warning in yellow after an empty line.
    const std::string ending =
        " 0.00\r\n\r\n\x1b[0;93mWarning: the ATARI plays it at 7936 Hz, not 8000 (sox -r 7936).\r\n"
        "\r\n\x1b[0;32mConvert: O.K.\r\n\x1b[0m\r\n";
    ASSERT_GE(result.output.size(), ending.size());
    EXPECT_EQ(result.output.substr(result.output.size() - ending.size()), ending) << result.output;
}

}  // namespace
}  // namespace sound
