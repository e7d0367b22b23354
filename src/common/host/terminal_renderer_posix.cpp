#include "terminal_renderer_posix.h"

#include <cstring>

#include "cp852.h"
#include "terminal_restore_posix.h"

namespace suite {

namespace {

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";

// A 6-bit colour component as the 8-bit one of true colour.
unsigned eight_bit(std::uint8_t component) { return (component * 255u + 31u) / 63u; }

}  // namespace

void TerminalRenderer::forget_drawn() {
    drawn_valid_ = false;
    cursor_shown_ = -1;
}

void TerminalRenderer::draw(const TextScreen& screen) {
    bool colours_known = false;
    Drawn colours{};
    for (unsigned row = 0; row < kScreenRows; ++row) {
        bool in_place = false;  // the terminal's cursor stands at this cell
        for (unsigned column = 0; column < kScreenColumns; ++column) {
            Cell cell = screen.cell(column, row);
            Drawn want{cell.character, TextScreen::blinks(cell), screen.foreground_of(cell),
                       screen.background_of(cell)};
            if (drawn_valid_ && drawn_[row][column] == want) {
                in_place = false;
                continue;
            }
            if (!in_place) {
                emit_position(column, row);
            }
            if (!colours_known || colours.blink != want.blink ||
                colours.foreground != want.foreground || colours.background != want.background) {
                emit_colours(want);
                colours = want;
                colours_known = true;
            }
            char utf8[4];
            emit(utf8, cp852_to_utf8(want.character, utf8));
            drawn_[row][column] = want;
            // After the last column the terminal holds its cursor back.
            in_place = column + 1 < kScreenColumns;
        }
    }
    drawn_valid_ = true;
    bool visible = screen.cursor_visible();
    if (visible) {
        emit_position(screen.cursor_column(), screen.cursor_row());
    }
    if (cursor_shown_ != (visible ? 1 : 0)) {
        emit(visible ? kShowCursor : kHideCursor);
        cursor_shown_ = visible ? 1 : 0;
    }
    send();
}

void TerminalRenderer::emit(const char* bytes, std::size_t length) {
    if (out_length_ + length > sizeof out_) {
        send();
    }
    std::memcpy(out_ + out_length_, bytes, length);
    out_length_ += length;
}

void TerminalRenderer::emit(const char* text) { emit(text, std::strlen(text)); }

void TerminalRenderer::emit_number(unsigned value) {
    char digits[12];
    std::size_t count = 0;
    do {
        digits[sizeof digits - 1 - count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    emit(digits + sizeof digits - count, count);
}

void TerminalRenderer::emit_position(unsigned column, unsigned row) {
    emit("\x1b[");
    emit_number(row + 1);
    emit(";");
    emit_number(column + 1);
    emit("H");
}

void TerminalRenderer::emit_colours(const Drawn& cell) {
    emit("\x1b[0;38;2;");
    emit_number(eight_bit(cell.foreground.red));
    emit(";");
    emit_number(eight_bit(cell.foreground.green));
    emit(";");
    emit_number(eight_bit(cell.foreground.blue));
    emit(";48;2;");
    emit_number(eight_bit(cell.background.red));
    emit(";");
    emit_number(eight_bit(cell.background.green));
    emit(";");
    emit_number(eight_bit(cell.background.blue));
    emit(cell.blink ? ";5m" : "m");
}

void TerminalRenderer::send() {
    terminal::write_all(output_, out_, out_length_);
    out_length_ = 0;
}

}  // namespace suite
