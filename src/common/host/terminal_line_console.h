// The host's line console: texts written line after line on a terminal, or
// plain lines when output goes elsewhere. (The program that takes the whole
// screen over draws on TerminalFullScreen, host/full_screen.cpp.)
//
// On a terminal the attribute becomes ANSI SGR sequences of the 16 colours.
// The starting colour is the terminal's own default colours: a foreground or
// background equal to the starting one is drawn in the terminal's default,
// and setting the starting colour again resets it. Texts in code page 852 are
// shown as UTF-8. Words (file names) are shown with their control bytes made
// visible (see shown_word.h). Anywhere else the same texts come out as plain
// UTF-8 lines with LF ends, without escape sequences, and clearing the screen
// writes nothing; words keep every byte.
//
// A terminal without colours (NO_COLOR, see terminal_abilities.h) gets the
// same texts in its default colours: only blink and clearing are sent. A
// dumb terminal gets no escape sequence at all, as plain output does, but
// its words are still shown with their control bytes made visible.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console.h"
#include "terminal_abilities.h"

namespace suite {

class TerminalLineConsole final : public Console {
public:
    // The colour the console takes as the terminal's default.
    static constexpr std::uint8_t kDefaultAttribute = colour::kLightGrey;

    TerminalLineConsole(int descriptor, const TerminalAbilities& abilities);
    ~TerminalLineConsole();

private:
    void put_attribute() override;
    void put_text(const char* cp852, std::size_t length) override;
    void put_word(const char* word, std::size_t length) override;
    void put_line_end() override;
    void put_clear() override;
    void put_flush() override;
    void put_release() override;

    void apply_attribute();
    void emit(const char* bytes, std::size_t length);
    void emit(const char* text);

    void apply_blink();

    int descriptor_;
    TerminalAbilities abilities_;
    bool pending_ = false;   // the attribute changed since the last sequence
    bool coloured_ = false;  // an SGR other than the default is in force
    bool gone_ = false;      // the output has closed: nothing more is written
    std::size_t length_ = 0;
    char buffer_[4096];
};

}  // namespace suite
