#include "dialect_emitters.h"

#include <bit>
#include <cstring>

#include "platform_config.h"
#include "stop_bytes.h"

namespace asmsource {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kEndText[] = {'e', 'o', 'l'};
constexpr std::size_t kNoLimit = ~std::size_t{0};
constexpr ItemTexts::Word kBlankWord = ~ItemTexts::Word{0} / 0xFF * ' ';
constexpr unsigned kAllChecks = ItemTexts::kCheckCharacters | ItemTexts::kCheckStatement;
constexpr ItemTexts::Place kPlaces[] = {ItemTexts::after_number, ItemTexts::in_string};

std::size_t length_of(const char* text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

std::size_t least(std::size_t a, std::size_t b) { return a < b ? a : b; }

std::size_t limit_of(std::size_t limit) { return limit == 0 ? kNoLimit : limit; }

using LineEndBytes = suite::StopBytes<kCr, kLf>;

// The number of bytes before the first CR or LF among `size`; found 16 at
// a time where the target has vector steps.
std::size_t line_bytes(const std::uint8_t* bytes, std::size_t size) {
    std::size_t length = 0;
    if constexpr (LineEndBytes::kFastMarks) {
        for (; size - length >= 16; length += 16) {
            if (const std::uint64_t marks = LineEndBytes::marks_of<16>(bytes + length)) {
                return length + static_cast<std::size_t>(std::countr_zero(marks));
            }
        }
    }
    while (length < size && !LineEndBytes::is_stop(bytes[length])) {
        ++length;
    }
    return length;
}

struct Blanks {
    std::uint8_t bytes[DialectLineEmitter::kLineWidth];
    constexpr Blanks() : bytes() {
        for (std::uint8_t& byte : bytes) {
            byte = kBlank;
        }
    }
};
constexpr Blanks kBlanks;

}  // namespace

// Each item's text for both places: after a number a comma comes first,
// then a string opens (its prefix and quote) for a raw byte; inside a
// string a raw byte is itself, and a number closes the string first.
ItemTexts::ItemTexts(const Dialect& dialect)
    : items(),
      place_after(),
      line_start(),
      line_start_length(least(length_of(dialect.directive) - 1, sizeof line_start)),
      quote(dialect.quote),
      other_not_raw(),
      words_can_be_raw(),
      most_characters(limit_of(dialect.most_characters)),
      most_bytes(limit_of(dialect.most_bytes)),
      most_in_string(limit_of(dialect.most_in_string)) {
    std::memcpy(line_start, dialect.directive, line_start_length);
    const char* also = dialect.also_not_raw;
    other_not_raw = also[0] == 0 ? dialect.quote : static_cast<std::uint8_t>(also[0]);
    words_can_be_raw = also[0] == 0 || also[1] == 0;
    for (unsigned value = 0; value < 256; ++value) {
        const auto byte = static_cast<std::uint8_t>(value);
        const bool raw = stands_raw(dialect, byte);
        for (const Place place : kPlaces) {
            Item& item = items[place][value];
            const auto add = [&item](std::uint8_t character) {
                if (item.length < sizeof item.text) {
                    item.text[item.length++] = character;
                }
            };
            item.raw = raw ? 1 : 0;
            place_after[value] = raw ? in_string : after_number;
            if (raw) {
                if (place == after_number) {
                    add(',');
                    for (const char* prefix = dialect.string_prefix; *prefix != 0; ++prefix) {
                        add(static_cast<std::uint8_t>(*prefix));
                    }
                    add(dialect.quote);
                }
                add(byte);
                continue;
            }
            if (place == in_string) {
                add(dialect.quote);
            }
            add(',');
            if (value >= 100) {
                add(static_cast<std::uint8_t>('0' + value / 100));
            }
            if (value >= 10) {
                add(static_cast<std::uint8_t>('0' + value / 10 % 10));
            }
            add(static_cast<std::uint8_t>('0' + value % 10));
        }
    }
}

// The longest item, and the closing quote that a string it opens still
// needs, at every place of the line.
unsigned ItemTexts::checks_for(std::size_t count) const {
    std::size_t longest = 0;
    for (const auto& place : items) {
        for (const Item& item : place) {
            const std::size_t length = std::size_t{item.length} + item.raw;
            longest = length > longest ? length : longest;
        }
    }
    const bool characters_fit = most_characters == kNoLimit ||
                                (count <= (most_characters - line_start_length - 1) / longest &&
                                 line_start_length + 1 + count * longest <= most_characters);
    if (characters_fit && count <= most_bytes && count <= most_in_string) {
        return 0;
    }
    return (most_characters != kNoLimit ? kCheckCharacters : 0) |
           (most_bytes != kNoLimit || most_in_string != kNoLimit ? kCheckStatement : 0);
}

// Whether the item still fits the line: its text, and the closing quote
// that a string it leaves open still needs.
inline bool ItemLine::fits(const Item& item) const {
    const bool string_goes_on = item.raw != 0 && place_ == ItemTexts::in_string;
    return characters_ + item.length + item.raw <= texts_->most_characters &&
           bytes_ < texts_->most_bytes &&
           (!string_goes_on || in_string_now_ < texts_->most_in_string);
}

template <unsigned kChecks>
inline std::uint8_t* ItemLine::put_item(std::uint8_t* out, const Item& item, std::uint8_t byte) {
    std::memcpy(out, &item, sizeof item);
    if (kChecks != 0) {
        in_string_now_ = item.raw == 0                    ? 0
                         : place_ == ItemTexts::in_string ? in_string_now_ + 1
                                                          : 1;
        characters_ += item.length;
        ++bytes_;
    }
    place_ = texts_->place_after[byte];
    return out + item.length;
}

// A new line: the directive but its last blank, which the first item's
// comma becomes.
template <unsigned kChecks>
std::uint8_t* ItemLine::start_with(std::uint8_t* out, std::uint8_t byte) {
    std::memcpy(out, texts_->line_start, sizeof texts_->line_start);
    out += texts_->line_start_length;
    open_ = true;
    place_ = ItemTexts::after_number;
    characters_ = texts_->line_start_length;
    bytes_ = 0;
    std::uint8_t* const first = out;
    out = put_item<kChecks>(out, texts_->items[ItemTexts::after_number][byte], byte);
    *first = kBlank;
    return out;
}

template <unsigned kChecks>
inline std::uint8_t* ItemLine::put(std::uint8_t* out, std::uint8_t byte) {
    const Item& item = texts_->items[place_][byte];
    if (!open_ || (kChecks != 0 && !fits(item))) {
        return start_with<kChecks>(end(out), byte);
    }
    return put_item<kChecks>(out, item, byte);
}

template <unsigned kChecks, bool kText>
std::uint8_t* ItemLine::put_run(std::uint8_t* out, const std::uint8_t* bytes, std::size_t count) {
    if (count == 0) {
        return out;
    }
    // The first item may start the line (or, checked, a new one).
    out = put<kChecks>(out, bytes[0]);
    constexpr bool kCharacters = (kChecks & ItemTexts::kCheckCharacters) != 0;
    constexpr bool kStatement = (kChecks & ItemTexts::kCheckStatement) != 0;
    constexpr std::size_t kWordSize = sizeof(ItemTexts::Word);
    const ItemTexts& texts = *texts_;
    const std::size_t most_characters = texts.most_characters;
    const std::size_t most_bytes = texts.most_bytes;
    const std::size_t most_in_string = texts.most_in_string;
    std::uint8_t place = place_;
    std::size_t characters = characters_;
    std::size_t items = bytes_;
    // The open string's length is counted as the items since the one that
    // opened it, so that no step waits on a product of the step before.
    std::size_t string_first = items - in_string_now_;
    for (std::size_t k = 1; k < count;) {
        // In a text most bytes go on an open string: a word of them at once
        // where all of them stand raw and stay within the limits.
        if constexpr (kText && !suite::kTargetIsDos) {
            // On the host sixteen at a time, as long as they go.
            constexpr std::size_t kStep = sizeof(ItemTexts::Bytes);
            while (place == ItemTexts::in_string && count - k >= kStep &&
                   (!kCharacters || characters + kStep + 1 <= most_characters) &&
                   (!kStatement || (items + kStep <= most_bytes &&
                                    items - string_first + kStep <= most_in_string))) {
                ItemTexts::Bytes step;
                std::memcpy(&step, bytes + k, kStep);
                if (!texts.all_raw(step)) {
                    break;
                }
                std::memcpy(out, &step, kStep);
                out += kStep;
                k += kStep;
                characters += kStep;
                items += kStep;
            }
        }
        if constexpr (kText) {
            // A word of bytes, or the run's last few bytes moved to the low
            // end of the word that ends the run, blanks above them.
            const std::size_t left = count - k;
            if (place == ItemTexts::in_string && count >= kWordSize) {
                const std::size_t taken = left < kWordSize ? left : kWordSize;
                ItemTexts::Word word;
                std::memcpy(&word, bytes + (left < kWordSize ? count - kWordSize : k), kWordSize);
                if (taken < kWordSize) {
                    const unsigned moved = 8 * static_cast<unsigned>(kWordSize - taken);
                    word = (word >> moved) | (kBlankWord << (8 * kWordSize - moved));
                }
                const bool fit = (!kCharacters || characters + taken + 1 <= most_characters) &&
                                 (!kStatement || (items + taken <= most_bytes &&
                                                  items - string_first + taken <= most_in_string));
                if (fit && texts.all_raw(word)) {
                    std::memcpy(out, &word, kWordSize);
                    out += taken;
                    k += taken;
                    characters += taken;
                    items += taken;
                    continue;
                }
            }
        }
        const std::uint8_t byte = bytes[k++];
        const Item& item = texts.items[place][byte];
        // Worked out without branches: which of a number and a raw byte
        // comes is the input's to say.
        const bool string_goes_on = (item.raw & place) != 0;
        const bool past_a_limit =
            (kCharacters && characters + item.length + item.raw > most_characters) |
            (kStatement && items >= most_bytes) |
            (kStatement && string_goes_on & (items - string_first >= most_in_string));
        if (past_a_limit) {
            // Past a limit: the line ends and the item starts the next.
            place_ = place;
            out = start_with<kChecks>(end(out), byte);
            place = place_;
            characters = characters_;
            items = bytes_;
            string_first = items - in_string_now_;
            continue;
        }
        std::memcpy(out, &item, sizeof item);
        out += item.length;
        // Each count only where its limit is checked.
        if constexpr (kStatement) {
            const std::size_t goes_on = std::size_t{0} - std::size_t{string_goes_on};
            string_first = (string_first & goes_on) | (items & ~goes_on);
            ++items;
        }
        if constexpr (kCharacters) {
            characters += item.length;
        }
        place = texts.place_after[byte];
    }
    place_ = place;
    if constexpr (kChecks != 0) {
        characters_ = characters;
        bytes_ = items;
        in_string_now_ = place == ItemTexts::in_string ? items - string_first : 0;
    }
    return out;
}

bool ItemLine::string_takes(std::size_t count) const {
    return open_ && place_ == ItemTexts::in_string &&
           characters_ + count + 1 <= texts_->most_characters &&
           bytes_ + count <= texts_->most_bytes && in_string_now_ + count <= texts_->most_in_string;
}

// How many of `count` blanks go on in the open string before a limit: each
// takes a character, a byte and a place in the string, and the closing
// quote still needs its character.
std::size_t ItemLine::blanks_that_fit(std::size_t count) const {
    const auto room = [](std::size_t most, std::size_t used) {
        return most > used ? most - used : 0;
    };
    const std::size_t limits[] = {
        count,
        room(texts_->most_characters, characters_ + 1),
        room(texts_->most_bytes, bytes_),
        room(texts_->most_in_string, in_string_now_),
    };
    std::size_t fit = count;
    for (std::size_t limit : limits) {
        fit = limit < fit ? limit : fit;
    }
    return fit;
}

template <unsigned kChecks>
std::uint8_t* ItemLine::put_blanks(std::uint8_t* out, std::size_t count) {
    if (kChecks != 0) {
        // Inside a string as many at once as stay within the limits, the
        // rest one at a time, which ends the line where one is reached.
        while (count > 0) {
            if (open_ && place_ == ItemTexts::in_string) {
                const std::size_t fit = blanks_that_fit(count);
                if (fit > 0) {
                    std::memcpy(out, kBlanks.bytes, sizeof kBlanks.bytes);
                    out += fit;
                    characters_ += fit;
                    bytes_ += fit;
                    in_string_now_ += fit;
                    count -= fit;
                    continue;
                }
            }
            out = put<kChecks>(out, kBlank);
            --count;
        }
        return out;
    }
    // Inside a string the blanks are the text itself.
    if (count > 0 && (!open_ || place_ != ItemTexts::in_string)) {
        out = put<0>(out, kBlank);
        --count;
    }
    std::memcpy(out, kBlanks.bytes, sizeof kBlanks.bytes);
    return out + count;
}

std::uint8_t* ItemLine::end(std::uint8_t* out) {
    if (!open_) {
        return out;
    }
    if (place_ == ItemTexts::in_string) {
        *out++ = texts_->quote;
    }
    open_ = false;
    place_ = ItemTexts::after_number;
    *out++ = kCr;
    *out++ = kLf;
    return out;
}

// A line's items at a time, each call writing as many as its room holds
// for certain, so that the room is not looked at for every byte.
template <unsigned kChecks>
Emitted DialectItemEmitter::take_lines(const std::uint8_t* input, std::size_t count,
                                       std::uint8_t* text, std::size_t room) {
    std::size_t taken = room / kMostTextPerByte;
    if (taken > count) {
        taken = count;
    }
    // Kept in a local: the compiler cannot tell that the text written
    // through `out` never changes the line itself.
    ItemLine line = line_;
    std::size_t items = items_;
    std::uint8_t* out = text;
    for (std::size_t i = 0; i < taken;) {
        const std::size_t line_rest = items_per_line_ - items;
        const std::size_t now = taken - i < line_rest ? taken - i : line_rest;
        out = line.put_run<kChecks, false>(out, input + i, now);
        i += now;
        items += now;
        if (items == items_per_line_) {
            out = line.end(out);
            items = 0;
        }
    }
    line_ = line;
    items_ = items;
    return Emitted{taken, static_cast<std::size_t>(out - text)};
}

Emitted DialectItemEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                                 std::size_t room) {
    // DOS keeps one way, with every check, which writes the same text: its
    // program stays small, and its speed is the disk's.
    if constexpr (suite::kTargetIsDos) {
        return take_lines<kAllChecks>(input, count, text, room);
    }
    switch (checks_) {
        case 0:
            return take_lines<0>(input, count, text, room);
        case ItemTexts::kCheckCharacters:
            return take_lines<ItemTexts::kCheckCharacters>(input, count, text, room);
        case ItemTexts::kCheckStatement:
            return take_lines<ItemTexts::kCheckStatement>(input, count, text, room);
        default:
            return take_lines<kAllChecks>(input, count, text, room);
    }
}

