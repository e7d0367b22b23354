// The Windows console's drawing as a function of what the console took, and
// the colours it sends for the PC's attributes (console_choice.h).
#include "console_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace suite::windows_console {
namespace {

TEST(WindowsConsoleChoice, FollowsWhatTheConsoleTook) {
    const struct Case {
        const char* what;
        ConsoleReport report;
        ConsoleOutput output;
    } cases[] = {
        {"a file or a pipe", {false, false, false, nullptr}, {Drawing::plain, false, true}},
        {"a file or a pipe, whatever NO_COLOR says",
         {false, false, false, "1"},
         {Drawing::plain, false, true}},
        {"Windows 10 and later", {true, true, true, nullptr}, {Drawing::vt, true, true}},
        {"VT without code page 65001", {true, true, false, nullptr}, {Drawing::vt, true, false}},
        {"an older console", {true, false, true, nullptr}, {Drawing::attributes, true, true}},
        {"an older console without UTF-8",
         {true, false, false, nullptr},
         {Drawing::attributes, true, false}},
        {"NO_COLOR", {true, true, true, "1"}, {Drawing::vt, false, true}},
        {"NO_COLOR on an older console",
         {true, false, true, "yes"},
         {Drawing::attributes, false, true}},
        {"an empty NO_COLOR", {true, true, true, ""}, {Drawing::vt, true, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console_output_for(c.report), c.output) << c.what;
    }
}

// The console's colours stand where the program asks for its starting
// colour (light grey on black), as the terminal's own colours do on Linux.
TEST(WindowsConsoleChoice, AttributesKeepTheConsolesOwnColoursForTheStartingOnes) {
    const struct Case {
        std::uint8_t attribute;
        std::uint16_t found;
        std::uint16_t shown;
    } cases[] = {
        {0x07, 0x0007, 0x0007},  // the start on a plain console
        {0x07, 0x001F, 0x001F},  // white on blue stays so
        {0x0C, 0x001F, 0x001C},  // light red on the console's blue
        {0x1E, 0x00F0, 0x001E},  // yellow on blue over black on bright white
        {0x47, 0x0017, 0x0047},  // the console's grey on red
        {0x8E, 0x0007, 0x000E},  // blink cannot show: yellow alone
        {0x07, 0x80F1, 0x00F1},  // the console's other bits are not drawn with
    };
    for (const Case& c : cases) {
        EXPECT_EQ(console_attribute(c.attribute, c.found), c.shown)
            << std::hex << int{c.attribute} << " on " << c.found;
    }
}

}  // namespace
}  // namespace suite::windows_console
