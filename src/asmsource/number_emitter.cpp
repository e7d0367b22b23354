#include "number_emitter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>

#include "platform_config.h"

namespace asmsource {

namespace {

// Every byte value as an item of a DB line, a comma and its digits, in the
// low four bytes of a word: an item is one load, one fixed-size copy and an
// add of its length. On the host the length rides in the word's top byte,
// so that the load brings it too; DOS keeps its table at four bytes a value
// and works the length out. The first item of a line has a blank in place
// of the comma.
struct ItemTable {
    using Word = std::conditional_t<suite::kTargetIsDos, std::uint32_t, std::uint64_t>;
    static constexpr bool kLengthInWord = sizeof(Word) == 8;
    static constexpr unsigned kLengthShift = 56;

    std::array<Word, 256> items{};

    // A comma and one, two or three digits.
    static constexpr unsigned item_length(unsigned value) {
        return 2u + (value >= 10) + (value >= 100);
    }

    constexpr ItemTable() {
        for (unsigned value = 0; value < 256; ++value) {
            Word item = ',';
            unsigned length = 1;
            const auto add_digit = [&](unsigned digit) {
                item |= static_cast<Word>('0' + digit) << (8 * length++);
            };
            if (value >= 100) {
                add_digit(value / 100);
            }
            if (value >= 10) {
                add_digit(value / 10 % 10);
            }
            add_digit(value % 10);
            if constexpr (kLengthInWord) {
                item |= static_cast<Word>(item_length(value)) << kLengthShift;
            }
            items[value] = item;
        }
    }

    // Writes the item of `value` at `out`: all four bytes, of which the text
    // keeps the item's own; returns where the text goes on.
    std::uint8_t* put(std::uint8_t* out, std::uint8_t value) const {
        const Word item = items[value];
        const auto text = static_cast<std::uint32_t>(item);
        std::memcpy(out, &text, sizeof text);
        if constexpr (kLengthInWord) {
            return out + (item >> kLengthShift);
        } else {
            return out + item_length(value);
        }
    }
};

constexpr ItemTable kItems;

// The next `count` items of the line that holds `items` already, each the
// number of the next byte with its comma. A new line begins with the line's
// start (8 bytes, of which the text keeps `start_length`), and its first
// item has a blank for its comma.
std::uint8_t* put_items(std::uint8_t* out, const std::uint8_t* values, std::size_t count,
                        std::size_t items, const std::uint8_t (&start)[8],
                        std::size_t start_length) {
    std::uint8_t* const first_of_new_line = out + start_length;
    if (items == 0) {
        std::memcpy(out, start, sizeof start);
        out += start_length;
    }
    for (std::size_t i = 0; i < count; ++i) {
        out = kItems.put(out, values[i]);
    }
    if (items == 0) {
        *first_of_new_line = ' ';
    }
    return out;
}

}  // namespace

NumberEmitter::NumberEmitter(const char* directive) : line_start_{'\r', '\n'} {
    std::size_t length = 2;
    for (const char* at = directive; at[0] != 0 && at[1] != 0 && length < sizeof line_start_;
         ++at) {
        line_start_[length++] = static_cast<std::uint8_t>(*at);
    }
    line_start_length_ = length;
}

Emitted NumberEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                            std::size_t room) {
    std::size_t taken = room / kMostTextPerByte;
    if (taken > count) {
        taken = count;
    }
    // Kept in a local: the compiler cannot tell that the text written
    // through `out` never changes the emitter itself.
    std::size_t items = items_;
    std::uint8_t* out = text;
    // A line's items at a time, up to the end of the line or of the bytes.
    // Most calls are of a whole new line: the same call with its numbers
    // spelled out, so that the compiler writes that one out in full.
    for (std::size_t i = 0; i < taken;) {
        const std::size_t count = std::min(taken - i, kItemsPerLine - items);
        out = count == kItemsPerLine
                  ? put_items(out, input + i, kItemsPerLine, 0, line_start_, line_start_length_)
                  : put_items(out, input + i, count, items, line_start_, line_start_length_);
        i += count;
        items = (items + count) % kItemsPerLine;
    }
    items_ = items;
    return Emitted{taken, static_cast<std::size_t>(out - text)};
}

std::size_t NumberEmitter::finish(std::uint8_t* text) const {
    text[0] = '\r';
    text[1] = '\n';
    return 2;
}

}  // namespace asmsource
