#include "dialect_emitters.h"

namespace asmsource {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kEndText[] = {'e', 'o', 'l'};

std::uint8_t* put_text(std::uint8_t* out, const char* text) {
    while (*text != 0) {
        *out++ = static_cast<std::uint8_t>(*text++);
    }
    return out;
}

std::uint8_t* put_decimal(std::uint8_t* out, std::uint8_t value) {
    if (value >= 100) {
        *out++ = static_cast<std::uint8_t>('0' + value / 100);
    }
    if (value >= 10) {
        *out++ = static_cast<std::uint8_t>('0' + value / 10 % 10);
    }
    *out++ = static_cast<std::uint8_t>('0' + value % 10);
    return out;
}

std::size_t length_of(const char* text) {
    std::size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

std::size_t digits_of(std::uint8_t value) { return 1u + (value >= 10) + (value >= 100); }

}  // namespace

std::uint8_t* ItemLine::start(std::uint8_t* out) {
    open_ = true;
    in_string_ = false;
    characters_ = length_of(dialect_.directive);
    bytes_ = 0;
    return put_text(out, dialect_.directive);
}

std::uint8_t* ItemLine::put(std::uint8_t* out, std::uint8_t byte) {
    return put_item(out, byte, stands_raw(dialect_, byte));
}

std::uint8_t* ItemLine::put_number(std::uint8_t* out, std::uint8_t byte) {
    return put_item(out, byte, false);
}

// Whether the item still fits the line: its text, and the closing quote
// that a string it leaves open still needs.
bool ItemLine::fits(std::uint8_t byte, bool raw) const {
    const std::size_t comma = bytes_ > 0 ? 1 : 0;
    const std::size_t more =
        raw ? (in_string_ ? 1 : comma + length_of(dialect_.string_prefix) + 2) + 1
            : (in_string_ ? 1 : 0) + comma + digits_of(byte);
    const bool characters_fit =
        dialect_.most_characters == 0 || characters_ + more <= dialect_.most_characters;
    const bool bytes_fit = dialect_.most_bytes == 0 || bytes_ < dialect_.most_bytes;
    const bool string_fits = !raw || !in_string_ || dialect_.most_in_string == 0 ||
                             in_string_now_ < dialect_.most_in_string;
    return characters_fit && bytes_fit && string_fits;
}

std::uint8_t* ItemLine::put_item(std::uint8_t* out, std::uint8_t byte, bool raw) {
    if (open_ && !fits(byte, raw)) {
        out = end(out);
    }
    if (!open_) {
        out = start(out);
    }
    std::uint8_t* const before = out;
    if (raw) {
        if (!in_string_) {
            if (bytes_ > 0) {
                *out++ = ',';
            }
            out = put_text(out, dialect_.string_prefix);
            *out++ = dialect_.quote;
            in_string_ = true;
            in_string_now_ = 0;
        }
        *out++ = byte;
        ++in_string_now_;
    } else {
        if (in_string_) {
            *out++ = dialect_.quote;
            in_string_ = false;
        }
        if (bytes_ > 0) {
            *out++ = ',';
        }
        out = put_decimal(out, byte);
    }
    ++bytes_;
    characters_ += static_cast<std::size_t>(out - before);
    return out;
}

std::uint8_t* ItemLine::end(std::uint8_t* out) {
    if (!open_) {
        return out;
    }
    if (in_string_) {
        *out++ = dialect_.quote;
    }
    open_ = in_string_ = false;
    *out++ = kCr;
    *out++ = kLf;
    return out;
}

Emitted DialectItemEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                                 std::size_t room) {
    std::size_t taken = 0;
    std::uint8_t* out = text;
    while (taken < count && static_cast<std::size_t>(text + room - out) >= kMostTextPerByte) {
        const std::uint8_t byte = input[taken++];
        out = strings_ ? line_.put(out, byte) : line_.put_number(out, byte);
        if (++items_ == items_per_line_) {
            out = line_.end(out);
            items_ = 0;
        }
    }
    return Emitted{taken, static_cast<std::size_t>(out - text)};
}

std::size_t DialectItemEmitter::finish(std::uint8_t* text) {
    return static_cast<std::size_t>(line_.end(text) - text);
}

// The fill and "eol" are bytes of the line like its own, so they go into its
// string; then the line ends.
std::uint8_t* DialectLineEmitter::end_text_line(std::uint8_t* out) {
    for (std::size_t column = column_; column < kLineWidth; ++column) {
        out = line_.put(out, kBlank);
    }
    for (std::uint8_t byte : kEndText) {
        out = line_.put(out, byte);
    }
    stands_for_ += kLineWidth - column_ + sizeof kEndText;
    column_ = 0;
    return line_.end(out);
}

Emitted DialectLineEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                                 std::size_t room) {
    std::size_t taken = 0;
    std::uint8_t* out = text;
    while (taken < count && static_cast<std::size_t>(text + room - out) >= kMostTextPerByte) {
        const std::uint8_t byte = input[taken++];
        const bool completes_pair = pair_end_ != 0 && byte == pair_end_;
        pair_end_ = 0;
        if (completes_pair) {
            continue;
        }
        if (byte == kCr || byte == kLf) {
            pair_end_ = byte == kCr ? kLf : kCr;
            out = end_text_line(out);
            continue;
        }
        out = line_.put(out, byte);
        ++stands_for_;
        column_ += column_ < kLineWidth;
    }
    return Emitted{taken, static_cast<std::size_t>(out - text)};
}

// The text's last line, also when it is empty (an empty text is one line).
std::size_t DialectLineEmitter::finish(std::uint8_t* text) {
    return static_cast<std::size_t>(end_text_line(text) - text);
}

}  // namespace asmsource
