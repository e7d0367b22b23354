#include "number_emitter.h"

#include <algorithm>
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

// The next `count` items of the line that holds `items` already, each the
// number of the next byte with its comma. A new line begins with the line's
// start, and its first item has a blank for its comma. An item's cell is
// copied whole and the text goes on after the item's own length.
std::uint8_t* put_items(std::uint8_t* out, const std::uint8_t* values, std::size_t count,
                        std::size_t items) {
    std::uint8_t* const first_of_new_line = out + sizeof kLineStart;
    if (items == 0) {
        std::memcpy(out, kLineStart, sizeof kLineStart);
        out += sizeof kLineStart;
    }
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(out, kItems.cells[values[i]].data(), 4);
        out += kItems.lengths[values[i]];
    }
    if (items == 0) {
        *first_of_new_line = ' ';
    }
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
    // A line's items at a time, up to the end of the line or of the bytes.
    // Most calls are of a whole new line: the same call with its numbers
    // spelled out, so that the compiler writes that one out in full.
    for (std::size_t i = 0; i < taken;) {
        const std::size_t count = std::min(taken - i, kItemsPerLine - items);
        out = count == kItemsPerLine ? put_items(out, input + i, kItemsPerLine, 0)
                                     : put_items(out, input + i, count, items);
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
