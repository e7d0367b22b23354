#include "line_emitter.h"

#include <cstring>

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

bool is_line_end_byte(std::uint8_t byte) {
    return byte == kCr || byte == kLf;
}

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

std::size_t LineEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text) {
    std::uint8_t* out = open_line(text);
    const std::uint8_t* end = input + count;
    while (input != end) {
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
        const std::uint8_t* start = input;
        while (input != end && !is_line_end_byte(*input)) {
            ++input;
        }
        std::size_t length = static_cast<std::size_t>(input - start);
        out = put(out, start, length);
        column_ = length >= kLineWidth - column_ ? kLineWidth : column_ + length;
    }
    return static_cast<std::size_t>(out - text);
}

std::size_t LineEmitter::finish(std::uint8_t* text) {
    std::uint8_t* out = open_line(text);
    out = put_fill(out);
    out = put(out, kFinalText, sizeof kFinalText);
    return static_cast<std::size_t>(out - text);
}

}  // namespace asmsource
