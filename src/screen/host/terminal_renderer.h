// Draws the text screen model into a terminal, changing only what changed.
//
// The renderer remembers what the terminal shows, cell by cell: a character
// with its blink and its foreground and background as the terminal was told
// them. A frame moves the terminal's cursor only where a changed cell does
// not follow the one just drawn, sends colours only where they differ from
// the last cell drawn, and ends with the cursor where the model has it,
// shown or hidden as the model says.
//
// Colours come through the model's colour table and are sent as deep as the
// terminal takes them (terminal_abilities.h): in true colour, as the nearest
// of xterm's 256 or of the 16 text colours (terminal_palette.h), or not at
// all, every cell then in the terminal's own colours, with blink still shown.
// A colour-table entry that changes a little may so leave the terminal as it
// is: only what the terminal would show differently is drawn again.
#pragma once

#include <cstddef>
#include <cstdint>

#include "terminal_abilities.h"
#include "text_screen.h"

namespace suite {

class TerminalRenderer {
public:
    TerminalRenderer(int output, ColourDepth colours) : output_(output), colours_(colours) {}

    // The terminal shows nothing known (it has just been taken over): the
    // next frame draws every cell and sets the cursor.
    void forget_drawn();
    // Draws the cells of `screen` that differ from what the terminal shows
    // and places the cursor; the whole frame is sent before it returns.
    void draw(const TextScreen& screen);

private:
    // A colour as the terminal is told it: 0xRRGGBB in true colour, the
    // palette's index or the ANSI number otherwise, 0 without colours.
    using Shown = std::uint32_t;

    struct Drawn {
        std::uint8_t character;
        bool blink;
        Shown foreground;
        Shown background;
        bool operator==(const Drawn&) const = default;
    };

    Shown shown(ColourEntry colour) const;

    void emit(const char* bytes, std::size_t length);
    void emit(const char* text);
    void emit_number(unsigned value);
    void emit_position(unsigned column, unsigned row);
    void emit_colours(const Drawn& cell);
    void emit_red_green_blue(Shown colour);
    void send();

    const int output_;
    const ColourDepth colours_;
    Drawn drawn_[kScreenRows][kScreenColumns]{};
    bool drawn_valid_ = false;
    int cursor_shown_ = -1;  // unknown
    char out_[16384];
    std::size_t out_length_ = 0;
};

}  // namespace suite
