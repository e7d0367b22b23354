// What a terminal can show, as its environment describes it.
//
// The programs draw for a PC screen of 16 text colours and a colour table of
// 18-bit colours; on the host they show as much of that as the terminal says
// it can, and the texts are the same whatever it can:
//
//     output, environment                    moves the cursor   colours
//     not a terminal                         no                 none
//     TERM=dumb                              no                 none
//     NO_COLOR set and not empty             yes                none
//     COLORTERM=truecolor or 24bit           yes                true colour
//     TERM holds "256color"                  yes                256
//     any other TERM, or none                yes                16
//
// The rows are read from the top: TERM=dumb outweighs everything, NO_COLOR
// outweighs what COLORTERM and TERM offer. A terminal that names no type is
// taken as the ANSI terminal of 16 colours that nearly every terminal is.
// Without colours the attributes that are not colours (blink) are still
// shown where the terminal moves its cursor; a dumb terminal gets no escape
// sequence at all.
#pragma once

namespace suite {

enum class ColourDepth { none, sixteen, palette256, true_colour };

struct TerminalAbilities {
    bool terminal = false;      // the output is a terminal
    bool moves_cursor = false;  // it takes escape sequences: colours, clearing, positions
    ColourDepth colours = ColourDepth::none;
    bool operator==(const TerminalAbilities&) const = default;
};

// The variables that say what the terminal is; null where one is not set.
struct TerminalEnvironment {
    const char* term = nullptr;
    const char* colour_term = nullptr;
    const char* no_colour = nullptr;
};

// What an output shows, by the table above.
TerminalAbilities abilities_of(bool is_terminal, const TerminalEnvironment& environment);

// TERM, COLORTERM and NO_COLOR of this process.
TerminalEnvironment this_environment();

}  // namespace suite
