// The DB lines of SRCQUOTE: any bytes as quoted strings, with CR, LF and the
// double quote as decimal numbers.
//
// Every DB line carries 74 input bytes (the last one 1 to 74), counted in
// input bytes, not in characters written:
//
//     input   H  i  "  CR LF A  CR LF
//     text     DB "Hi",34,13,10,"A",13,10,
//
// A run of ordinary bytes is opened with a double quote and closed by one
// (followed by a comma when a number comes next on the same line). Every
// number keeps its comma, also at the end of a line. A run still open when
// the line is full is closed there and reopened on the next line. Nothing is
// escaped: every byte other than 13, 10 and 34 is copied as it is.
#pragma once

#include <cstddef>
#include <cstdint>

#include "emitted.h"

namespace asmsource {

class QuotedEmitter {
public:
    static constexpr std::size_t kItemsPerLine = 74;
    // A closing quote, CR LF, " DB " and a number with its comma.
    static constexpr std::size_t kMostTextPerByte = 10;
    // The closing quote of an open run, then CR LF.
    static constexpr std::size_t kMostEndingText = 3;

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    std::size_t finish(std::uint8_t* text) const;

private:
    // The line rest's fast path reads up to kLineMostRead input bytes and
    // writes up to kLineMostWritten bytes of text: each run is copied kRunCopy
    // bytes at a time, of which the text keeps the run's own.
    static constexpr std::size_t kRunCopy = 80;
    static constexpr std::size_t kLineMostRead = kItemsPerLine + kRunCopy;
    static constexpr std::size_t kLineMostWritten = kItemsPerLine * kMostTextPerByte + kRunCopy;

    enum class State : std::uint8_t {
        nothing_written,
        outside_run,  // after a number with its comma, or at the start of a line
        inside_run,   // a double quote opened a run and has not been closed
    };

    std::uint8_t* start_line(std::uint8_t* out);
    std::uint8_t* put_line_rest(const std::uint8_t* input, std::size_t line_rest,
                                std::uint8_t* out);
    std::uint8_t* put_number(std::uint8_t* out, std::uint8_t byte);
    std::uint8_t* open_run(std::uint8_t* out);
    void count_items(std::size_t count);

    State state_ = State::nothing_written;
    std::size_t items_ = 0;  // input bytes already on the current line
};

}  // namespace asmsource
