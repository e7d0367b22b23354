#include "terminal_line_console.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cp852.h"
#include "shown_word.h"
#include "terminal_palette.h"

namespace suite {

namespace {

char* put_number(char* out, unsigned value) {
    if (value >= 100) {
        *out++ = static_cast<char>('0' + value / 100);
    }
    if (value >= 10) {
        *out++ = static_cast<char>('0' + value / 10 % 10);
    }
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

}  // namespace

TerminalLineConsole::TerminalLineConsole(int descriptor, const TerminalAbilities& abilities)
    : Console(kDefaultAttribute), descriptor_(descriptor), abilities_(abilities) {}

TerminalLineConsole::~TerminalLineConsole() { put_release(); }

void TerminalLineConsole::emit(const char* bytes, std::size_t length) {
    if (length_ + length > sizeof buffer_) {
        put_flush();
    }
    while (length > sizeof buffer_) {
        std::memcpy(buffer_, bytes, sizeof buffer_);
        length_ = sizeof buffer_;
        put_flush();
        bytes += sizeof buffer_;
        length -= sizeof buffer_;
    }
    std::memcpy(buffer_ + length_, bytes, length);
    length_ += length;
}

void TerminalLineConsole::emit(const char* text) { emit(text, std::strlen(text)); }

// The colour is sent lazily, just before the next character, so a run of
// colour changes costs one sequence.
void TerminalLineConsole::put_attribute() { pending_ = abilities_.moves_cursor; }

void TerminalLineConsole::apply_attribute() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    if (abilities_.colours == ColourDepth::none) {
        apply_blink();
        return;
    }
    std::uint8_t value = attribute();
    std::uint8_t foreground = value & kForegroundMask;
    std::uint8_t background = (value & kBackgroundMask) >> 4;
    std::uint8_t start_foreground = starting_attribute() & kForegroundMask;
    std::uint8_t start_background = (starting_attribute() & kBackgroundMask) >> 4;

    char sgr[32] = "\x1b[0";
    char* out = sgr + 3;
    if (foreground != start_foreground) {
        *out++ = ';';
        std::uint8_t ansi = ansi_number(foreground);
        out = put_number(out, (ansi >= 8 ? 90u : 30u) + (ansi & 7u));
    }
    if (background != start_background) {
        *out++ = ';';
        out = put_number(out, 40u + ansi_number(background));
    }
    if ((value & kBlinkBit) != 0) {
        *out++ = ';';
        *out++ = '5';
    }
    *out++ = 'm';
    emit(sgr, static_cast<std::size_t>(out - sgr));
    coloured_ = value != starting_attribute();
}

// Without colours only a change of blink is sent.
void TerminalLineConsole::apply_blink() {
    bool blink = (attribute() & kBlinkBit) != 0;
    if (blink != coloured_) {
        emit(blink ? "\x1b[0;5m" : "\x1b[0m");
        coloured_ = blink;
    }
}

void TerminalLineConsole::put_text(const char* cp852, std::size_t length) {
    apply_attribute();
    for (std::size_t i = 0; i < length; ++i) {
        char utf8[4];
        emit(utf8, cp852_to_utf8(static_cast<std::uint8_t>(cp852[i]), utf8));
    }
}

void TerminalLineConsole::put_word(const char* word, std::size_t length) {
    apply_attribute();
    if (!abilities_.terminal) {
        emit(word, length);
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        char shown[kShownByteMax];
        emit(shown, shown_word_byte(static_cast<std::uint8_t>(word[i]), shown));
    }
}

void TerminalLineConsole::put_line_end() {
    apply_attribute();
    emit("\n", 1);
}

void TerminalLineConsole::put_clear() {
    if (abilities_.moves_cursor) {
        apply_attribute();
        emit("\x1b[H\x1b[2J");
    }
}

void TerminalLineConsole::put_flush() {
    std::size_t at = 0;
    while (at < length_ && !gone_) {
        ssize_t count = ::write(descriptor_, buffer_ + at, length_ - at);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            gone_ = true;  // a closed pipe: the text is dropped, the run goes on
            break;
        }
        at += static_cast<std::size_t>(count);
    }
    length_ = 0;
}

void TerminalLineConsole::put_release() {
    pending_ = false;
    if (coloured_) {
        emit("\x1b[0m");
        coloured_ = false;
    }
    put_flush();
}

}  // namespace suite
