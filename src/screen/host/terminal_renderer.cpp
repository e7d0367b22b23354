#include "terminal_renderer.h"

#include <cstring>

#include "cp852.h"
#include "terminal_palette.h"
#include "terminal_restore.h"

namespace suite {

namespace {

constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr unsigned kTextColours = 16;

// A 6-bit colour component as the 8-bit one of true colour.
std::uint8_t eight_bit(std::uint8_t component) {
    return static_cast<std::uint8_t>((component * 255u + 31u) / 63u);
}

Rgb eight_bit(ColourEntry colour) {
    return Rgb{eight_bit(colour.red), eight_bit(colour.green), eight_bit(colour.blue)};
}

}  // namespace

void TerminalRenderer::forget_drawn() {
    drawn_valid_ = false;
    cursor_shown_ = -1;
}

TerminalRenderer::Shown TerminalRenderer::shown(ColourEntry colour) const {
    Rgb rgb = eight_bit(colour);
    switch (colours_) {
        case ColourDepth::true_colour:
            return static_cast<Shown>(rgb.red) << 16 | static_cast<Shown>(rgb.green) << 8 |
                   rgb.blue;
        case ColourDepth::palette256:
            return nearest_palette_index(rgb);
        case ColourDepth::sixteen:
            return ansi_number(nearest_text_colour(rgb));
        case ColourDepth::none:
            break;
    }
    return 0;
}

void TerminalRenderer::draw(const TextScreen& screen) {
    // A frame shows at most the 16 text colours: each is looked up once.
    Shown text_colours[kTextColours];
    for (std::uint8_t colour = 0; colour < kTextColours; ++colour) {
        text_colours[colour] = shown(screen.colour(TextScreen::entry_of(colour)));
    }
    bool colours_known = false;
    Drawn colours{};
    for (unsigned row = 0; row < kScreenRows; ++row) {
        bool in_place = false;  // the terminal's cursor stands at this cell
        for (unsigned column = 0; column < kScreenColumns; ++column) {
            Cell cell = screen.cell(column, row);
            Drawn want{cell.character, TextScreen::blinks(cell),
                       text_colours[TextScreen::foreground_colour(cell)],
                       text_colours[TextScreen::background_colour(cell)]};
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

// Every cell's sequence starts from a reset, so it says all of the cell:
//
//     true colour   ESC [ 0 ; 38;2;R;G;B ; 48;2;R;G;B [;5] m
//     256 colours   ESC [ 0 ; 38;5;N ; 48;5;N [;5] m
//     16 colours    ESC [ 0 ; 30-37 or 90-97 ; 40-47 or 100-107 [;5] m
//     none          ESC [ 0 [;5] m
void TerminalRenderer::emit_colours(const Drawn& cell) {
    emit("\x1b[0");
    switch (colours_) {
        case ColourDepth::true_colour:
            emit(";38;2;");
            emit_red_green_blue(cell.foreground);
            emit(";48;2;");
            emit_red_green_blue(cell.background);
            break;
        case ColourDepth::palette256:
            emit(";38;5;");
            emit_number(cell.foreground);
            emit(";48;5;");
            emit_number(cell.background);
            break;
        case ColourDepth::sixteen:
            emit(";");
            emit_number((cell.foreground >= 8 ? 90 : 30) + (cell.foreground & 7));
            emit(";");
            emit_number((cell.background >= 8 ? 100 : 40) + (cell.background & 7));
            break;
        case ColourDepth::none:
            break;
    }
    emit(cell.blink ? ";5m" : "m");
}

void TerminalRenderer::emit_red_green_blue(Shown colour) {
    emit_number(colour >> 16);
    emit(";");
    emit_number(colour >> 8 & 0xFF);
    emit(";");
    emit_number(colour & 0xFF);
}

void TerminalRenderer::send() {
    terminal::write_all(output_, out_, out_length_);
    out_length_ = 0;
}

}  // namespace suite
