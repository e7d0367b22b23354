#include "line_ends.h"

#include <bit>
#include <cstring>

#include "stop_bytes.h"

namespace lineends {

namespace {

using PcLineEndBytes = suite::StopBytes<kCarriageReturn, kLineFeed>;
using AtariLineEndBytes = suite::StopBytes<kAtariEndOfLine>;

using CarriageReturns = suite::StopBytes<kCarriageReturn>;
using LineFeeds = suite::StopBytes<kLineFeed>;

// CR LF or LF CR: a waiting CR or LF and a partner that is the other one.
constexpr bool completes_pair(std::uint8_t waiting, std::uint8_t partner) {
    return is_pc_line_end(partner) && partner != waiting;
}

// Both converters' fast path, on the host: a window of 64 input bytes that
// holds no more than kMostEndsAtOnce line ends, converted in that many turns
// wherever they are. The window's marks tell where its line ends are, and
// each turn copies the window's bytes from the end of the last line end
// on: the text keeps those up to the next line end and goes on with that
// end's replacement. A turn with no line end left keeps nothing, and the
// last copy brings the bytes after the last line end. Each copy is a whole
// window's width, so a window reads up to kWindowReach bytes and writes up
// to twice that.
constexpr bool kWindows = AtariLineEndBytes::kFastMarks;
constexpr std::size_t kWindow = 64;
constexpr unsigned kMostEndsAtOnce = 2;
constexpr std::size_t kWindowReach = 2 * kWindow;

struct Window {
    bool converted;      // false: it held more line ends, and its text is not to be kept
    unsigned ends;       // its line ends
    std::size_t tail;    // its bytes after the last line end
    std::size_t length;  // its text
};

template <std::size_t kEndLength, std::size_t kReplacementLength>
Window replace_line_ends(const std::uint8_t* in, std::uint64_t marks,
                         const std::uint8_t (&replacement)[kReplacementLength], std::uint8_t* out) {
    std::size_t from = 0;  // the window's bytes before it are in the text
    std::uint8_t* text = out;
    unsigned ends = 0;
    for (unsigned turn = 0; turn < kMostEndsAtOnce; ++turn) {
        const bool found = marks != 0;
        const std::size_t end = found ? static_cast<std::size_t>(std::countr_zero(marks)) : kWindow;
        std::memcpy(text, in + from, kWindow);
        std::memcpy(text + (end - from), replacement, kReplacementLength);
        text += found ? end - from + kReplacementLength : 0;
        from = found ? end + kEndLength : from;
        ends += found;
        marks &= marks - 1;
    }
    std::memcpy(text, in + from, kWindow);
    text += kWindow - from;
    return Window{marks == 0, ends, kWindow - from, static_cast<std::size_t>(text - out)};
}

constexpr std::uint8_t kAtariLineEnd[] = {kAtariEndOfLine};
constexpr std::uint8_t kPcLineEnd[] = {kCarriageReturn, kLineFeed};

}  // namespace

// Step by step: a CR or LF that waits takes its partner; otherwise the run
// of ordinary bytes up to the next CR or LF is copied, and that one waits.
// On the host a window of 64 bytes is a step of its own wherever it allows.
// The output never runs ahead of the input by more than the CR or LF held
// from the block before, so `out` keeps room for the rest of the block, as
// the copy needs, and for a window's copies while kWindowReach bytes are
// left.
std::size_t AtariLineEnds::convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::size_t at = 0;
    std::size_t written = 0;
    while (at < size) {
        if (expect_ == Expect::line_partner) {
            written += take_line_partner(in[at++], out + written);
            continue;
        }
        if constexpr (kWindows) {
            if (size - at >= kWindowReach && convert_window(in + at, out, written)) {
                at += kWindow;
                continue;
            }
        }
        const std::size_t run =
            PcLineEndBytes::copy_ordinary_run(in + at, size - at, out + written);
        at += run;
        written += run;
        read_ordinary_bytes(run);
        if (at < size) {
            hold_line_end(in[at++]);
        }
    }
    note_output(out, written);
    return written;
}

