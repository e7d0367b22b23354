#include "line_console.h"

#include <cstring>

#include "cp852.h"
#include "shown_word.h"

namespace suite {

namespace {

constexpr std::uint8_t kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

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

std::uint8_t ansi_number(std::uint8_t pc_colour) {
    return static_cast<std::uint8_t>((pc_colour & 8) | kAnsiOfPc[pc_colour & 7]);
}

std::size_t vt_colours(std::uint8_t attribute, std::uint8_t starting, char* out) {
    const std::uint8_t foreground = attribute & kForegroundMask;
    const std::uint8_t background = (attribute & kBackgroundMask) >> 4;
    char* at = out;
    *at++ = '\x1b';
    *at++ = '[';
    *at++ = '0';
    if (foreground != (starting & kForegroundMask)) {
        *at++ = ';';
        const unsigned ansi = ansi_number(foreground);
        at = put_number(at, (ansi >= 8 ? 90u : 30u) + (ansi & 7u));
    }
    if (background != (starting & kBackgroundMask) >> 4) {
        *at++ = ';';
        at = put_number(at, 40u + ansi_number(background));
    }
    if ((attribute & kBlinkBit) != 0) {
        *at++ = ';';
        *at++ = '5';
    }
    *at++ = 'm';
    return static_cast<std::size_t>(at - out);
}

LineConsole::LineConsole(LineOutput& output, const LineDrawing& drawing)
    : Console(kDefaultAttribute), output_(output), drawing_(drawing) {}

void LineConsole::emit(const char* bytes, std::size_t length) {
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

void LineConsole::emit(const char* text) { emit(text, std::strlen(text)); }

void LineConsole::put_attribute() { pending_ = drawing_.colours != LineDrawing::Colours::none; }

void LineConsole::apply_attribute() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    switch (drawing_.colours) {
        case LineDrawing::Colours::none:
            return;
        case LineDrawing::Colours::vt_blink_only: {
            const bool blink = (attribute() & kBlinkBit) != 0;
            if (blink != coloured_) {
                emit(blink ? "\x1b[0;5m" : "\x1b[0m");
                coloured_ = blink;
            }
            return;
        }
        case LineDrawing::Colours::vt: {
            char sgr[kVtColoursMost];
            emit(sgr, vt_colours(attribute(), starting_attribute(), sgr));
            break;
        }
        case LineDrawing::Colours::own_calls:
            put_flush();
            output_.set_colours(attribute());
            break;
    }
    coloured_ = attribute() != starting_attribute();
}

void LineConsole::put_text(const char* cp852, std::size_t length) {
    apply_attribute();
    for (std::size_t i = 0; i < length; ++i) {
        char utf8[4];
        emit(utf8, cp852_to_utf8(static_cast<std::uint8_t>(cp852[i]), utf8));
    }
}

void LineConsole::put_word(const char* word, std::size_t length) {
    apply_attribute();
    if (!drawing_.shows_words) {
        emit(word, length);
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        char shown[kShownByteMax];
        emit(shown, shown_word_byte(static_cast<std::uint8_t>(word[i]), shown));
    }
}

void LineConsole::put_line_end() {
    apply_attribute();
    emit(drawing_.line_end);
}

void LineConsole::put_clear() {
    if (drawing_.clearing == LineDrawing::Clearing::none) {
        return;
    }
    apply_attribute();
    if (drawing_.clearing == LineDrawing::Clearing::vt) {
        emit("\x1b[H\x1b[2J");
        return;
    }
    put_flush();
    output_.clear();
}

void LineConsole::put_flush() {
    if (length_ > 0 && !gone_) {
        gone_ = !output_.write(buffer_, length_);
    }
    length_ = 0;
}

void LineConsole::put_release() {
    pending_ = false;
    if (coloured_ && drawing_.colours != LineDrawing::Colours::own_calls) {
        emit("\x1b[0m");
    }
    coloured_ = false;
    put_flush();
    output_.release();
}

}  // namespace suite
