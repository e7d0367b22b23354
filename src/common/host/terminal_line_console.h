// The host's line console (see line_console.h): on a terminal, the colours
// as SGR sequences of the 16 colours and words with their control bytes
// made visible; anywhere else plain UTF-8 lines with LF ends, without escape
// sequences, clearing the screen writing nothing and words keeping every
// byte. (The program that takes the whole screen over draws on
// TerminalFullScreen, src/screen/host/full_screen.cpp.)
//
// A terminal without colours (NO_COLOR, see terminal_abilities.h) gets the
// same texts in its default colours: only blink and clearing are sent. A
// dumb terminal gets no escape sequence at all, as plain output does, but
// its words are still shown with their control bytes made visible.
#pragma once

#include <cstddef>

#include "line_console.h"
#include "terminal_abilities.h"

namespace suite {

// The drawing of a line console on an output of `abilities`, by the table
// above.
LineDrawing line_drawing_for(const TerminalAbilities& abilities);

// A file descriptor as a line console's output.
class DescriptorOutput final : public LineOutput {
public:
    explicit DescriptorOutput(int descriptor) : descriptor_(descriptor) {}
    bool write(const char* bytes, std::size_t length) override;

private:
    int descriptor_;
};

}  // namespace suite
