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

}  // namespace

std::uint8_t* ItemLine::start(std::uint8_t* out) {
    open_ = true;
    in_string_ = false;
    return put_text(out, dialect_.directive);
}

std::uint8_t* ItemLine::put(std::uint8_t* out, std::uint8_t byte) {
    if (!stands_raw(dialect_, byte)) {
        return put_number(out, byte);
    }
    if (!open_) {
        out = start(out);
        out = put_text(out, dialect_.string_prefix);
        *out++ = dialect_.quote;
    } else if (!in_string_) {
        *out++ = ',';
        out = put_text(out, dialect_.string_prefix);
        *out++ = dialect_.quote;
    }
    in_string_ = true;
    *out++ = byte;
    return out;
}

std::uint8_t* ItemLine::put_number(std::uint8_t* out, std::uint8_t byte) {
    if (!open_) {
        out = start(out);
    } else {
        if (in_string_) {
            *out++ = dialect_.quote;
            in_string_ = false;
        }
        *out++ = ',';
    }
    return put_decimal(out, byte);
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
        column_ += column_ < kLineWidth;
    }
    return Emitted{taken, static_cast<std::size_t>(out - text)};
}

// The text's last line, also when it is empty (an empty text is one line).
std::size_t DialectLineEmitter::finish(std::uint8_t* text) {
    return static_cast<std::size_t>(end_text_line(text) - text);
}

}  // namespace asmsource
