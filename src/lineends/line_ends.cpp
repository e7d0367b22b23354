#include "line_ends.h"

#include "line_end_windows.h"
#include "stop_bytes.h"

namespace lineends {

namespace {

using PcLineEndBytes = suite::StopBytes<kCarriageReturn, kLineFeed>;
using AtariLineEndBytes = suite::StopBytes<kAtariEndOfLine>;

using windows::kWindow;
using windows::kWindowMostRead;
using windows::kWindows;
using windows::WindowText;

// CR LF or LF CR: a waiting CR or LF and a partner that is the other one.
constexpr bool completes_pair(std::uint8_t waiting, std::uint8_t partner) {
    return is_pc_line_end(partner) && partner != waiting;
}

}  // namespace

// Step by step: a CR or LF that waits takes its partner; otherwise the run
// of ordinary bytes up to the next CR or LF is copied, and that one waits.
// On the host a window of 64 bytes is a step of its own wherever it allows.
// The output never runs ahead of the input by more than the CR or LF held
// from the block before, so `out` keeps room for the rest of the block, as
// the copy needs, and for a window's copies while kWindowMostRead bytes are
// left.
std::size_t AtariLineEnds::convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::size_t at = 0;
    std::size_t written = 0;
    while (at < size) {
        if (expect_ == Expect::line_partner) {
            written += take_line_partner(in[at++], out + written);
            continue;
        }
        if (kWindows && size - at >= kWindowMostRead && take_window(in + at, out, written)) {
            at += kWindow;
            continue;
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

// A window taken by the fast path (see line_end_windows.h). After its last
// pair the next byte is read as a first byte again; after the last lone LF
// of Linux text, the byte that followed it was its partner, so the next is
// read as if that byte were a first byte (the tail's count then says which).
bool AtariLineEnds::take_window(const std::uint8_t* in, std::uint8_t* out, std::size_t& written) {
    WindowText window = WindowText{false, 0, 0, 0};
    Expect after_last_end = Expect::first;
    if (lone_lf_ends_line_) {
        window = windows::to_atari_window_of_lone_lfs(in, out + written);
        after_last_end = Expect::partner;
    }
    if (!window.taken) {
        window = windows::to_atari_window(in, out + written);
        after_last_end = Expect::first;
    }
    if (!window.taken) {
        return false;
    }
    if (window.line_ends > 0) {
        expect_ = after_last_end;
        change_count_ += window.line_ends;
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
    put_held_alone(out);
    if (is_pc_line_end(partner)) {
        held_ = partner;
        return 1;
    }
    out[1] = partner;
    expect_ = Expect::first;
    return 2;
}

// A CR or LF that found no partner: copied as it is, but for the lone LF of
// Linux text, which ends its line.
std::size_t AtariLineEnds::put_held_alone(std::uint8_t* out) {
    if (lone_lf_ends_line_ && held_ == kLineFeed) {
        out[0] = kAtariEndOfLine;
        ++change_count_;
    } else {
        out[0] = held_;
    }
    return 1;
}

std::size_t AtariLineEnds::finish(std::uint8_t* out) {
    const std::size_t written = supply_end(out);
    expect_ = Expect::first;
    note_output(out, written);
    return written;
}

// The end of the text, in one of three ways, each one change. A CR or LF or
// a first byte that waits has no partner, so its partner is a 155 (the CR or
// LF is written before it; the first byte was copied already; the lone LF of
// Linux text is that 155 itself). Otherwise the
// last byte was read as a partner, and a 155 follows unless it was one; an
// empty text gets none.
std::size_t AtariLineEnds::supply_end(std::uint8_t* out) {
    std::size_t written = 0;
    switch (expect_) {
        case Expect::line_partner:
            if (lone_lf_ends_line_ && held_ == kLineFeed) {
                return put_held_alone(out);  // the last line's own end
            }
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
// copies while kWindowMostRead bytes are left.
std::size_t PcLineEnds::convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::size_t at = 0;
    std::size_t written = 0;
    while (at < size) {
        if (kWindows && size - at >= kWindowMostRead && take_window(in + at, out, written)) {
            at += kWindow;
            continue;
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

bool PcLineEnds::take_window(const std::uint8_t* in, std::uint8_t* out, std::size_t& written) {
    const WindowText window = lf_only_ ? windows::to_linux_window(in, out + written)
                                       : windows::to_pc_window(in, out + written);
    if (!window.taken) {
        return false;
    }
    change_count_ += window.line_ends;
    written += window.length;
    return true;
}

std::size_t PcLineEnds::put_pc_line_end(std::uint8_t* out) {
    ++change_count_;
    if (lf_only_) {
        out[0] = kLineFeed;
        return 1;
    }
    out[0] = kCarriageReturn;
    out[1] = kLineFeed;
    return 2;
}

}  // namespace lineends
