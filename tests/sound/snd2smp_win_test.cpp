// SND2SMP on Windows, under wine, against the Linux program: a WAV at the
// ATARI's rate gives the same file, texts and exit code; one at 44,100 Hz,
// resampled by the Windows program's own filter, the same file but for
// levels one apart here and there; FLAC and Ogg are refused with the line
// that names the Linux program.
#include <gtest/gtest.h>

#include <string>

#include "process.h"
#include "recording_fixture.h"
#include "temp_dir.h"
#include "wine.h"

namespace suite::test {
namespace {

using sound::test::Encoding;
using sound::test::sine;
using sound::test::wav_of_frames;

// Gives one recording to the Linux and the Windows program and compares what they print and write.
// run_both collects both results; the tests then ask for identical bytes where no resampling is
// needed, and for levels at most one apart where it is. FLAC and Ogg go to the Windows program
// alone, as it is expected to refuse them.
struct Both {
    ProcessResult on_linux, on_windows;
    std::string linux_file, windows_file;
};

// Separate folders keep one program's output from passing for the other's, while the equal file
// names let their texts be compared.
Both run_both(const std::string& recording, const std::string& output = "out.smp") {
    TempDir linux_folder;
    TempDir windows_folder;
    write_file(linux_folder / "in.wav", recording);
    write_file(windows_folder / "in.wav", recording);
    Both both;
    both.on_linux = run_process(program_path("snd2smp"), {"in.wav", output}, linux_folder.path());
    both.on_windows = run_on_windows("snd2smp", {"in.wav", output}, windows_folder.path());
    // A missing output stays an empty string. Two missing files would compare equal, so a test
    // must also check the exit code or that a file is not empty.
    if (file_exists(linux_folder / output)) {
        both.linux_file = read_file(linux_folder / output);
    }
    if (file_exists(windows_folder / output)) {
        both.windows_file = read_file(windows_folder / output);
    }
    return both;
}

// The input is already at 7936 Hz, so the filters, which may differ, play no part and every byte
// must match. The LIST chunk must be skipped by both programs.
TEST(Snd2smpOnWindows, AWavAtTheAtarisRateGivesTheLinuxFile) {
    const Both both = run_both(
        wav_of_frames({Encoding::pcm16, 1, 7936, true}, sine(0.5, 7936, 440, 0.5)), "out.dig");
    EXPECT_EQ(both.on_windows.exit_code, 0);
    EXPECT_EQ(both.on_windows.exit_code, both.on_linux.exit_code);
    // The texts may differ only in their line ends.
    EXPECT_EQ(both.on_windows.output, with_crlf(both.on_linux.output));
    EXPECT_FALSE(both.windows_file.empty());
    EXPECT_EQ(both.windows_file, both.linux_file);
}

TEST(Snd2smpOnWindows, ResamplesAStereoWavCloseToTheLinuxProgram) {
    std::vector<double> frames;
    for (double value : sine(0.5, 44100, 440, 0.5)) {
        frames.push_back(value);
        frames.push_back(0.8 * value);
    }
    const Both both = run_both(wav_of_frames({Encoding::pcm16, 2, 44100}, frames));
    EXPECT_EQ(both.on_windows.exit_code, 0) << both.on_windows.output;
    // The loop below uses one index for both files, so unequal sizes must end the test here.
    ASSERT_EQ(both.windows_file.size(), both.linux_file.size());
    EXPECT_EQ(both.windows_file.substr(0, 19), both.linux_file.substr(0, 19));
    std::size_t equal = 0;
    for (std::size_t at = 19; at < both.linux_file.size(); ++at) {
        const auto w = static_cast<std::uint8_t>(both.windows_file[at]);
        const auto l = static_cast<std::uint8_t>(both.linux_file[at]);
        // The halves are compared apart because a byte's value misleads: 0x45 and 0x56 are 17
        // apart, yet each level differs by only one.
        EXPECT_LE(std::abs((w >> 4) - (l >> 4)), 1) << at;
        EXPECT_LE(std::abs((w & 15) - (l & 15)), 1) << at;
        equal += w == l;
    }
    // A byte counts as equal only if both its levels are. Half a second makes about 1985 bytes
    // after the header, of which more than 1588 must match.
    EXPECT_GT(equal, (both.linux_file.size() - 19) * 8 / 10);
}

TEST(Snd2smpOnWindows, NamesTheLinuxProgramForFlacAndOgg) {
    // The explicit lengths keep the zero bytes, at which a plain literal would end. Only the first
    // pair spells out its type; the list takes it from there.
    for (const auto& [bytes, line] :
         {std::pair<std::string, std::string>{
              std::string("fLaC\0\0\0\x22", 8),
              "File in.wav is a FLAC recording: the Linux program snd2smp reads it.\r\n\r\n"},
          {std::string("OggS\0\2", 6),
           "File in.wav is an Ogg recording: the Linux program snd2smp reads it.\r\n\r\n"}}) {
        TempDir folder;
        // The name says WAV in both cases, so the format must be recognised by the first bytes.
        write_file(folder / "in.wav", bytes);
        const ProcessResult result =
            run_on_windows("snd2smp", {"in.wav", "out.smp"}, folder.path());
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.output, line);
        EXPECT_FALSE(file_exists(folder / "out.smp"));
    }
}

}  // namespace
}  // namespace suite::test
