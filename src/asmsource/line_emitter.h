// The TAS lines of SRCLINES: every line of a text as one DB line holding a
// quoted string of at least 73 characters.
//
//     input   a b CR LF c d e
//     text     DB "ab<68 blanks>eol" CR LF
//              DB "cde<67 blanks>eol"<blank><blank>
//
// A line end is the pair CR LF or LF CR; a CR or an LF that belongs to no
// such pair ends a line on its own, so texts with LF-only or CR-only line
// ends convert line by line too. The line's bytes are copied unchanged
// (nothing is escaped) and blanks fill it up to 70 characters; a longer line
// is copied whole, without fill. The last DB line ends with the final text
// and no line end.
//
// A line end is known as soon as its first byte is seen; all that is left
// over to the next byte is whether it completes the pair.
#pragma once

#include <cstddef>
#include <cstdint>

#include "emitted.h"

namespace asmsource {

class LineEmitter {
public:
    static constexpr std::size_t kLineWidth = 70;
    // The most text one input byte can produce: the opening text of the
    // first line, then a line end: the fill, the closing text, CR LF and the
    // opening text of the next line.
    static constexpr std::size_t kMostTextPerByte = 5 + kLineWidth + 4 + 2 + 5;
    // The most text finish() writes: the opening text (for an empty input),
    // the fill and the final text.
    static constexpr std::size_t kMostEndingText = 5 + kLineWidth + 6;

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    // The fill of the last line and the final text.
    std::size_t finish(std::uint8_t* text);

    // The number of bytes the lines written so far stand for: each line's
    // own, its fill and "eol".
    std::uint64_t stands_for() const { return stands_for_; }

private:
    Emitted take_steps(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                       std::size_t room);
    std::uint8_t* open_line(std::uint8_t* out);
    bool completes_pair(std::uint8_t byte);
    std::uint8_t* end_line(std::uint8_t* out, std::uint8_t line_end);
    std::uint8_t* put_fill(std::uint8_t* out);

    bool opened_ = false;
    // The line's length so far, counted up to kLineWidth only: beyond that
    // no fill is written, whatever the length.
    std::size_t column_ = 0;
    // After a CR the LF, after an LF the CR, that would complete the pair;
    // 0 when no line end has just been seen.
    std::uint8_t pair_end_ = 0;
    std::uint64_t stands_for_ = 0;
};

}  // namespace asmsource
