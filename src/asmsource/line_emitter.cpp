#include "line_emitter.h"

#include <cstring>

#include "byte_scan.h"

namespace asmsource {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;

constexpr std::uint8_t kOpeningText[] = {' ', 'D', 'B', ' ', '"'};
constexpr std::uint8_t kLineEndText[] = {'e', 'o', 'l', '"', '\r', '\n', ' ', 'D', 'B', ' ', '"'};
constexpr std::uint8_t kFinalText[] = {'e', 'o', 'l', '"', ' ', ' '};

struct Blanks {
    std::uint8_t bytes[LineEmitter::kLineWidth];
    constexpr Blanks() : bytes() {
        for (std::uint8_t& byte : bytes) {
            byte = ' ';
        }
    }
};
constexpr Blanks kBlanks;

std::uint8_t* put(std::uint8_t* out, const std::uint8_t* bytes, std::size_t length) {
    std::memcpy(out, bytes, length);
    return out + length;
}

bool is_line_end_byte(std::uint8_t byte) { return byte == kCr || byte == kLf; }

}  // namespace

std::uint8_t* LineEmitter::open_line(std::uint8_t* out) {
    if (opened_) {
        return out;
    }
    opened_ = true;
    return put(out, kOpeningText, sizeof kOpeningText);
}

std::uint8_t* LineEmitter::put_fill(std::uint8_t* out) const {
    return put(out, kBlanks.bytes, kLineWidth - column_);
}

Emitted LineEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                          std::size_t room) {
    const std::uint8_t* const first = input;
    const std::uint8_t* const end = input + count;
    std::uint8_t* out = text;
    std::uint8_t* const limit = text + room;
    while (input != end && static_cast<std::size_t>(limit - out) >= kMostTextPerByte) {
        out = open_line(out);
        if (pair_end_ != 0) {
            bool completes_pair = *input == pair_end_;
            pair_end_ = 0;
            if (completes_pair) {
                ++input;
                continue;
            }
        }
        if (is_line_end_byte(*input)) {
            pair_end_ = *input == kCr ? kLf : kCr;
            ++input;
            out = put_fill(out);
            out = put(out, kLineEndText, sizeof kLineEndText);
            column_ = 0;
            continue;
        }
        // The line's bytes, one text byte each, as far as the room goes.
        std::size_t left = static_cast<std::size_t>(end - input);
        std::size_t free = static_cast<std::size_t>(limit - out);
        const std::uint8_t* start = input;
        input = copy_up_to_first_of<kCr, kLf>(input, input + (left < free ? left : free), out);
        std::size_t length = static_cast<std::size_t>(input - start);
        out += length;
        column_ = length >= kLineWidth - column_ ? kLineWidth : column_ + length;
    }
    return Emitted{static_cast<std::size_t>(input - first), static_cast<std::size_t>(out - text)};
}

std::size_t LineEmitter::finish(std::uint8_t* text) {
    std::uint8_t* out = open_line(text);
    out = put_fill(out);
    out = put(out, kFinalText, sizeof kFinalText);
    return static_cast<std::size_t>(out - text);
}

}  // namespace asmsource
