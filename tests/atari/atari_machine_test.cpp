// The atari800 harness itself, with the PROBE helper: keys typed reach the
// ATARI, the screenshot's geometry and colours, the text screen, the POKEY
// record.
#include "atari_machine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace suite::test {
namespace {

// The OS's shadow of the text screen's background colour.
constexpr std::uint16_t kColor2 = 0x2C6;

// PROBE shows each key's code as the border's colour, which the screen
// shows without its bit 0.
std::uint8_t border(const AtariScreen& screen) { return screen.colour(0, 0); }
std::uint8_t shown(std::uint8_t colour) { return colour & 0xFE; }

TEST(AtariMachine, KeysReachTheProgramAndComeBackOnTheScreen) {
    AtariMachine atari(AtariMachine::Options{.record_pokey = true});
    atari.start("PROBE.XEX");
    ASSERT_TRUE(atari.wait_for_text("PROBE READY")) << atari.log();

    struct Case {
        const char* typed;  // for type(), or an X key name
        bool key_name;
        std::uint8_t key_code;  // as the ATARI's keyboard gives it
    };
    const Case cases[] = {
        {"a", false, 0x3F},    {"B", false, 0x55},  // SHIFT B
        {":", false, 0x42},                         // SHIFT ;
        {"\x1b", false, 0x1C},                      // ESC
        {"Up", true, 0x8E},                         // CONTROL -, the cursor key
        {"Right", true, 0x87},                      // CONTROL *
    };
    int row = 1;
    for (const Case& c : cases) {
        if (c.key_name) {
            atari.press_key(c.typed);
        } else {
            atari.type(c.typed);
        }
        AtariScreen screen = atari.wait_for_screen(
            [&c](const AtariScreen& shot) { return border(shot) == shown(c.key_code); });
        // The editor keeps a left margin of two columns.
        EXPECT_EQ(atari.text_screen()[row], "  KEY " + std::to_string(c.key_code)) << c.typed;
        ++row;

        // The playfield of the text screen has the editor's background
        // colour exactly inside its 320 x 192 pixels.
        const std::uint8_t background = static_cast<std::uint8_t>(atari.memory(kColor2, 1)[0]);
        const int right = AtariScreen::kPlayfieldLeft + 319;
        const int bottom = AtariScreen::kPlayfieldTop + 191;
        EXPECT_EQ(screen.playfield_colour(0, 0), background);
        EXPECT_EQ(screen.playfield_colour(159, 191), background);
        EXPECT_EQ(screen.colour(right, bottom), background);
        EXPECT_EQ(screen.colour(AtariScreen::kPlayfieldLeft - 1, AtariScreen::kPlayfieldTop),
                  shown(c.key_code));
        EXPECT_EQ(screen.colour(AtariScreen::kPlayfieldLeft, AtariScreen::kPlayfieldTop - 1),
                  shown(c.key_code));
        EXPECT_EQ(screen.colour(right + 1, bottom), shown(c.key_code));
        EXPECT_EQ(screen.colour(right, bottom + 1), shown(c.key_code));
    }

    atari.stop();
    EXPECT_FALSE(atari.running());
    // PROBE wrote each key code to AUDC1, in the order typed.
    std::vector<std::uint8_t> written;
    for (const PokeyState& state : atari.pokey_record()) {
        if (written.empty() ? state.audc[0] != 0 : state.audc[0] != written.back()) {
            written.push_back(state.audc[0]);
        }
    }
    EXPECT_EQ(written, (std::vector<std::uint8_t>{0x3F, 0x55, 0x42, 0x1C, 0x8E, 0x87}));
}

}  // namespace
}  // namespace suite::test
