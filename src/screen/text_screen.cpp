#include "text_screen.h"

namespace suite {

namespace {

constexpr std::uint8_t kBlank = ' ';

// The entries the attribute controller of text mode 3 picks for the sixteen
// text colours.
constexpr std::uint8_t kEntryOfTextColour[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                                 56, 57, 58, 59, 60, 61, 62, 63};

// The standard table of text mode 3 fills entries 0 to 63 with the 64
// colours of the rgbRGB scheme: bits 2, 1, 0 give two thirds of red, green,
// blue and bits 5, 4, 3 one third. Entries 64 to 255 are not used by text
// and stay black.
constexpr std::uint8_t kTwoThirds = 42;
constexpr std::uint8_t kOneThird = 21;

std::uint8_t component(unsigned entry, unsigned strong_bit, unsigned weak_bit) {
    unsigned value = 0;
    if ((entry >> strong_bit & 1) != 0) {
        value += kTwoThirds;
    }
    if ((entry >> weak_bit & 1) != 0) {
        value += kOneThird;
    }
    return static_cast<std::uint8_t>(value);
}

constexpr std::uint8_t kStartLineMask = 0x1F;
constexpr std::uint8_t kCursorOffBit = 0x20;
constexpr unsigned kScanLinesPerCell = 16;

}  // namespace

void TextScreen::set_text_mode() {
    for (unsigned entry = 0; entry < kColourEntries; ++entry) {
        colours_[entry] = entry < 64 ? ColourEntry{component(entry, 2, 5), component(entry, 1, 4),
                                                   component(entry, 0, 3)}
                                     : ColourEntry{0, 0, 0};
    }
    cursor_shape_ = kNormalCursorShape;
    clear(kTextModeAttribute);
}

void TextScreen::clear(std::uint8_t attribute) {
    for (auto& row : cells_) {
        for (Cell& cell : row) {
            cell = Cell{kBlank, attribute};
        }
    }
    cursor_column_ = 0;
    cursor_row_ = 0;
}

void TextScreen::move_to(unsigned column, unsigned row) {
    cursor_column_ = column < kScreenColumns ? column : kScreenColumns - 1;
    cursor_row_ = row < kScreenRows ? row : kScreenRows - 1;
}

void TextScreen::put(std::uint8_t character, std::uint8_t attribute) {
    cells_[cursor_row_][cursor_column_] = Cell{character, attribute};
    if (++cursor_column_ == kScreenColumns) {
        end_line(attribute);
    }
}

void TextScreen::end_line(std::uint8_t attribute) {
    cursor_column_ = 0;
    if (cursor_row_ + 1 == kScreenRows) {
        scroll_up(attribute);
    } else {
        ++cursor_row_;
    }
}

void TextScreen::scroll_up(std::uint8_t attribute) {
    for (unsigned row = 1; row < kScreenRows; ++row) {
        for (unsigned column = 0; column < kScreenColumns; ++column) {
            cells_[row - 1][column] = cells_[row][column];
        }
    }
    for (Cell& cell : cells_[kScreenRows - 1]) {
        cell = Cell{kBlank, attribute};
    }
}

void TextScreen::set_colour(std::uint8_t entry, ColourEntry colour) {
    colours_[entry] = ColourEntry{static_cast<std::uint8_t>(colour.red & kColourComponentMax),
                                  static_cast<std::uint8_t>(colour.green & kColourComponentMax),
                                  static_cast<std::uint8_t>(colour.blue & kColourComponentMax)};
}

bool TextScreen::cursor_visible() const {
    std::uint8_t start = static_cast<std::uint8_t>(cursor_shape_ >> 8);
    std::uint8_t end = static_cast<std::uint8_t>(cursor_shape_);
    if ((start & kCursorOffBit) != 0) {
        return false;
    }
    start &= kStartLineMask;
    return start < kScanLinesPerCell && start <= (end & kStartLineMask);
}

std::uint8_t TextScreen::entry_of(std::uint8_t text_colour) {
    return kEntryOfTextColour[text_colour & kForegroundMask];
}

ColourEntry TextScreen::foreground_of(Cell cell) const {
    return colours_[entry_of(foreground_colour(cell))];
}

ColourEntry TextScreen::background_of(Cell cell) const {
    return colours_[entry_of(background_colour(cell))];
}

void ModelScreen::put_begin() {
    model_.set_text_mode();
    changed();
}

void ModelScreen::put_end() {
    model_.set_text_mode();
    changed();
}

void ModelScreen::put_text(const char* cp852, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        model_.put(static_cast<std::uint8_t>(cp852[i]), attribute());
    }
    changed();
}

void ModelScreen::put_line_end() {
    model_.end_line(attribute());
    changed();
}

void ModelScreen::put_clear() {
    model_.clear(attribute());
    changed();
}

void ModelScreen::put_move(unsigned column, unsigned row) {
    model_.move_to(column, row);
    changed();
}

void ModelScreen::put_cursor_shape(std::uint16_t shape) {
    model_.set_cursor_shape(shape);
    changed();
}

void ModelScreen::put_colour(std::uint8_t entry, ColourEntry colour) {
    model_.set_colour(entry, colour);
    changed();
}

}  // namespace suite
