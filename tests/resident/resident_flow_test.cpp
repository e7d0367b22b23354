// The frame and the real dumps together: a key press on the simulated
// machine makes the tool's file, on simulated files and on the host's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "files_sim.h"
#include "machine_sim.h"
#include "register_dump.h"
#include "screen_dump.h"
#include "temp_dir.h"
#include "vga_modes.h"
#include "vga_sim.h"

namespace resident {
namespace {

using test::SimulatedFiles;
using test::SimulatedMachine;
using test::SimulatedVga;

// The hot key's scan code 0x29 with bit 7 set, which is how a PC keyboard reports that a key was
// let go.
constexpr std::uint8_t kRelease = 0xA9;

TEST(ResidentFlow, EachKeyPressMakesTheNextPicture) {
    SimulatedMachine machine;
    SimulatedVga vga;
    SimulatedFiles files;
    ScreenDump picture{vga, files};
    HotKeyFrame frame{machine, picture};
    std::string open_at_tone_off;
    // The name has to be copied at the moment the tone stops: after run_ticks() the file is closed
    // and the name empty again.
    machine.on_tone_off = [&] { open_at_tone_off = files.open_name; };

    // Three make codes in a row stand for a key held down. They make one picture, and only the
    // release lets the next make code start another, so the two calls leave two files.
    machine.run_ticks(frame, {kHotKeyMakeCode, kHotKeyMakeCode, kHotKeyMakeCode, kRelease});
    EXPECT_EQ(open_at_tone_off, "00000001.bmp") << "the picture is closed after the tone";
    machine.run_ticks(frame, {kHotKeyMakeCode, kRelease});

    ASSERT_EQ(files.files.size(), 2u);
    EXPECT_EQ(files.files.at("00000001.bmp").size(), 65078u);
    EXPECT_EQ(files.files.at("00000002.bmp").size(), 65078u);
    EXPECT_TRUE(files.open_name.empty());
    // Four codes and then two, one per tick: ticks that start or finish a dump are passed on like
    // the others.
    EXPECT_EQ(machine.ticks_passed_on, 6);
}

TEST(ResidentFlow, KeyPressWritesDumpTxtBeforeTheToneStops) {
    SimulatedMachine machine;
    SimulatedVga vga;
    test::set_mode_13h_registers(vga);
    SimulatedFiles files;
    RegisterDump registers{vga, files};
    HotKeyFrame frame{machine, registers};
    bool closed_at_tone_off = false;
    machine.on_tone_off = [&] {
        closed_at_tone_off = files.open_name.empty() && files.files.count("dump.txt") == 1;
    };

    // One tick would leave the tone sounding, which the full disk test below relies on; the second
    // tick stops it.
    machine.run_ticks(frame, {kHotKeyMakeCode, kHotKeyMakeCode});
    EXPECT_TRUE(closed_at_tone_off);
    EXPECT_EQ(files.files.at("dump.txt").size(), 1007u);
    EXPECT_EQ(machine.tone_hertz, 0);
}

TEST(ResidentFlow, FullDiskSoundsTheLowerToneAndLeavesNoFile) {
    SimulatedMachine machine;
    SimulatedVga vga;
    SimulatedFiles files;
    // Less than the 65078 bytes of a picture, so the dump has to fail.
    files.free_space = 4000;
    ScreenDump picture{vga, files};
    HotKeyFrame frame{machine, picture};

    machine.run_ticks(frame, {kHotKeyMakeCode});
    EXPECT_EQ(machine.tone_hertz, kFailureToneHertz);
    EXPECT_TRUE(files.files.empty());
}

// Runs in a fresh directory, as the tools write into the current one.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(::chdir(dir_.path().c_str()), 0);
    }
    // Runs before dir_ is destroyed, so the process has left the directory by then.
    void TearDown() override { ASSERT_EQ(::chdir(previous_), 0); }

    suite::test::TempDir dir_;
    char previous_[PATH_MAX] = {};
};

TEST_F(InTempDir, DumpsWriteTheHostsFiles) {
    SimulatedVga vga;
    test::set_mode_13h_registers(vga);
    vga.screen[0] = 0x7E;
    PlatformDumpFiles files;
    ScreenDump picture{vga, files};
    RegisterDump registers{vga, files};

    // An empty file takes number 1 and a directory number 2, so the picture has to become number
    // 3, and the empty file must stay empty.
    suite::test::write_file("00000001.bmp", "");
    ASSERT_EQ(::mkdir("00000002.bmp", 0755), 0);
    ASSERT_TRUE(picture.write());
    ASSERT_TRUE(picture.finish());
    std::string bmp = suite::test::read_file("00000003.bmp");
    ASSERT_EQ(bmp.size(), 65078u);
    // Offset 64758 is the first byte of the last 320, where the screen's top left pixel belongs.
    EXPECT_EQ(bmp[65078 - 320], 0x7E) << "the top row comes last";
    EXPECT_EQ(suite::test::read_file("00000001.bmp"), "");

    // Longer than the 1007 bytes of a dump, so an old tail would show in the size if the file were
    // not cut off.
    suite::test::write_file("dump.txt", std::string(3000, 'x'));
    ASSERT_TRUE(registers.write());
    ASSERT_TRUE(registers.finish());
    std::string text = suite::test::read_file("dump.txt");
    EXPECT_EQ(text.size(), 1007u);
    EXPECT_EQ(text.substr(text.size() - 20), "Reg$3C2/$3CC = $63\r\n");
}

TEST_F(InTempDir, UnwritableDumpTxtIsReportedNotFatal) {
    SimulatedVga vga;
    PlatformDumpFiles files;
    RegisterDump registers{vga, files};
    // A directory of that name makes creating the file fail whatever rights the user running the
    // test has.
    ASSERT_EQ(::mkdir("dump.txt", 0755), 0);
    EXPECT_FALSE(registers.write());
    // The file is created before the first port access, so a failure here leaves the VGA
    // untouched.
    EXPECT_TRUE(vga.accesses.empty());
}

}  // namespace
}  // namespace resident
