#include "quoted_emitter.h"

namespace asmsource {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kQuote = 34;

// CR, LF and the double quote cannot stand inside a quoted string; they are
// written as their numbers. The number's text, comma included, by byte.
const char* number_text(std::uint8_t byte) {
    switch (byte) {
        case kCr:
            return "13,";
        case kLf:
            return "10,";
        case kQuote:
            return "34,";
        default:
            return nullptr;
    }
}
constexpr std::size_t kNumberTextLength = 3;

bool is_special(std::uint8_t byte) {
    return byte == kCr || byte == kLf || byte == kQuote;
}

std::uint8_t* put(std::uint8_t* out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = static_cast<std::uint8_t>(text[i]);
    }
    return out + length;
}

}  // namespace

std::size_t QuotedEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text) {
    std::uint8_t* out = text;
    const std::uint8_t* end = input + count;
    while (input != end) {
        // The common case first: ordinary bytes inside an open run, copied up
        // to the end of the line or the next number. What stops the copy is
        // taken by the general rules below.
        if (state_ == State::inside_run && items_ != 0) {
            std::size_t room = kItemsPerLine - items_;
            std::size_t left = static_cast<std::size_t>(end - input);
            const std::uint8_t* stop = input + (left < room ? left : room);
            const std::uint8_t* start = input;
            while (input != stop && !is_special(*input)) {
                *out++ = *input++;
            }
            items_ += static_cast<std::size_t>(input - start);
            if (items_ == kItemsPerLine) {
                items_ = 0;
            }
            if (input == end) {
                break;
            }
        }

        std::uint8_t byte = *input++;
        const char* number = number_text(byte);
        if (items_ == 0) {
            if (state_ == State::after_number) {
                out = put(out, "\r\n", 2);
            } else if (state_ == State::inside_run) {
                out = put(out, "\"\r\n", 3);
            }
            if (number != nullptr) {
                out = put(out, " DB ", 4);
            } else {
                out = put(out, " DB \"", 5);
            }
        } else if (number != nullptr && state_ == State::inside_run) {
            out = put(out, "\",", 2);
        } else if (number == nullptr && state_ == State::after_number) {
            out = put(out, "\"", 1);
        }
        if (number != nullptr) {
            out = put(out, number, kNumberTextLength);
            state_ = State::after_number;
        } else {
            *out++ = byte;
            state_ = State::inside_run;
        }
        if (++items_ == kItemsPerLine) {
            items_ = 0;
        }
    }
    return static_cast<std::size_t>(out - text);
}

std::size_t QuotedEmitter::finish(std::uint8_t* text) const {
    std::uint8_t* out = text;
    if (state_ == State::inside_run) {
        *out++ = kQuote;
    }
    out = put(out, "\r\n", 2);
    return static_cast<std::size_t>(out - text);
}

}  // namespace asmsource
