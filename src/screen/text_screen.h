// A model of the 80 x 25 colour text screen: what the PC would show.
//
// Every cell holds a code page 852 character and its attribute (see
// console.h). Text is written at the cursor, which moves on and wraps to the
// next row after column 79; a line end or a wrap below the last row scrolls
// the screen up. Text colours are shown through the colour table as the VGA
// does in text mode 3: text colours 0 to 5 and 7 with the entries of the
// same number, 6 (brown) with entry 20, 8 to 15 with entries 56 to 63. With
// blinking on, attribute bit 7 makes the foreground blink and leaves the
// background 0 to 7.
//
// ModelScreen is a FullScreen that draws into a TextScreen; tests read the
// model, and the host's terminal renderer draws it.
#pragma once

#include <cstdint>

#include "full_screen.h"

namespace suite {

struct Cell {
    std::uint8_t character;
    std::uint8_t attribute;
    bool operator==(const Cell&) const = default;
};

class TextScreen {
public:
    TextScreen() { set_text_mode(); }

    // Text mode 3: cleared in light grey on black, the standard colour table,
    // the normal cursor shape, the cursor at the top left.
    void set_text_mode();
    // Every cell blank in `attribute`; the cursor goes to the top left.
    void clear(std::uint8_t attribute);
    // Places the cursor; positions beyond the screen go to its last column or row.
    void move_to(unsigned column, unsigned row);
    // Writes one character at the cursor and moves the cursor on.
    void put(std::uint8_t character, std::uint8_t attribute);
    // Moves the cursor to column 0 of the next row; below the last row the
    // screen scrolls up and the new row is blank in `attribute`.
    void end_line(std::uint8_t attribute);
    void set_cursor_shape(std::uint16_t shape) { cursor_shape_ = shape; }
    void set_colour(std::uint8_t entry, ColourEntry colour);

    Cell cell(unsigned column, unsigned row) const { return cells_[row][column]; }
    unsigned cursor_column() const { return cursor_column_; }
    unsigned cursor_row() const { return cursor_row_; }
    std::uint16_t cursor_shape() const { return cursor_shape_; }
    // The cursor shows unless its shape turns it off (bit 5 of the start
    // line) or starts below its end or below the 16 scan lines of a cell.
    bool cursor_visible() const;
    ColourEntry colour(std::uint8_t entry) const { return colours_[entry]; }

    // The colour-table entry that text colour `text_colour` (0 to 15) shows.
    static std::uint8_t entry_of(std::uint8_t text_colour);
    // The text colours of a cell's foreground (0 to 15) and background (0 to 7).
    static std::uint8_t foreground_colour(Cell cell) { return cell.attribute & kForegroundMask; }
    static std::uint8_t background_colour(Cell cell) {
        return static_cast<std::uint8_t>((cell.attribute & kBackgroundMask) >> 4);
    }
    // The colour a cell's foreground and background are shown in.
    ColourEntry foreground_of(Cell cell) const;
    ColourEntry background_of(Cell cell) const;
    static bool blinks(Cell cell) { return (cell.attribute & kBlinkBit) != 0; }

private:
    void scroll_up(std::uint8_t attribute);

    Cell cells_[kScreenRows][kScreenColumns];
    ColourEntry colours_[kColourEntries];
    unsigned cursor_column_ = 0;
    unsigned cursor_row_ = 0;
    std::uint16_t cursor_shape_ = kNormalCursorShape;
};

class ModelScreen : public FullScreen {
public:
    ModelScreen() = default;
    ~ModelScreen() = default;

    const TextScreen& model() const { return model_; }

protected:
    void put_begin() override;
    void put_end() override;
    void put_attribute() override {}
    void put_text(const char* cp852, std::size_t length) override;
    void put_word(const char* word, std::size_t length) override { put_text(word, length); }
    void put_line_end() override;
    void put_clear() override;
    void put_move(unsigned column, unsigned row) override;
    void put_cursor_shape(std::uint16_t shape) override;
    void put_colour(std::uint8_t entry, ColourEntry colour) override;

    // Called after every change of the model, for backends that show it.
    virtual void changed() {}

private:
    TextScreen model_;
};

}  // namespace suite
