// What a terminal says it shows, the nearest colours of its palette, and the
// full screen's cells drawn at each colour depth.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "terminal_abilities.h"
#include "terminal_palette.h"
#include "terminal_renderer.h"
#include "text_screen.h"

namespace suite {
namespace {

TEST(TerminalAbilities, FollowTheTerminalsVariables) {
    struct Case {
        bool is_terminal;
        TerminalEnvironment environment;  // TERM, COLORTERM, NO_COLOR
        TerminalAbilities expected;
    };
    const Case cases[] = {
        {false, {"xterm-256color", "truecolor", nullptr}, {false, false, ColourDepth::none}},
        {true, {"xterm-256color", "truecolor", nullptr}, {true, true, ColourDepth::true_colour}},
        {true, {"xterm", "24bit", nullptr}, {true, true, ColourDepth::true_colour}},
        {true, {"linux", "truecolor", nullptr}, {true, true, ColourDepth::true_colour}},
        {true, {"xterm-256color", nullptr, nullptr}, {true, true, ColourDepth::palette256}},
        {true, {"screen-256color", "yes", nullptr}, {true, true, ColourDepth::palette256}},
        {true, {"xterm", nullptr, nullptr}, {true, true, ColourDepth::sixteen}},
        {true, {"linux", nullptr, nullptr}, {true, true, ColourDepth::sixteen}},
        {true, {"vt100", nullptr, nullptr}, {true, true, ColourDepth::sixteen}},
        {true, {nullptr, nullptr, nullptr}, {true, true, ColourDepth::sixteen}},
        // NO_COLOR counts when it holds anything, even "0"; empty, it is not set.
        {true, {"xterm-256color", "truecolor", "1"}, {true, true, ColourDepth::none}},
        {true, {"xterm", nullptr, "0"}, {true, true, ColourDepth::none}},
        {true, {"xterm-256color", "truecolor", ""}, {true, true, ColourDepth::true_colour}},
        // A dumb terminal takes no escape sequence, whatever else is said.
        {true, {"dumb", "truecolor", nullptr}, {true, false, ColourDepth::none}},
        {true, {"dumb", nullptr, ""}, {true, false, ColourDepth::none}},
    };
    for (const Case& c : cases) {
        const auto& e = c.environment;
        EXPECT_EQ(abilities_of(c.is_terminal, e), c.expected)
            << (e.term ? e.term : "(no TERM)") << " " << (e.colour_term ? e.colour_term : "-")
            << " " << (e.no_colour ? e.no_colour : "-");
    }
}

TEST(TerminalPalette, FindsTheNearestOfTheCubeAndTheGreys) {
    struct Case {
        Rgb colour;
        std::uint8_t index;
    };
    const Case cases[] = {
        {{0, 0, 0}, 16},        {{255, 255, 255}, 231}, {{95, 135, 175}, 67},  {{8, 8, 8}, 232},
        {{238, 238, 238}, 255}, {{128, 128, 128}, 244}, {{255, 255, 85}, 227}, {{170, 85, 0}, 130},
        {{0, 0, 170}, 19},      {{170, 170, 170}, 248}, {{85, 85, 255}, 63},   {{1, 2, 0}, 16},
        {{190, 0, 0}, 124},     {{200, 0, 0}, 160},     {{255, 0, 4}, 196},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nearest_palette_index(c.colour), c.index)
            << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
    }
}

TEST(TerminalPalette, FindsTheNearestTextColourAndItsAnsiNumber) {
    struct Case {
        Rgb colour;
        std::uint8_t text_colour;
        std::uint8_t ansi;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 0},        {{0, 0, 170}, 1, 4},       {{170, 85, 0}, 6, 3},
        {{170, 170, 170}, 7, 7},  {{85, 85, 85}, 8, 8},      {{255, 85, 85}, 12, 9},
        {{255, 255, 85}, 14, 11}, {{255, 255, 255}, 15, 15}, {{160, 90, 10}, 6, 3},
        {{0, 0, 120}, 1, 4},      {{20, 20, 30}, 0, 0},      {{240, 240, 250}, 15, 15},
    };
    for (const Case& c : cases) {
        std::uint8_t nearest = nearest_text_colour(c.colour);
        EXPECT_EQ(nearest, c.text_colour)
            << int(c.colour.red) << "," << int(c.colour.green) << "," << int(c.colour.blue);
        EXPECT_EQ(ansi_number(nearest), c.ansi) << int(nearest);
    }
}

// A renderer drawing into a pipe, and the frames read back.
class Drawing {
public:
    explicit Drawing(ColourDepth colours) : renderer_(open_pipe(), colours) {}
    ~Drawing() {
        ::close(ends_[0]);
        ::close(ends_[1]);
    }

    std::string frame(const TextScreen& screen) {
        renderer_.draw(screen);
        std::string output;
        char buffer[4096];
        ssize_t count;
        while ((count = ::read(ends_[0], buffer, sizeof buffer)) > 0) {
            output.append(buffer, static_cast<std::size_t>(count));
        }
        return output;
    }

private:
    int open_pipe() {
        EXPECT_EQ(::pipe2(ends_, O_NONBLOCK), 0);
        return ends_[1];
    }

    int ends_[2] = {-1, -1};
    TerminalRenderer renderer_;
};

// A yellow "A" on brown at the top left, blinking, before the blank screen
// of light grey on black.
TextScreen sample_screen() {
    TextScreen screen;
    screen.put('A', 0xEE);
    return screen;
}

TEST(TerminalRenderer, DrawsACellAtEachColourDepth) {
    struct Case {
        ColourDepth colours;
        std::string cell_and_next;
    };
    const Case cases[] = {
        {ColourDepth::true_colour,
         "\x1b[0;38;2;255;255;85;48;2;170;85;0;5mA\x1b[0;38;2;170;170;170;48;2;0;0;0m "},
        {ColourDepth::palette256, "\x1b[0;38;5;227;48;5;130;5mA\x1b[0;38;5;248;48;5;16m "},
        {ColourDepth::sixteen, "\x1b[0;93;43;5mA\x1b[0;37;40m "},
        // Without colours the terminal's own; blink is not a colour.
        {ColourDepth::none, "\x1b[0;5mA\x1b[0m "},
    };
    for (const Case& c : cases) {
        Drawing drawing(c.colours);
        const std::string start = "\x1b[1;1H" + c.cell_and_next;
        std::string frame = drawing.frame(sample_screen());
        EXPECT_EQ(frame.rfind(start, 0), 0u) << frame.substr(0, 80);
        // Every other cell is the blank that follows, in the same colours.
        EXPECT_EQ(frame.find("\x1b[0", start.size()), std::string::npos);
    }
}

// A colour-table entry changed a little: a terminal of true colour is told,
// one of 256 colours would show the same index, so nothing is drawn again.
TEST(TerminalRenderer, DrawsAgainOnlyWhatTheTerminalWouldShowDifferently) {
    struct Case {
        ColourDepth colours;
        bool drawn_again;
    };
    for (const Case& c :
         {Case{ColourDepth::true_colour, true}, Case{ColourDepth::palette256, false},
          Case{ColourDepth::sixteen, false}}) {
        TextScreen screen = sample_screen();
        Drawing drawing(c.colours);
        drawing.frame(screen);
        screen.set_colour(TextScreen::entry_of(colour::kBrown), ColourEntry{43, 21, 1});
        std::string again = drawing.frame(screen);
        EXPECT_EQ(again.find('A') != std::string::npos, c.drawn_again) << again;
    }
}

}  // namespace
}  // namespace suite
