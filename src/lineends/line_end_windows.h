// The line-end converters' fast path on the host: a window of 64 input
// bytes with few line ends converted in a fixed number of copies, wherever
// its line ends are. Each converter's convert() states its rule step by
// step and tries a window first where kWindows holds and kWindowMostRead bytes
// are left; a window that is not taken leaves nothing behind, and the rule
// takes the bytes as it always does.
//
// A window's line ends are found all at once (their bit mask: bit k set when
// byte k is one). Each of kMostEndsAtOnce turns copies the window's bytes
// from the end of the last line end on, keeps those up to the next line end
// and goes on with that end's replacement; a turn with no line end left keeps
// nothing, and a last copy brings the bytes after the last line end. Every
// copy is a whole window's width, so a window reads up to kWindowMostRead bytes
// and writes up to twice that.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "line_ends.h"
#include "stop_bytes.h"

namespace lineends::windows {

using CarriageReturns = suite::StopBytes<kCarriageReturn>;
using LineFeeds = suite::StopBytes<kLineFeed>;
using AtariLineEndBytes = suite::StopBytes<kAtariEndOfLine>;

// Windows pay only where a window's bit mask is found in a few instructions.
inline constexpr bool kWindows = AtariLineEndBytes::kFastMarks;
inline constexpr std::size_t kWindow = 64;
inline constexpr unsigned kMostEndsAtOnce = 2;
inline constexpr std::size_t kWindowMostRead = 2 * kWindow;

struct WindowText {
    bool taken;          // false: not a window of the fast path, its text is not to be kept
    unsigned line_ends;  // the line ends it replaced
    std::size_t tail;    // its bytes after the last of them
    std::size_t length;  // the text written to `out`
};

namespace detail {

// The window at `in` with the line ends of `line_end_bits` (kEndLength
// bytes each) replaced; not taken when it holds more than kMostEndsAtOnce.
template <std::size_t kEndLength, std::size_t kReplacementLength>
WindowText replace_line_ends(const std::uint8_t* in, std::uint64_t line_end_bits,
                             const std::uint8_t (&replacement)[kReplacementLength],
                             std::uint8_t* out) {
    std::size_t from = 0;  // the window's bytes before it are in the text
    std::uint8_t* text = out;
    unsigned ends = 0;
    for (unsigned turn = 0; turn < kMostEndsAtOnce; ++turn) {
        const bool found = line_end_bits != 0;
        const std::size_t end =
            found ? static_cast<std::size_t>(std::countr_zero(line_end_bits)) : kWindow;
        std::memcpy(text, in + from, kWindow);
        std::memcpy(text + (end - from), replacement, kReplacementLength);
        text += found ? end - from + kReplacementLength : 0;
        from = found ? end + kEndLength : from;
        ends += found;
        line_end_bits &= line_end_bits - 1;
    }
    std::memcpy(text, in + from, kWindow);
    text += kWindow - from;
    return WindowText{line_end_bits == 0, ends, kWindow - from,
                      static_cast<std::size_t>(text - out)};
}

inline constexpr std::uint8_t kAtariLineEnd[] = {kAtariEndOfLine};
inline constexpr std::uint8_t kPcLineEnd[] = {kCarriageReturn, kLineFeed};
inline constexpr std::uint8_t kLinuxLineEnd[] = {kLineFeed};

}  // namespace detail

// True when every CR or LF of the window is part of a CR LF pair inside it:
// each CR is followed by an LF, each LF follows a CR, and no CR is the
// window's last byte. Only then is each CR LF a line end of its own,
// whatever the bytes around the window.
constexpr bool every_cr_or_lf_in_a_pair(std::uint64_t carriage_returns, std::uint64_t line_feeds) {
    return line_feeds == carriage_returns << 1 && carriage_returns >> (kWindow - 1) == 0;
}

// PC text to ATARI text: a window whose CR LF pairs (no more than
// kMostEndsAtOnce) are its only CR and LF becomes its text with each pair
// replaced by 155. The converter must read the window's first byte as a
// first byte or as an ordinary byte's partner (no CR or LF waits).
inline WindowText to_atari_window(const std::uint8_t* in, std::uint8_t* out) {
    const std::uint64_t carriage_returns = CarriageReturns::marks_of<kWindow>(in);
    if (!every_cr_or_lf_in_a_pair(carriage_returns, LineFeeds::marks_of<kWindow>(in))) {
        return WindowText{false, 0, 0, 0};
    }
    return detail::replace_line_ends<2>(in, carriage_returns, detail::kAtariLineEnd, out);
}

// True when every LF of the window is a lone LF of Linux text whose partner
// lies inside the window: no CR at all, and no LF as the last byte.
constexpr bool every_lf_alone(std::uint64_t carriage_returns, std::uint64_t line_feeds) {
    return carriage_returns == 0 && line_feeds >> (kWindow - 1) == 0;
}

// Linux text to ATARI text: a window whose LFs (no more than
// kMostEndsAtOnce) are all alone becomes its text with each LF replaced by
// 155, whatever the bytes around the window.
inline WindowText to_atari_window_of_lone_lfs(const std::uint8_t* in, std::uint8_t* out) {
    const std::uint64_t line_feeds = LineFeeds::marks_of<kWindow>(in);
    if (!every_lf_alone(CarriageReturns::marks_of<kWindow>(in), line_feeds)) {
        return WindowText{false, 0, 0, 0};
    }
    return detail::replace_line_ends<1>(in, line_feeds, detail::kAtariLineEnd, out);
}

// ATARI text to PC text: a window of no more than kMostEndsAtOnce 155s
// becomes its text with each 155 replaced by CR LF.
inline WindowText to_pc_window(const std::uint8_t* in, std::uint8_t* out) {
    return detail::replace_line_ends<1>(in, AtariLineEndBytes::marks_of<kWindow>(in),
                                        detail::kPcLineEnd, out);
}

// The same for Linux text: each 155 becomes LF.
inline WindowText to_linux_window(const std::uint8_t* in, std::uint8_t* out) {
    return detail::replace_line_ends<1>(in, AtariLineEndBytes::marks_of<kWindow>(in),
                                        detail::kLinuxLineEnd, out);
}

}  // namespace lineends::windows