std::size_t DialectItemEmitter::finish(std::uint8_t* text) {
    return static_cast<std::size_t>(line_.end(text) - text);
}

// The fill and "eol" are bytes of the line like its own, so they go into its
// string; then the line ends.
template <unsigned kChecks>
std::uint8_t* DialectLineEmitter::end_text_line(ItemLine& line, std::uint8_t* out) {
    // Most lines end inside their string far from a limit: one check for
    // the fill and "eol" together.
    if (kChecks != 0 && line.string_takes(kLineWidth - column_ + sizeof kEndText)) {
        return end_text_line<0>(line, out);
    }
    out = line.put_blanks<kChecks>(out, kLineWidth - column_);
    if (kChecks == 0 && line.in_string()) {
        // "eol" is the string's own text.
        std::memcpy(out, kEndText, sizeof kEndText);
        out += sizeof kEndText;
    } else {
        for (std::uint8_t byte : kEndText) {
            out = line.put<kChecks>(out, byte);
        }
    }
    stands_for_ += kLineWidth - column_ + sizeof kEndText;
    column_ = 0;
    return line.end(out);
}

// Each step is the byte that completes a line end's pair, a line end, or a
// run of the line's bytes up to the next line end, as long as the room
// holds for certain.
template <unsigned kChecks>
Emitted DialectLineEmitter::take_steps(const std::uint8_t* input, std::size_t count,
                                       std::uint8_t* text, std::size_t room) {
    // Kept in a local: the compiler cannot tell that the text written
    // through `out` never changes the line itself.
    ItemLine line = line_;
    std::size_t taken = 0;
    std::uint8_t* out = text;
    while (taken < count) {
        const auto free = static_cast<std::size_t>(text + room - out);
        if (free < kMostTextPerByte) {
            break;
        }
        const std::uint8_t byte = input[taken];
        const bool completes_pair = pair_end_ != 0 && byte == pair_end_;
        pair_end_ = 0;
        if (completes_pair) {
            ++taken;
            continue;
        }
        if (byte == kCr || byte == kLf) {
            ++taken;
            pair_end_ = byte == kCr ? kLf : kCr;
            out = end_text_line<kChecks>(line, out);
            continue;
        }
        const std::size_t room_for = (free - kMostTextPerByte) / ItemLine::kMostPerItem + 1;
        const std::size_t most = count - taken < room_for ? count - taken : room_for;
        const std::uint8_t* const run = input + taken;
        const std::size_t length = 1 + line_bytes(run + 1, most - 1);
        out = line.put_run<kChecks, true>(out, run, length);
        taken += length;
        stands_for_ += length;
        column_ = length >= kLineWidth - column_ ? kLineWidth : column_ + length;
    }
    line_ = line;
    return Emitted{taken, static_cast<std::size_t>(out - text)};
}

Emitted DialectLineEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                                 std::size_t room) {
    // DOS keeps one way, with every check, which writes the same text: its
    // program stays small, and its speed is the disk's.
    if constexpr (suite::kTargetIsDos) {
        return take_steps<kAllChecks>(input, count, text, room);
    }
    switch (checks_) {
        case 0:
            return take_steps<0>(input, count, text, room);
        case ItemTexts::kCheckCharacters:
            return take_steps<ItemTexts::kCheckCharacters>(input, count, text, room);
        case ItemTexts::kCheckStatement:
            return take_steps<ItemTexts::kCheckStatement>(input, count, text, room);
        default:
            return take_steps<kAllChecks>(input, count, text, room);
    }
}

// The text's last line, also when it is empty (an empty text is one line).
std::size_t DialectLineEmitter::finish(std::uint8_t* text) {
    // The checks of all the limits, as the last line ends once.
    std::uint8_t* const out = checks_ == 0 && !suite::kTargetIsDos
                                  ? end_text_line<0>(line_, text)
                                  : end_text_line<kAllChecks>(line_, text);
    return static_cast<std::size_t>(out - text);
}

}  // namespace asmsource
