// The text screen of a DOS run, written straight into text memory.
//
// One TextMemory serves every console of the program (the line console and
// the whole-screen console), so they share one cursor. Characters are
// written at the cursor, which wraps to the next row after the last column;
// a line end or a wrap below the last row scrolls the screen up, and the new
// row is blank in the attribute of the moment. The hardware cursor follows
// every change, so DOS output that comes after (the failure line) appears
// where the text ended.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite::dos {

class TextMemory {
public:
    // Takes the screen as the program finds it; a graphics screen (or any
    // mode other than 80-column colour or grey text) becomes text mode 3.
    void take_screen();
    // Sets text mode 3 (cleared in light grey on black, cursor at the top left).
    void set_text_mode();

    // The attribute of the cell under the cursor.
    std::uint8_t attribute_at_cursor() const;

    void put(const char* cp852, std::size_t length, std::uint8_t attribute);
    void end_line(std::uint8_t attribute);
    void clear(std::uint8_t attribute);
    // Places the cursor; positions beyond the screen go to its last column or row.
    void move_to(unsigned column, unsigned row);

private:
    void learn_layout();
    void put_character(std::uint8_t character, std::uint8_t attribute);
    void next_row(std::uint8_t attribute);
    std::uint16_t offset_of(unsigned row, unsigned column) const;
    void place_cursor() const;

    std::uint8_t page_ = 0;
    std::uint8_t columns_ = 80;
    std::uint8_t rows_ = 25;
    std::uint16_t page_offset_ = 0;
    std::uint8_t row_ = 0;
    std::uint8_t column_ = 0;
};

// The program's one text screen.
TextMemory& text_memory();

}  // namespace suite::dos
