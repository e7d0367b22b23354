// The DB emitters of the dialects (dialect.h): the same bytes as the
// default form's emitters stand for, in an assembler's own directive and
// quoting. They keep the emitters' protocol (emitted.h) and the default
// form's layout: srcquote's 74 input bytes a line, and srclines' one line
// of bytes per text line with its fill and "eol". Every line ends with CR
// LF, none with a comma. (srcbytes' lines of numbers are the default
// form's NumberEmitter with the dialect's directive.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "dialect.h"
#include "emitted.h"
#include "platform_config.h"

namespace asmsource {

// The text of every byte value as an item of a dialect's line, prepared
// once, for the two places an item can stand: after a number (or first on
// its line, its comma then a blank) and inside an open string.
struct ItemTexts {
    // An item's text, its length and whether it leaves a string open. The
    // whole entry is copied; the text keeps `length` bytes of it.
    struct Item {
        std::uint8_t text[6];
        std::uint8_t length;
        std::uint8_t raw;
    };
    static_assert(sizeof(Item) == 8);
    enum Place : std::uint8_t { after_number = 0, in_string = 1 };

    explicit ItemTexts(const Dialect& dialect);

    // Sixteen bytes, which the host compares at once: true when all of them
    // stand raw.
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    bool all_raw(const Bytes& bytes) const {
        const auto not_raw =
            (bytes < ' ') | (bytes > '~') | (bytes == quote) | (bytes == other_not_raw);
        std::uint64_t halves[2];
        static_assert(sizeof not_raw == sizeof halves);
        std::memcpy(halves, &not_raw, sizeof halves);
        return words_can_be_raw && (halves[0] | halves[1]) == 0;
    }
    // A word of bytes, as the target reads it best.
    using Word = std::conditional_t<suite::kTargetIsDos, std::uint32_t, std::uint64_t>;
    // True when every byte of `word` stands raw: printable, and neither the
    // quote nor the dialect's other byte that is not raw. Each test finds
    // whether any byte is one, all bytes at once.
    bool all_raw(Word word) const {
        constexpr Word kOnes = ~Word{0} / 0xFF;
        constexpr Word kHighs = kOnes * 0x80;
        const auto any_zero = [](Word bytes) { return (bytes - kOnes) & ~bytes & kHighs; };
        const Word below_blank = (word - kOnes * ' ') & ~word & kHighs;
        const Word above_tilde = ((word + kOnes) | word) & kHighs;
        return words_can_be_raw && (below_blank | above_tilde | any_zero(word ^ (kOnes * quote)) |
                                    any_zero(word ^ (kOnes * other_not_raw))) == 0;
    }

    // The checks a line of up to `items` items needs: none when it stays
    // within every limit of the dialect whatever its bytes, else those of
    // the limits the dialect has.
    static constexpr unsigned kCheckCharacters = 1;  // the line's length
    static constexpr unsigned kCheckStatement = 2;   // its bytes and a string's length
    unsigned checks_for(std::size_t items) const;

    Item items[2][256];
    // Each byte's own place for the item after it: whether it stands raw.
    // Looked up apart from the item, so that the place of an item does not
    // wait for the item before it to be loaded.
    std::uint8_t place_after[256];
    std::uint8_t line_start[8];  // the directive without its last blank
    std::size_t line_start_length;
    std::uint8_t quote;
    std::uint8_t other_not_raw;  // the one of also_not_raw, else the quote again
    bool words_can_be_raw;       // false for more than one of them
    // The dialect's limits, with none as the largest value.
    std::size_t most_characters;
    std::size_t most_bytes;
    std::size_t most_in_string;
};

// One line of items after the dialect's directive: runs of bytes that stand
// raw inside a quoted string, and numbers, a comma between two items. An
// item is one look-up, one copy of a fixed size and an add of its length.
// A put with checks (ItemTexts::checks_for(), asked once) first ends the
// line when the item would take it past a limit of the dialect, and a new
// line of the same directive goes on; a line that cannot reach a limit is
// written with no check at all.
class ItemLine {
public:
    explicit ItemLine(const ItemTexts& texts) : texts_(&texts) {}

    // The most text put() writes, a line's end and start included, with
    // the bytes of its fixed-size copy beyond the item's own.
    static constexpr std::size_t kMostPerItem = 24;
    // The most text end() writes.
    static constexpr std::size_t kMostEnding = 3;

