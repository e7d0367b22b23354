// The console of a DOS run: characters and attributes written straight into
// text memory, with the cursor and scrolling kept here and the hardware
// cursor moved along, so DOS output that follows (the failure line) appears
// where the text ended.
#include "console.h"
#include "far_dos.h"
#include "platform.h"
#include "video_dos.h"

namespace suite::platform {

namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kStandardRows = 25;
constexpr std::uint8_t kMaxRows = 50;

class ScreenConsole final : public Console {
  public:
    ScreenConsole() : Console(colour::kLightGrey) {
        dos::VideoState state = dos::video_state();
        if (state.mode != dos::kTextMode80x25 && state.mode != dos::kGreyTextMode80x25) {
            // A graphics screen (or another text layout) becomes 80 x 25 text.
            dos::set_video_mode(dos::kTextMode80x25);
            state = dos::video_state();
        }
        page_ = state.page;
        columns_ = state.columns != 0 ? state.columns : 80;
        std::uint8_t last_row = dos::far_get8(dos::kBiosData, dos::kBiosLastRow);
        rows_ = last_row >= kStandardRows - 1 && last_row < kMaxRows ? last_row + 1 : kStandardRows;
        page_offset_ = dos::far_get16(dos::kBiosData, dos::kBiosPageOffset);

        dos::CursorPosition at = dos::cursor_position(page_);
        row_ = at.row < rows_ ? at.row : rows_ - 1;
        column_ = at.column < columns_ ? at.column : columns_ - 1;
        note_starting_attribute(dos::attribute_at_cursor(page_) & ~kBlinkBit);
    }

  private:
    void put_attribute() override {}

    void put_text(const char* cp852, std::size_t length) override {
        for (std::size_t i = 0; i < length; ++i) {
            put_character(static_cast<std::uint8_t>(cp852[i]));
        }
        place_cursor();
    }

    // Words from the command tail are bytes of the DOS code page already.
    void put_word(const char* word, std::size_t length) override { put_text(word, length); }

    void put_line_end() override {
        column_ = 0;
        next_row();
        place_cursor();
    }

    void put_clear() override {
        dos::far_fill16(dos::kTextMemory, page_offset_, cell(kBlank),
                        static_cast<std::uint16_t>(rows_ * columns_));
        row_ = 0;
        column_ = 0;
        place_cursor();
    }

    void put_flush() override { place_cursor(); }

    std::uint16_t cell(std::uint8_t character) const {
        return static_cast<std::uint16_t>(attribute() << 8 | character);
    }

    std::uint16_t offset_of(unsigned row, unsigned column) const {
        return static_cast<std::uint16_t>(page_offset_ + 2 * (row * columns_ + column));
    }

    void put_character(std::uint8_t character) {
        dos::far_set16(dos::kTextMemory, offset_of(row_, column_), cell(character));
        if (++column_ == columns_) {
            column_ = 0;
            next_row();
        }
    }

    // Below the last row the screen moves up one row; the new row is blank
    // in the current colour.
    void next_row() {
        if (row_ + 1 < rows_) {
            ++row_;
            return;
        }
        dos::far_move16(dos::kTextMemory, offset_of(0, 0), dos::kTextMemory, offset_of(1, 0),
                        static_cast<std::uint16_t>((rows_ - 1) * columns_));
        dos::far_fill16(dos::kTextMemory, offset_of(rows_ - 1, 0), cell(kBlank), columns_);
    }

    void place_cursor() { dos::set_cursor_position(page_, dos::CursorPosition{row_, column_}); }

    std::uint8_t page_ = 0;
    std::uint8_t columns_ = 80;
    std::uint8_t rows_ = kStandardRows;
    std::uint16_t page_offset_ = 0;
    std::uint8_t row_ = 0;
    std::uint8_t column_ = 0;
};

}  // namespace

Console& text_console() {
    static ScreenConsole console;
    return console;
}

}  // namespace suite::platform
