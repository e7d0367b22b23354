// LPTSEND in atari800: the prompt, a file that is not there, a file on H:
// and its size, the first group out with nothing at the other end, the
// emulated joystick's trigger as the PC's D4 for the first handshakes, and
// ESC.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "atari_machine.h"

namespace suite::test {
namespace {

using namespace std::chrono_literals;

constexpr std::uint16_t kPia = 0xD300;  // PORTA, PORTB, PACTL, PBCTL

bool screen_holds(AtariMachine& atari, const std::string& text) {
    for (const std::string& line : atari.text_screen()) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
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
    std::string pia = atari.memory(kPia, 4);
    EXPECT_EQ(pia[0] & 0x0F, 0x08 | 3);
    EXPECT_NE(pia[2] & 0x04, 0);  // PACTL: PORTA reaches the data again

    // The trigger pressed is D4 low: phase 0x08 (ERROR, bit 2) answers.
    atari.key_down("Control_R");
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(atari.memory(kPia, 1)[0] & 0x0F, 0x04);
    atari.key_up("Control_R");
    std::this_thread::sleep_for(150ms);
    EXPECT_EQ(atari.memory(kPia, 1)[0] & 0x0F, 0x08 | 2);  // the second group
    for (int handshake = 2; handshake <= 4; ++handshake) {
        atari.press_key("Control_R", 150ms);
        std::this_thread::sleep_for(150ms);
    }
    EXPECT_EQ(atari.memory(kPia, 1)[0] & 0x0F, 0x08 | 0);  // 0xE4's first group
    EXPECT_TRUE(screen_holds(atari, "Sent: 1"));
    EXPECT_TRUE(screen_holds(atari, "[    ............................]"));

    atari.type("\x1b");
    EXPECT_TRUE(atari.wait_for_text("Stopped after 1 of 8 bytes."));
    EXPECT_TRUE(screen_holds(atari, "The PC is left waiting: end lptrecv"));
    EXPECT_TRUE(screen_holds(atari, "File to send"));
    // Every bit of port A an input again: nothing pushed, all read high.
    EXPECT_EQ(static_cast<std::uint8_t>(atari.memory(kPia, 1)[0]), 0xFF);
}

}  // namespace
}  // namespace suite::test