// A window whose every CR or LF is part of a CR LF pair inside it: the
// pairs become 155, and after the last of them the next byte is read as a
// first byte again. Adds the window's text to `written` and returns true;
// returns false, with nothing written, for any other window.
bool AtariLineEnds::convert_window(const std::uint8_t* in, std::uint8_t* out,
                                   std::size_t& written) {
    const std::uint64_t carriage_returns = CarriageReturns::marks_of<64>(in);
    if (LineFeeds::marks_of<64>(in) != carriage_returns << 1 ||
        carriage_returns >> (kWindow - 1) != 0) {
        return false;
    }
    const Window window = replace_line_ends<2>(in, carriage_returns, kAtariLineEnd, out + written);
    if (!window.converted) {
        return false;
    }
    if (window.ends > 0) {
        expect_ = Expect::first;
        change_count_ += window.ends;
    }
    read_ordinary_bytes(window.tail);
    written += window.length;
    return true;
}

// Ordinary bytes are read by turns as a first byte and as its partner, and
// never pair: an odd number of them changes only which comes next.
void AtariLineEnds::read_ordinary_bytes(std::size_t count) {
    if (count % 2 == 1) {
        expect_ = expect_ == Expect::first ? Expect::partner : Expect::first;
    }
}

// A CR or LF read as a first byte waits for its partner. Read as the partner
// of an ordinary byte it waits too: that byte stands alone, and the CR or LF
// may start a pair with the byte after it.
void AtariLineEnds::hold_line_end(std::uint8_t line_end) {
    held_ = line_end;
    expect_ = Expect::line_partner;
}

// The partner of a waiting CR or LF: a pair becomes 155. CR CR or LF LF
// leave the first alone and the second waits in its turn; any other partner
// is copied after the line end that waited.
std::size_t AtariLineEnds::take_line_partner(std::uint8_t partner, std::uint8_t* out) {
    if (completes_pair(held_, partner)) {
        out[0] = kAtariEndOfLine;
        ++change_count_;
        expect_ = Expect::first;
        return 1;
    }
    out[0] = held_;
    if (is_pc_line_end(partner)) {
        held_ = partner;
        return 1;
    }
    out[1] = partner;
    expect_ = Expect::first;
    return 2;
}

std::size_t AtariLineEnds::finish(std::uint8_t* out) {
    const std::size_t written = supply_end(out);
    expect_ = Expect::first;
    note_output(out, written);
    return written;
}

// The end of the text, in one of three ways, each one change. A CR or LF or
// a first byte that waits has no partner, so its partner is a 155 (the CR or
// LF is written before it; the first byte was copied already). Otherwise the
// last byte was read as a partner, and a 155 follows unless it was one; an
// empty text gets none.
std::size_t AtariLineEnds::supply_end(std::uint8_t* out) {
    std::size_t written = 0;
    switch (expect_) {
        case Expect::line_partner:
            out[written++] = held_;
            break;
        case Expect::partner:
            break;
        case Expect::first:
            if (!any_output_ || last_output_ == kAtariEndOfLine) {
                return 0;
            }
            break;
    }
    out[written++] = kAtariEndOfLine;
    ++change_count_;
    return written;
}

void AtariLineEnds::note_output(const std::uint8_t* out, std::size_t written) {
    if (written > 0) {
        any_output_ = true;
        last_output_ = out[written - 1];
    }
}

// Step by step: the run of bytes up to the next 155 is copied, and the 155
// is written as CR LF; on the host a window of 64 bytes is a step of its
// own wherever it allows. `out` has room for twice the block, so also for
// the rest of the block after any number of CR LF, and for a window's
// copies while kWindowReach bytes are left.
std::size_t PcLineEnds::convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::size_t at = 0;
    std::size_t written = 0;
    while (at < size) {
        if constexpr (kWindows) {
            if (size - at >= kWindowReach && convert_window(in + at, out, written)) {
                at += kWindow;
                continue;
            }
        }
        const std::size_t run =
            AtariLineEndBytes::copy_ordinary_run(in + at, size - at, out + written);
        at += run;
        written += run;
        if (at < size) {
            ++at;
            written += put_pc_line_end(out + written);
        }
    }
    return written;
}

// Any window with no more than kMostEndsAtOnce 155s: each becomes CR LF.
bool PcLineEnds::convert_window(const std::uint8_t* in, std::uint8_t* out, std::size_t& written) {
    const Window window =
        replace_line_ends<1>(in, AtariLineEndBytes::marks_of<64>(in), kPcLineEnd, out + written);
    if (!window.converted) {
        return false;
    }
    change_count_ += window.ends;
    written += window.length;
    return true;
}

std::size_t PcLineEnds::put_pc_line_end(std::uint8_t* out) {
    out[0] = kCarriageReturn;
    out[1] = kLineFeed;
    ++change_count_;
    return 2;
}

}  // namespace lineends
