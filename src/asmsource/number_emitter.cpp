#include "number_emitter.h"

#include <array>
#include <cstring>

namespace asmsource {

namespace {

// Every byte value as an item of a DB line, a comma and its digits, in a
// four-byte cell, with the item's length apart: an item is one fixed-size
// copy and an add. The first item of a line has a blank in place of the
// comma.
struct ItemTable {
    std::array<std::array<std::uint8_t, 4>, 256> cells{};
    std::array<std::uint8_t, 256> lengths{};

    constexpr ItemTable() {
        for (unsigned value = 0; value < 256; ++value) {
            std::array<std::uint8_t, 4>& cell = cells[value];
            unsigned length = 0;
            cell[length++] = ',';
            if (value >= 100) {
                cell[length++] = static_cast<std::uint8_t>('0' + value / 100);
            }
            if (value >= 10) {
                cell[length++] = static_cast<std::uint8_t>('0' + value / 10 % 10);
            }
            cell[length++] = static_cast<std::uint8_t>('0' + value % 10);
            lengths[value] = static_cast<std::uint8_t>(length);
        }
    }
};

constexpr ItemTable kItems;

// CR LF, a blank and "DB"; the blank after "DB" takes the first item's comma.
constexpr std::uint8_t kLineStart[] = {'\r', '\n', ' ', 'D', 'B'};

// One item: the next byte's number with its comma. At the start of a line
// the line's start comes first, and the item has a blank for its comma. The
// cell is copied whole and the text goes on after the item's own length.
std::uint8_t* put_item(std::uint8_t* out, std::uint8_t value, std::size_t& items) {
    std::uint8_t* item = out;
    if (items == 0) {
        std::memcpy(out, kLineStart, sizeof kLineStart);
        item = out + sizeof kLineStart;
    }
    std::memcpy(item, kItems.cells[value].data(), 4);
    if (items == 0) {
        *item = ' ';
    }
    if (++items == NumberEmitter::kItemsPerLine) {
        items = 0;
    }
    return item + kItems.lengths[value];
}

// A whole line: the same as kItemsPerLine items from the start of a line,
// with the line's start and the first item's blank taken out of the loop.
// The line's bytes are read first, so that no write of its text has to be
// waited for before the next byte is read.
std::uint8_t* put_line(std::uint8_t* out, const std::uint8_t* input) {
    std::uint8_t values[NumberEmitter::kItemsPerLine];
    std::memcpy(values, input, sizeof values);
    std::memcpy(out, kLineStart, sizeof kLineStart);
    out += sizeof kLineStart;
    std::uint8_t* const first = out;
    for (const std::uint8_t value : values) {
        std::memcpy(out, kItems.cells[value].data(), 4);
        out += kItems.lengths[value];
    }
    *first = ' ';
    return out;
}

}  // namespace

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
    // Whole lines where a line starts with all its bytes at hand, item by
    // item elsewhere: the same text either way.
    std::size_t i = 0;
    while (i < taken) {
        if (items == 0 && taken - i >= kItemsPerLine) {
            out = put_line(out, input + i);
            i += kItemsPerLine;
        } else {
            out = put_item(out, input[i++], items);
        }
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
