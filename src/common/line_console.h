// The line console of Linux and Windows: texts written line after line, in
// colour where the output shows colours, on a terminal, a Windows console or
// plain output (a file, a pipe). The DOS programs write into text memory
// instead (dos/text_console.cpp).
//
// The console keeps the texts in a buffer and hands them to a LineOutput,
// which only writes bytes (and, for a Windows console without VT
// processing, sets its colours and clears its window with its own calls).
// What it sends is chosen once, by the LineDrawing its backend gives:
//
//     drawing           colours                  clearing         words
//     plain             none                     nothing          every byte
//     VT colours        SGR of the 16 colours    ESC [H ESC [2J   control bytes shown
//     VT blink only     SGR 5 and SGR 0          ESC [H ESC [2J   control bytes shown
//     own calls         LineOutput::set_colours  LineOutput::clear control bytes shown
//
// The starting colour (light grey on black) stands for the output's own
// colours: a foreground or background equal to the starting one is sent as
// the output's default (SGR 0), and release() resets what is in force.
// Colours are sent lazily, just before the next character, so a run of
// changes costs one sequence. Texts are code page 852 bytes, written as
// UTF-8; words are written as they are (see shown_word.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "console.h"

namespace suite {

// The ANSI colour number (0 to 15) of PC text colour 0 to 15: ANSI has red
// and blue swapped; 8 to 15 are the bright ones.
std::uint8_t ansi_number(std::uint8_t pc_colour);

// The longest sequence vt_colours() writes.
inline constexpr std::size_t kVtColoursMost = 16;
// Writes into `out` the SGR sequence that sets PC attribute `attribute`, the
// parts equal to `starting` in the output's own colours (SGR 0), bright
// foregrounds as 90-97, blink as SGR 5; returns its length.
std::size_t vt_colours(std::uint8_t attribute, std::uint8_t starting, char* out);

struct LineDrawing {
    enum class Colours { none, vt, vt_blink_only, own_calls };
    enum class Clearing { none, vt, own_calls };
    Colours colours = Colours::none;
    Clearing clearing = Clearing::none;
    bool shows_words = false;  // control bytes of words in caret notation
    const char* line_end = "\n";
};

// Where a line console's bytes go.
class LineOutput {
public:
    // Writes every byte; false when the output has gone (a closed pipe): the
    // console then drops its texts and the program goes on.
    virtual bool write(const char* bytes, std::size_t length) = 0;
    // The output's own colours and clearing, for Colours::own_calls and
    // Clearing::own_calls; the console has written out its texts first.
    virtual void set_colours(std::uint8_t /*attribute*/) {}
    virtual void clear() {}
    // Puts back what the output changed when it was taken; the console has
    // written out its texts and reset its colours first.
    virtual void release() {}

protected:
    ~LineOutput() = default;
};

class LineConsole final : public Console {
public:
    // The colour the console takes for the output's own.
    static constexpr std::uint8_t kDefaultAttribute = colour::kLightGrey;

    LineConsole(LineOutput& output, const LineDrawing& drawing);
    ~LineConsole() { put_release(); }
    LineConsole(const LineConsole&) = delete;
    LineConsole& operator=(const LineConsole&) = delete;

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

    LineOutput& output_;
    LineDrawing drawing_;
    bool pending_ = false;   // the attribute changed since it was last sent
    bool coloured_ = false;  // colours (or blink) other than the output's own are in force
    bool gone_ = false;      // the output has closed: nothing more is written
    std::size_t length_ = 0;
    char buffer_[4096];
};

}  // namespace suite
