#include "text_memory.h"

#include "far.h"
#include "video.h"

namespace suite::dos {

namespace {
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kStandardRows = 25;
constexpr std::uint8_t kMaxRows = 50;

std::uint16_t cell(std::uint8_t character, std::uint8_t attribute) {
    return static_cast<std::uint16_t>(attribute << 8 | character);
}
}  // namespace

void TextMemory::take_screen() {
    VideoState state = video_state();
    if (state.mode != kTextMode80x25 && state.mode != kGreyTextMode80x25) {
        set_video_mode(kTextMode80x25);
    }
    learn_layout();
}

void TextMemory::set_text_mode() {
    set_video_mode(kTextMode80x25);
    learn_layout();
}

void TextMemory::learn_layout() {
    VideoState state = video_state();
    page_ = state.page;
    columns_ = state.columns != 0 ? state.columns : 80;
    // EGA and later BIOSes keep the number of rows (less one); older ones have 25.
    std::uint8_t last_row = far_get8(kBiosData, kBiosLastRow);
    rows_ = last_row >= kStandardRows - 1 && last_row < kMaxRows ? last_row + 1 : kStandardRows;
    page_offset_ = far_get16(kBiosData, kBiosPageOffset);
    CursorPosition at = cursor_position(page_);
    row_ = at.row < rows_ ? at.row : rows_ - 1;
    column_ = at.column < columns_ ? at.column : columns_ - 1;
}

std::uint8_t TextMemory::attribute_at_cursor() const { return dos::attribute_at_cursor(page_); }

std::uint16_t TextMemory::offset_of(unsigned row, unsigned column) const {
    return static_cast<std::uint16_t>(page_offset_ + 2 * (row * columns_ + column));
}

void TextMemory::put(const char* cp852, std::size_t length, std::uint8_t attribute) {
    for (std::size_t i = 0; i < length; ++i) {
        put_character(static_cast<std::uint8_t>(cp852[i]), attribute);
    }
    place_cursor();
}

void TextMemory::put_character(std::uint8_t character, std::uint8_t attribute) {
    far_set16(kTextMemory, offset_of(row_, column_), cell(character, attribute));
    if (++column_ == columns_) {
        column_ = 0;
        next_row(attribute);
    }
}

void TextMemory::end_line(std::uint8_t attribute) {
    column_ = 0;
    next_row(attribute);
    place_cursor();
}

void TextMemory::next_row(std::uint8_t attribute) {
    if (row_ + 1 < rows_) {
        ++row_;
        return;
    }
    far_move16(kTextMemory, offset_of(0, 0), kTextMemory, offset_of(1, 0),
               static_cast<std::uint16_t>((rows_ - 1) * columns_));
    far_fill16(kTextMemory, offset_of(rows_ - 1, 0), cell(kBlank, attribute), columns_);
}

void TextMemory::clear(std::uint8_t attribute) {
    far_fill16(kTextMemory, page_offset_, cell(kBlank, attribute),
               static_cast<std::uint16_t>(rows_ * columns_));
    row_ = 0;
    column_ = 0;
    place_cursor();
}

void TextMemory::move_to(unsigned column, unsigned row) {
    column_ = static_cast<std::uint8_t>(column < columns_ ? column : columns_ - 1u);
    row_ = static_cast<std::uint8_t>(row < rows_ ? row : rows_ - 1u);
    place_cursor();
}

void TextMemory::place_cursor() const { set_cursor_position(page_, CursorPosition{row_, column_}); }

TextMemory& text_memory() {
    static TextMemory memory;
    return memory;
}

}  // namespace suite::dos
