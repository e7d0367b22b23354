#include "quoted_emitter.h"

#include "byte_scan.h"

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

std::uint8_t* put(std::uint8_t* out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = static_cast<std::uint8_t>(text[i]);
    }
    return out + length;
}

std::size_t least(std::size_t a, std::size_t b) { return a < b ? a : b; }

}  // namespace

Emitted QuotedEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                            std::size_t room) {
    const std::uint8_t* const first = input;
    const std::uint8_t* const end = input + count;
    std::uint8_t* out = text;
    std::uint8_t* const limit = text + room;
    while (input != end && static_cast<std::size_t>(limit - out) >= kMostTextPerByte) {
        // The common case first: ordinary bytes inside an open run, copied up
        // to the end of the line or the next number (one text byte each).
        // A number or a new line that stops the copy is taken by the general
        // rules below.
        if (state_ == State::inside_run && items_ != 0) {
            std::size_t length =
                least(least(static_cast<std::size_t>(end - input), kItemsPerLine - items_),
                      static_cast<std::size_t>(limit - out));
            const std::uint8_t* start = input;
            input = copy_up_to_first_of<kCr, kLf, kQuote>(input, input + length, out);
            out += input - start;
            items_ += static_cast<std::size_t>(input - start);
            if (items_ == kItemsPerLine) {
                items_ = 0;
            }
            if (input == end || static_cast<std::size_t>(limit - out) < kMostTextPerByte) {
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
    return Emitted{static_cast<std::size_t>(input - first), static_cast<std::size_t>(out - text)};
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
