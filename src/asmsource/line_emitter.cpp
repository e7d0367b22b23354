#include "line_emitter.h"

#include <cstring>

#include "stop_bytes.h"

namespace asmsource {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;

constexpr std::uint8_t kOpeningText[] = {' ', 'D', 'B', ' ', '"'};
constexpr std::uint8_t kLineEndText[] = {'e', 'o', 'l', '"', '\r', '\n', ' ', 'D', 'B', ' ', '"'};
constexpr std::uint8_t kEndText[] = {'e', 'o', 'l'};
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

using LineEndBytes = suite::StopBytes<kCr, kLf>;

std::size_t least(std::size_t a, std::size_t b) { return a < b ? a : b; }

}  // namespace

std::uint8_t* LineEmitter::open_line(std::uint8_t* out) {
    if (opened_) {
        return out;
    }
    opened_ = true;
    return put(out, kOpeningText, sizeof kOpeningText);
}

// Blanks up to the line's width (and, in the count of bytes the lines
// stand for, the "eol" that follows them). A whole width of them is written, which
// the room for a line end holds, and the text goes on after those the line
// needs: one copy of a known size, whatever the line's length.
std::uint8_t* LineEmitter::put_fill(std::uint8_t* out) {
    std::memcpy(out, kBlanks.bytes, kLineWidth);
    stands_for_ += kLineWidth - column_ + sizeof kEndText;
    return out + (kLineWidth - column_);
}

// The steps are taken by a copy of the emitter, which the compiler keeps in
// registers: it cannot tell that the text written never changes the emitter
// itself.
Emitted LineEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                          std::size_t room) {
    LineEmitter emitter = *this;
    const Emitted emitted = emitter.take_steps(input, count, text, room);
    *this = emitter;
    return emitted;
}

// Each step is the byte that completes a line end's pair, a line end, or a
// run of the line's bytes up to the next line end.
inline Emitted LineEmitter::take_steps(const std::uint8_t* input, std::size_t count,
                                       std::uint8_t* text, std::size_t room) {
    const std::uint8_t* const first = input;
    const std::uint8_t* const end = input + count;
    std::uint8_t* out = text;
    std::uint8_t* const limit = text + room;
    while (input != end && static_cast<std::size_t>(limit - out) >= kMostTextPerByte) {
        out = open_line(out);
        if (completes_pair(*input)) {
            ++input;
            continue;
        }
        if (LineEndBytes::is_stop(*input)) {
            out = end_line(out, *input++);
            continue;
        }
        // The line's bytes, one text byte each, as far as the room goes.
        const std::size_t left = static_cast<std::size_t>(end - input);
        const std::size_t free = static_cast<std::size_t>(limit - out);
        const std::size_t length = LineEndBytes::copy_ordinary_run(input, least(left, free), out);
        input += length;
        out += length;
        stands_for_ += length;
        column_ = length >= kLineWidth - column_ ? kLineWidth : column_ + length;
    }
    return Emitted{static_cast<std::size_t>(input - first), static_cast<std::size_t>(out - text)};
}

// Only the byte right after a line end can complete its pair; it is then
// taken with nothing written.
bool LineEmitter::completes_pair(std::uint8_t byte) {
    const bool completes = pair_end_ != 0 && byte == pair_end_;
    pair_end_ = 0;
    return completes;
}

// A line end fills the line, closes it and opens the next one; the other of
// CR and LF may follow to complete the pair.
std::uint8_t* LineEmitter::end_line(std::uint8_t* out, std::uint8_t line_end) {
    pair_end_ = line_end == kCr ? kLf : kCr;
    out = put_fill(out);
    column_ = 0;
    return put(out, kLineEndText, sizeof kLineEndText);
}

std::size_t LineEmitter::finish(std::uint8_t* text) {
    std::uint8_t* out = open_line(text);
    out = put_fill(out);
    out = put(out, kFinalText, sizeof kFinalText);
    return static_cast<std::size_t>(out - text);
}

}  // namespace asmsource
