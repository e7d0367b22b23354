// LPTSEND in atari800: the prompt, a file that is not there, a file on H:
// and its size, the first group out with nothing at the other end, the
// emulated joystick's trigger as the PC's D4 for the first handshakes, and
// ESC.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "atari_machine.h"

namespace suite::test {
namespace {

constexpr std::uint16_t kPia = 0xD300;  // PORTA, PORTB, PACTL, PBCTL

// The low four bits of port A (the group's lines and its phase) once they
// are `expected`, or as they last were when they did not become so within
// kPatience: the ATARI answers a key only when the emulator next runs, which
// on a loaded machine may be long after the key went down.
int port_lines_once(AtariMachine& atari, int expected) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    int lines;
    do {
        lines = atari.memory(kPia, 1)[0] & 0x0F;
    } while (lines != expected && std::chrono::steady_clock::now() < end);
    return lines;
}

TEST(Lptsend, TheTriggerActsAsD4AndEscapeLetsThePortGo) {
    AtariMachine atari;
    atari.put_file("DATA.BIN", "\x1B\xE4xyz012");  // groups 3 2 1 0, then 0 1 2 3
    atari.start("LPTSEND.XEX");
    ASSERT_TRUE(atari.wait_for_text("File to send")) << atari.log();
    atari.type("H:NONE.BIN\n");
    ASSERT_TRUE(atari.wait_for_text("File not found: H:NONE.BIN"));
    atari.type("H:DATA.BIN\n");
    ASSERT_TRUE(atari.wait_for_text("Size: 8 bytes"));

    // Nothing at the other end: D4 (the trigger) reads high, the first group
    // is out with phase 0x10 (SELECT, bit 3) and stays out.
    EXPECT_EQ(port_lines_once(atari, 0x08 | 3), 0x08 | 3);
    EXPECT_NE(atari.memory(kPia, 4)[2] & 0x04, 0);  // PACTL: PORTA reaches the data again

    // The trigger pressed is D4 low: phase 0x08 (ERROR, bit 2) answers; let
    // go, the next group is out. 0x1B's groups 2, 1 and 0, then 0xE4's
    // first group.
    for (int group : {2, 1, 0, 0}) {
        SCOPED_TRACE("before group " + std::to_string(group));
        atari.key_down("Control_R");
        EXPECT_EQ(port_lines_once(atari, 0x04), 0x04);
        atari.key_up("Control_R");
        EXPECT_EQ(port_lines_once(atari, 0x08 | group), 0x08 | group);
    }
    EXPECT_TRUE(atari.wait_for_text("Sent: 1"));
    EXPECT_TRUE(atari.wait_for_text("[    ............................]"));

    atari.type("\x1b");
    EXPECT_TRUE(atari.wait_for_text("Stopped after 1 of 8 bytes."));
    EXPECT_TRUE(atari.wait_for_text("The PC is left waiting: end lptrecv"));
    EXPECT_TRUE(atari.wait_for_text("File to send"));
    // Every bit of port A an input again: nothing pushed, all read high.
    EXPECT_EQ(static_cast<std::uint8_t>(atari.memory(kPia, 1)[0]), 0xFF);
}

}  // namespace
}  // namespace suite::test
