// The DOS floppy in DOSBox: mounted as A:, a converter runs from it and
// DOS reads README.TXT from it.
#include <gtest/gtest.h>

#include "dos_machine.h"
#include "installed.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace suite::test {
namespace {

TEST(FloppyInDosBox, AConverterRunsFromDriveA) {
    const std::string wav = sound::test::wav_file(1, 7936, 6, "\x12\x34\x80\x80\x05\x0F");
    TempDir host;
    write_file(host / "in.wav", wav);
    ASSERT_EQ(run_process(program_path("sndpack"), {"in.wav", "out.smp"}, host.path()).exit_code,
              0);

    DosMachine dos;
    dos.put_file("IN.WAV", wav);
    dos.mount_image('A', dos_floppy());
    int run = dos.run("A:\\SNDPACK.EXE", "IN.WAV OUT.SMP");
    dos.command("COPY A:\\README.TXT C:\\READ.TXT >NUL");
    dos.start();

    EXPECT_EQ(dos.exit_code(run), 0);
    EXPECT_EQ(dos.screen(run).text(8), "Convert: O.K.") << dos.screen(run).dump();
    // The name field holds the input's name as typed on each side.
    std::string expected = read_file(host / "out.smp");
    expected.replace(3, 2, "IN");
    EXPECT_EQ(dos.file("OUT.SMP"), expected);
    EXPECT_EQ(dos.file("READ.TXT"), dos_readme());
}

}  // namespace
}  // namespace suite::test
