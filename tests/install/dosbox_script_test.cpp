// scripts/dosbox.sh as the README uses it: the DOS programs on the PATH, the
// folder as C:, the Polish keyboard with code page 852, and the emulated PC
// as fast as the host lets it.
#include <gtest/gtest.h>

#include "installed.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace suite::test {
namespace {

TEST(DosBoxScript, RunsTheProgramsInTheFolderWithCodePage852) {
    TempDir home;
    TempDir folder;
    write_file(folder / "IN.WAV", sound::test::wav_file(1, 7936, 2, "\x12\x34"));
    // Headless, with a home of its own for DOSBox's settings; the commands
    // after the folder go to DOSBox, and the last one ends it.
    ProcessResult run = run_shell(
        "HOME=" + shell_quoted(home.path()) +
            " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 " +
            shell_quoted(source_dir() + "/scripts/dosbox.sh") + " " + shell_quoted(folder.path()) +
            " -c 'SNDPACK IN.WAV OUT.SMP' -c 'KEYB >KEYB.TXT' -c 'PATH >PATH.TXT'"
            " -c 'CONFIG -get cpu cycles >CYCLES.TXT' -c 'CONFIG -get cpu core >CORE.TXT' -c EXIT"
            " -noconsole >/dev/null 2>&1",
        home.path());
    ASSERT_EQ(run.exit_code, 0);

    EXPECT_TRUE(file_exists(folder / "OUT.SMP"));
    EXPECT_EQ(read_file(folder / "KEYB.TXT"), "Codepage 852 has been loaded for layout PL\r\n");
    EXPECT_EQ(read_file(folder / "PATH.TXT"), "PATH=Z:\\;D:\\");
    EXPECT_EQ(read_file(folder / "CYCLES.TXT"), "max");
    EXPECT_EQ(read_file(folder / "CORE.TXT"), "dynamic");
}

TEST(DosBoxScript, SaysWhatIsMissing) {
    TempDir directory;
    ProcessResult run =
        run_shell(shell_quoted(source_dir() + "/scripts/dosbox.sh") + " no-such-folder 2>&1",
                  directory.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "dosbox.sh: no-such-folder is not a folder\n");
}

}  // namespace
}  // namespace suite::test
