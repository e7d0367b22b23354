// Where the viewer's change of each colour register lands on a line of a
// line-colour picture, measured in atari800 on a picture whose every line
// changes every register (tests/atari/programs/linecolours.s, with the
// viewer's own interrupt, atari/gfxshow/line_colours_hardware.s): the
// screenshot must show each register's new colour from the column that
// formats::kLineChanges says, and the line above's colour left of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include "atari_machine.h"
#include "line_picture.h"

namespace suite::test {
namespace {

// What LINECOL writes: line y's register of GFX value v.
std::uint8_t line_register(int y, int value) {
    return static_cast<std::uint8_t>((((y + 4 * value) & 15) << 4) | (2 + 2 * value));
}

// The first column of each line (after the first) that shows the line's
// own register of `value`, checking that every column before it shows the
// line above's and every column from it on the line's own; -1 when the
// screen shows anything else.
int first_column(const AtariScreen& screen, int value, std::string& faults) {
    int found = -1;
    for (int y = 1; y < 192; ++y) {
        int first = 160;
        for (int x = 0; x < 160; ++x) {
            if (screen.playfield_colour(x, y) == line_register(y, value)) {
                first = x;
                break;
            }
        }
        for (int x = 0; x < 160; ++x) {
            const std::uint8_t expected = line_register(x < first ? y - 1 : y, value);
            if (screen.playfield_colour(x, y) != expected) {
                std::ostringstream fault;
                fault << "value " << value << " line " << y << " column " << x << ": "
                      << int{screen.playfield_colour(x, y)} << " for " << int{expected} << "\n";
                faults += fault.str();
                return -1;
            }
        }
        if (found != -1 && first != found) {
            std::ostringstream fault;
            fault << "value " << value << ": line " << y << " changes at " << first
                  << ", others at " << found << "\n";
            faults += fault.str();
            return -1;
        }
        found = first;
    }
    return found;
}

TEST(LineColours, EachRegisterChangesWhereTheTableSays) {
    AtariMachine atari;
    atari.start("LINECOL.XEX");
    ASSERT_TRUE(atari.wait_for_text("LINECOL READY")) << atari.log();
    for (int value = 0; value < 4; ++value) {
        SCOPED_TRACE(value);
        if (value > 0) {
            atari.type(" ");
        }
        // Waits for the screen of this value: line 100 in its colours.
        const AtariScreen screen = atari.wait_for_screen([value](const AtariScreen& shot) {
            for (int x = 0; x < 160; ++x) {
                const std::uint8_t colour = shot.playfield_colour(x, 100);
                if (colour != line_register(100, value) && colour != line_register(99, value)) {
                    return false;
                }
            }
            return true;
        });
        std::string faults;
        const int measured = first_column(screen, value, faults);
        std::cout << "GFX value " << value << ": the new register shows from column " << measured
                  << "\n";
        EXPECT_EQ(faults, "");
        EXPECT_EQ(measured, formats::kLineChanges.first_column[value]);
    }
    EXPECT_EQ(formats::kLineChanges.registers_a_line, 4);
}

}  // namespace
}  // namespace suite::test
