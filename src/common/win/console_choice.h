// How the Windows line console writes, chosen from what the console of
// standard output reports, and the colours it sends.
//
// The programs draw for a PC text screen: 16 colours, the attribute byte of
// console.h. A Windows console shows them in one of three ways:
//
//     standard output, what it took           drawing      texts
//     not a console (a file, a pipe)          plain        UTF-8 bytes
//     a console that took virtual-terminal    vt           UTF-8 bytes when it
//       processing (Windows 10 and later)                    took code page
//     a console that did not                  attributes     65001, else UTF-16
//
// Plain output gets the texts as lines with CR LF ends and no control
// sequence; clearing the screen writes nothing. A console gets colours as
// VT sequences (ANSI SGR, as on a Linux terminal) or as the console's own
// attributes (SetConsoleTextAttribute), and clearing clears its window;
// with NO_COLOR set and not empty it gets the same texts in the colours the
// console had.
//
// The starting colour is light grey on black, as on Linux, and stands for
// the colours the console had when the program started: a foreground or
// background equal to the starting one is drawn in the console's own
// (SGR 0 for VT, the found attribute's part for attributes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite::windows_console {

// What the console of standard output said when it was taken.
struct ConsoleReport {
    bool console = false;             // GetConsoleMode() succeeded on standard output
    bool took_vt = false;             // it took ENABLE_VIRTUAL_TERMINAL_PROCESSING
    bool took_utf8 = false;           // it took code page 65001 for its output
    const char* no_colour = nullptr;  // NO_COLOR, null when it is not set
};

enum class Drawing { plain, vt, attributes };

struct ConsoleOutput {
    Drawing drawing = Drawing::plain;
    bool colours = false;
    bool utf8 = true;  // texts as UTF-8 bytes; else as UTF-16 (WriteConsoleW)
    bool operator==(const ConsoleOutput&) const = default;
};

// The table above.
ConsoleOutput console_output_for(const ConsoleReport& report);

// The console attribute that shows PC attribute `attribute` on a console
// that had the attribute `found` when the program started (blink, which a
// console cannot show, is left out).
std::uint16_t console_attribute(std::uint8_t attribute, std::uint16_t found);

}  // namespace suite::windows_console
