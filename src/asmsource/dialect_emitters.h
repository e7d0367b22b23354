// The DB emitters of the dialects (dialect.h): the same bytes as the
// default form's emitters stand for, in an assembler's own directive and
// quoting. They keep the emitters' protocol (emitted.h) and the default
// form's layout: srcquote's 74 and srcbytes' 15 input bytes a line, and
// srclines' one line of bytes per text line with its fill and "eol". Every
// line ends with CR LF, none with a comma.
#pragma once

#include <cstddef>
#include <cstdint>

#include "dialect.h"
#include "emitted.h"

namespace asmsource {

// One line of items after the dialect's directive: runs of bytes that stand
// raw inside a quoted string, and numbers, a comma between two items. An
// item that would take the line past a limit of the dialect starts a new
// line of the same directive.
class ItemLine {
public:
    explicit ItemLine(const Dialect& dialect) : dialect_(dialect) {}

    // The most text put() and put_number() write, a line's start included.
    static constexpr std::size_t kMostPerItem = 24;
    // The most text end() writes.
    static constexpr std::size_t kMostEnding = 3;

    // The byte, raw in a string where it can be, else as its number.
    std::uint8_t* put(std::uint8_t* out, std::uint8_t byte);
    std::uint8_t* put_number(std::uint8_t* out, std::uint8_t byte);
    // Ends the line (an open string is closed, then CR LF), if one is open.
    std::uint8_t* end(std::uint8_t* out);

private:
    std::uint8_t* put_item(std::uint8_t* out, std::uint8_t byte, bool raw);
    bool fits(std::uint8_t byte, bool raw) const;
    std::uint8_t* start(std::uint8_t* out);

    const Dialect& dialect_;
    bool open_ = false;              // a line has its directive
    bool in_string_ = false;         // a string is open
    std::size_t characters_ = 0;     // of the line, its directive included
    std::size_t bytes_ = 0;          // that the line's items stand for
    std::size_t in_string_now_ = 0;  // characters of the open string
};

// srcquote's and srcbytes' lines: `items_per_line` input bytes a line, as
// strings and numbers or (without strings) as numbers only.
class DialectItemEmitter {
public:
    static constexpr std::size_t kMostTextPerByte = ItemLine::kMostEnding + ItemLine::kMostPerItem;
    static constexpr std::size_t kMostEndingText = ItemLine::kMostEnding;

    DialectItemEmitter(const Dialect& dialect, std::size_t items_per_line, bool strings)
        : line_(dialect), items_per_line_(items_per_line), strings_(strings) {}

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    std::size_t finish(std::uint8_t* text);

private:
    ItemLine line_;
    std::size_t items_per_line_;
    bool strings_;
    std::size_t items_ = 0;  // input bytes on the current line
};

// srclines' lines: each text line (ended by CR LF, LF CR, or a lone CR or
// LF) as one line of its bytes, blanks up to 70 characters and "eol".
class DialectLineEmitter {
public:
    static constexpr std::size_t kLineWidth = 70;
    // A line end: the fill, "eol", the line's end; or the next line's start
    // and one byte.
    static constexpr std::size_t kMostTextPerByte =
        kLineWidth + 3 + ItemLine::kMostEnding + ItemLine::kMostPerItem;
    // The last line: its start, fill, "eol" and end.
    static constexpr std::size_t kMostEndingText = kMostTextPerByte;

    explicit DialectLineEmitter(const Dialect& dialect) : line_(dialect) {}

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    std::size_t finish(std::uint8_t* text);

    // The number of bytes the lines written so far stand for.
    std::uint64_t stands_for() const { return stands_for_; }

private:
    std::uint8_t* end_text_line(std::uint8_t* out);

    ItemLine line_;
    std::size_t column_ = 0;     // the text line's bytes so far, counted up to kLineWidth
    std::uint8_t pair_end_ = 0;  // the byte that would complete a line end's pair
    std::uint64_t stands_for_ = 0;
};

}  // namespace asmsource
