// Draws the text screen model into a terminal, changing only what changed.
//
// The renderer remembers what the terminal shows, cell by cell: a character
// with its blink and its foreground and background in true colour (through
// the model's colour table). A frame moves the terminal's cursor only where
// a changed cell does not follow the one just drawn, sends colours only
// where they differ from the last cell drawn, and ends with the cursor where
// the model has it, shown or hidden as the model says.
#pragma once

#include <cstddef>

#include "text_screen.h"

namespace suite {

class TerminalRenderer {
public:
    explicit TerminalRenderer(int output) : output_(output) {}

    // The terminal shows nothing known (it has just been taken over): the
    // next frame draws every cell and sets the cursor.
    void forget_drawn();
    // Draws the cells of `screen` that differ from what the terminal shows
    // and places the cursor; the whole frame is sent before it returns.
    void draw(const TextScreen& screen);

private:
    struct Drawn {
        std::uint8_t character;
        bool blink;
        ColourEntry foreground;
        ColourEntry background;
        bool operator==(const Drawn&) const = default;
    };

    void emit(const char* bytes, std::size_t length);
    void emit(const char* text);
    void emit_number(unsigned value);
    void emit_position(unsigned column, unsigned row);
    void emit_colours(const Drawn& cell);
    void send();

    const int output_;
    Drawn drawn_[kScreenRows][kScreenColumns]{};
    bool drawn_valid_ = false;
    int cursor_shown_ = -1;  // unknown
    char out_[16384];
    std::size_t out_length_ = 0;
};

}  // namespace suite