    // The byte, raw in a string where it can be, else as its number.
    template <unsigned kChecks>
    std::uint8_t* put(std::uint8_t* out, std::uint8_t byte);
    // The `count` bytes, as that many put()s write them, in one loop that
    // keeps the line's state in registers. kText: most of the bytes stand
    // raw (a text), so while a string is open they are looked at many at a
    // time.
    template <unsigned kChecks, bool kText>
    std::uint8_t* put_run(std::uint8_t* out, const std::uint8_t* bytes, std::size_t count);
    // `count` blanks (up to 70), as that many put()s write them; the room
    // for 70 more is written.
    template <unsigned kChecks>
    std::uint8_t* put_blanks(std::uint8_t* out, std::size_t count);
    bool in_string() const { return open_ && place_ == ItemTexts::in_string; }
    // True when `count` more bytes that stand raw go on in the open string
    // within every limit: they need no check.
    bool string_takes(std::size_t count) const;
    // Ends the line (an open string is closed, then CR LF), if one is open.
    std::uint8_t* end(std::uint8_t* out);

    void refer_to(const ItemTexts& texts) { texts_ = &texts; }

private:
    using Item = ItemTexts::Item;

    bool fits(const Item& item) const;
    std::size_t blanks_that_fit(std::size_t count) const;
    template <unsigned kChecks>
    std::uint8_t* put_item(std::uint8_t* out, const Item& item, std::uint8_t byte);
    template <unsigned kChecks>
    std::uint8_t* start_with(std::uint8_t* out, std::uint8_t byte);

    const ItemTexts* texts_;
    bool open_ = false;  // a line has its directive
    std::uint8_t place_ = ItemTexts::after_number;
    // Counted only for the limits that are checked: the others' counts
    // are left as they are, and never reach their largest value.
    std::size_t characters_ = 0;     // of the line, its directive included
    std::size_t bytes_ = 0;          // that the line's items stand for
    std::size_t in_string_now_ = 0;  // characters of the open string
};

// srcquote's lines: `items_per_line` input bytes a line, as strings and
// numbers.
class DialectItemEmitter {
public:
    static constexpr std::size_t kMostTextPerByte = ItemLine::kMostEnding + ItemLine::kMostPerItem;
    static constexpr std::size_t kMostEndingText = ItemLine::kMostEnding;

    DialectItemEmitter(const Dialect& dialect, std::size_t items_per_line)
        : texts_(dialect),
          line_(texts_),
          items_per_line_(items_per_line),
          checks_(texts_.checks_for(items_per_line)) {}
    // The line refers to the emitter's own texts.
    DialectItemEmitter(const DialectItemEmitter& other)
        : texts_(other.texts_),
          line_(other.line_),
          items_per_line_(other.items_per_line_),
          checks_(other.checks_),
          items_(other.items_) {
        line_.refer_to(texts_);
    }
    DialectItemEmitter& operator=(const DialectItemEmitter&) = delete;

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    std::size_t finish(std::uint8_t* text);

private:
    template <unsigned kChecks>
    Emitted take_lines(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                       std::size_t room);

    ItemTexts texts_;
    ItemLine line_;
    std::size_t items_per_line_;
    unsigned checks_;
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
        kLineWidth + 3 + ItemLine::kMostEnding + 2 * ItemLine::kMostPerItem;
    // The last line: its start, fill, "eol" and end.
    static constexpr std::size_t kMostEndingText = kMostTextPerByte;

    // A text line can be of any length: only a dialect with no limits at
    // all needs no fit check.
    explicit DialectLineEmitter(const Dialect& dialect)
        : texts_(dialect), line_(texts_), checks_(texts_.checks_for(~std::size_t{0})) {}
    // The line refers to the emitter's own texts.
    DialectLineEmitter(const DialectLineEmitter& other)
        : texts_(other.texts_),
          line_(other.line_),
          checks_(other.checks_),
          column_(other.column_),
          pair_end_(other.pair_end_),
          stands_for_(other.stands_for_) {
        line_.refer_to(texts_);
    }
    DialectLineEmitter& operator=(const DialectLineEmitter&) = delete;

    Emitted take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                 std::size_t room);
    std::size_t finish(std::uint8_t* text);

    // The number of bytes the lines written so far stand for.
    std::uint64_t stands_for() const { return stands_for_; }

private:
    template <unsigned kChecks>
    Emitted take_steps(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                       std::size_t room);
    template <unsigned kChecks>
    std::uint8_t* end_text_line(ItemLine& line, std::uint8_t* out);

    ItemTexts texts_;
    ItemLine line_;
    unsigned checks_;
    std::size_t column_ = 0;     // the text line's bytes so far, counted up to kLineWidth
    std::uint8_t pair_end_ = 0;  // the byte that would complete a line end's pair
    std::uint64_t stands_for_ = 0;
};

}  // namespace asmsource
