#include "quoted_emitter.h"

#include <bit>
#include <cstring>

#include "stop_bytes.h"

namespace asmsource {

namespace {

constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kQuote = 34;

// CR, LF and the double quote cannot stand inside a quoted string: they are
// written as their numbers. Every other byte is ordinary.
using NumberBytes = suite::StopBytes<kCr, kLf, kQuote>;

std::uint8_t* put(std::uint8_t* out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = static_cast<std::uint8_t>(text[i]);
    }
    return out + length;
}

// The number of a byte and its comma; each of the three has two digits.
std::uint8_t* put_number_text(std::uint8_t* out, std::uint8_t byte) {
    out[0] = static_cast<std::uint8_t>('0' + byte / 10);
    out[1] = static_cast<std::uint8_t>('0' + byte % 10);
    out[2] = ',';
    return out + 3;
}

std::size_t least(std::size_t a, std::size_t b) { return a < b ? a : b; }

}  // namespace

// The same steps for the rest of the line at once, on the host: the places
// of its numbers are found first, and each run between them is copied
// with one copy of a fixed size, of which the text keeps the run's bytes.
// It is built into take(): a call for every line costs a share of the
// line's work that can be measured.
[[gnu::always_inline]] inline std::uint8_t* QuotedEmitter::put_line_rest(const std::uint8_t* input,
                                                                         std::size_t line_rest,
                                                                         std::uint8_t* out) {
    static_assert(kItemsPerLine <= 64 + 16 && kRunCopy >= kItemsPerLine &&
                  kLineMostRead >= 64 + 16);
    const std::uint64_t all = ~std::uint64_t{0};
    // Bit k of low for byte k, bit k of high for byte 64 + k.
    const std::uint64_t low =
        NumberBytes::marks_of<64>(input) & (line_rest >= 64 ? all : ~(all << line_rest));
    const std::uint64_t high =
        line_rest > 64 ? NumberBytes::marks_of<16>(input + 64) & ~(all << (line_rest - 64)) : 0;
    std::size_t at = 0;
    const auto put_run_up_to = [&](std::size_t stop) {
        if (stop > at) {
            out = open_run(out);
            std::memcpy(out, input + at, kRunCopy);
            out += stop - at;
        }
    };
    const auto put_run_and_number = [&](std::size_t stop) {
        put_run_up_to(stop);
        out = put_number(out, input[stop]);
        at = stop + 1;
    };
    for (std::uint64_t marks = low; marks != 0; marks &= marks - 1) {
        put_run_and_number(static_cast<std::size_t>(std::countr_zero(marks)));
    }
    for (std::uint64_t marks = high; marks != 0; marks &= marks - 1) {
        put_run_and_number(64 + static_cast<std::size_t>(std::countr_zero(marks)));
    }
    put_run_up_to(line_rest);
    return out;
}

// Each step is a byte written as a number, or a run of ordinary bytes up to
// the next one of those or to the end of the line; a line starts before the
// step that begins it.
Emitted QuotedEmitter::take(const std::uint8_t* input, std::size_t count, std::uint8_t* text,
                            std::size_t room) {
    const std::uint8_t* const first = input;
    const std::uint8_t* const end = input + count;
    std::uint8_t* out = text;
    std::uint8_t* const limit = text + room;
    while (input != end && static_cast<std::size_t>(limit - out) >= kMostTextPerByte) {
        if (items_ == 0) {
            out = start_line(out);
        }
        if constexpr (NumberBytes::kFastMarks) {
            if (static_cast<std::size_t>(end - input) >= kLineMostRead &&
                static_cast<std::size_t>(limit - out) >= kLineMostWritten) {
                const std::size_t line_rest = kItemsPerLine - items_;
                out = put_line_rest(input, line_rest, out);
                input += line_rest;
                items_ = 0;
                continue;
            }
        }
        if (NumberBytes::is_stop(*input)) {
            out = put_number(out, *input++);
            count_items(1);
            continue;
        }
        out = open_run(out);
        const std::size_t most =
            least(least(static_cast<std::size_t>(end - input), kItemsPerLine - items_),
                  static_cast<std::size_t>(limit - out));
        const std::size_t run = NumberBytes::copy_ordinary_run(input, most, out);
        input += run;
        out += run;
        count_items(run);
    }
    return Emitted{static_cast<std::size_t>(input - first), static_cast<std::size_t>(out - text)};
}

// Ends the line before (after a number its comma stays; an open run is
// closed) and begins the next one, with no run open.
std::uint8_t* QuotedEmitter::start_line(std::uint8_t* out) {
    if (state_ == State::outside_run) {
        out = put(out, "\r\n", 2);
    } else if (state_ == State::inside_run) {
        out = put(out, "\"\r\n", 3);
    }
    state_ = State::outside_run;
    return put(out, " DB ", 4);
}

// A number closes an open run with a double quote and a comma.
std::uint8_t* QuotedEmitter::put_number(std::uint8_t* out, std::uint8_t byte) {
    if (state_ == State::inside_run) {
        out = put(out, "\",", 2);
    }
    state_ = State::outside_run;
    return put_number_text(out, byte);
}

// Ordinary bytes go inside a run, which a double quote opens.
std::uint8_t* QuotedEmitter::open_run(std::uint8_t* out) {
    if (state_ == State::inside_run) {
        return out;
    }
    state_ = State::inside_run;
    return put(out, "\"", 1);
}

void QuotedEmitter::count_items(std::size_t count) {
    items_ += count;
    if (items_ == kItemsPerLine) {
        items_ = 0;
    }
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
