// The console's colours, and the terminal backend's two faces.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "recording_console.h"
#include "terminal_line_console.h"

namespace suite {
namespace {

using test::RecordingConsole;
using test::TextRun;

TEST(Console, ForegroundBackgroundAndBlinkMakeTheAttribute) {
    RecordingConsole console(0x17);  // light grey on blue
    console.set_foreground(colour::kYellow);
    EXPECT_EQ(console.attribute(), 0x1E);
    console.set_foreground(colour::kLightRed, true);
    EXPECT_EQ(console.attribute(), 0x9C);
    console.set_background(colour::kCyan);
    EXPECT_EQ(console.attribute(), 0xBC);
    console.restore_starting_colour();
    EXPECT_EQ(console.attribute(), 0x17);
}

TEST(Console, RecordsRunsOfColourAndText) {
    RecordingConsole console;
    console.set_foreground(colour::kLightRed);
    console.line("one");
    console.text("two ");
    console.number(-12);
    console.set_foreground(colour::kWhite);
    console.clear_screen();
    console.restore_starting_colour();
    console.end_line();
    EXPECT_EQ(console.runs(),
              (std::vector<TextRun>{{0x0C, "one\ntwo -12"}, {0x0F, "\f"}, {0x07, "\n"}}));
}

constexpr TerminalAbilities kPlain{};
constexpr TerminalAbilities kSixteenColours{true, true, ColourDepth::sixteen};
constexpr TerminalAbilities kNoColours{true, true, ColourDepth::none};
constexpr TerminalAbilities kDumb{true, false, ColourDepth::none};

// Everything the host's line console writes, read back through a pipe.
std::string terminal_output(const TerminalAbilities& abilities, void (*show)(Console&)) {
    int ends[2];
    EXPECT_EQ(::pipe(ends), 0);
    {
        DescriptorOutput output(ends[1]);
        LineConsole console(output, line_drawing_for(abilities));
        show(console);
    }
    ::close(ends[1]);
    std::string output;
    char buffer[1024];
    ssize_t count;
    while ((count = ::read(ends[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(ends[0]);
    return output;
}

void show_sample(Console& console) {
    console.set_foreground(colour::kLightBlue);
    console.clear_screen();
    console.text("Cz\xA9\x98\x86 ");
    console.set_foreground(colour::kRed, true);
    console.set_background(colour::kBlue);
    console.text("x");
    console.restore_starting_colour();
    console.end_line();
}

// The same texts, with as much of colour and clearing as the output shows.
TEST(HostLineConsole, ShowsTheSameTextsWithWhatTheOutputCanShow) {
    struct Case {
        const char* what;
        TerminalAbilities abilities;
        const char* expected;
    };
    const Case cases[] = {
        {"not a terminal", kPlain, "Część x\n"},
        // Light blue is bright blue (94); red blinking on blue is 31;44;5;
        // the starting colour is the terminal's default, restored by a reset.
        {"16 colours", kSixteenColours, "\x1b[0;94m\x1b[H\x1b[2JCzęść \x1b[0;31;44;5mx\x1b[0m\n"},
        // The line console shows 16 colours even where the terminal has more.
        {"true colour",
         {true, true, ColourDepth::true_colour},
         "\x1b[0;94m\x1b[H\x1b[2JCzęść \x1b[0;31;44;5mx\x1b[0m\n"},
        {"NO_COLOR", kNoColours, "\x1b[H\x1b[2JCzęść \x1b[0;5mx\x1b[0m\n"},
        {"TERM=dumb", kDumb, "Część x\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(terminal_output(c.abilities, show_sample), c.expected) << c.what;
    }
}

TEST(HostLineConsole, LeavesTheTerminalInItsDefaultColours) {
    auto output = terminal_output(kSixteenColours, [](Console& console) {
        console.set_foreground(colour::kGreen);
        console.text("left green");
        console.release();
    });
    EXPECT_EQ(output, "\x1b[0;32mleft green\x1b[0m");
}

// A name can hold any byte: on a terminal its control bytes are shown in
// caret notation, so it cannot send the terminal a sequence; elsewhere every
// byte of it is kept.
TEST(HostLineConsole, ShowsTheControlBytesOfAWordOnlyOnATerminal) {
    const auto show_name = [](Console& console) {
        console.write_word("a\x1b]0;T\x07\x7f\x01\x1f \xc5\x82.txt");
        console.end_line();
    };
    EXPECT_EQ(terminal_output(kSixteenColours, show_name), "a^[]0;T^G^?^A^_ \xc5\x82.txt\n");
    EXPECT_EQ(terminal_output(kDumb, show_name), "a^[]0;T^G^?^A^_ \xc5\x82.txt\n");
    EXPECT_EQ(terminal_output(kPlain, show_name), "a\x1b]0;T\x07\x7f\x01\x1f \xc5\x82.txt\n");
}

// The sequences a Linux terminal and a Windows console in VT mode get:
// ANSI's numbers, bright foregrounds as 90-97, the output's own colours by
// SGR 0.
TEST(VtColours, AreAnsisNumbersWithBrightForegroundsAndTheOutputsOwnColoursBySgr0) {
    const struct Case {
        std::uint8_t attribute;
        const char* sgr;
    } cases[] = {
        {0x07, "\x1b[0m"},         {0x0C, "\x1b[0;91m"},    {0x01, "\x1b[0;34m"},
        {0x1E, "\x1b[0;93;44m"},   {0x70, "\x1b[0;30;47m"}, {0x17, "\x1b[0;44m"},
        {0xCF, "\x1b[0;97;41;5m"}, {0x87, "\x1b[0;5m"},
    };
    for (const Case& c : cases) {
        char out[kVtColoursMost];
        EXPECT_EQ(std::string(out, vt_colours(c.attribute, colour::kLightGrey, out)), c.sgr)
            << std::hex << int{c.attribute};
    }
}

}  // namespace
}  // namespace suite
