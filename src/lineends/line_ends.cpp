#include "line_ends.h"

#include <cstring>

namespace lineends {

namespace {

// Text is scanned a machine word at a time: most words hold no line end at
// all and are copied whole.
using Word = std::size_t;
constexpr Word kOnes = ~Word{0} / 0xFF;  // 0x0101...01
constexpr Word kHighBits = kOnes * 0x80;

Word load_word(const std::uint8_t* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

void store_word(std::uint8_t* bytes, Word word) { std::memcpy(bytes, &word, sizeof word); }

// True when any byte of `word` equals `byte` (exact: a borrow can only
// spread above a byte that matched).
constexpr bool holds_byte(Word word, std::uint8_t byte) {
    const Word differences = word ^ (kOnes * byte);
    return ((differences - kOnes) & ~differences & kHighBits) != 0;
}

constexpr bool holds_pc_line_end(Word word) {
    return holds_byte(word, kCarriageReturn) || holds_byte(word, kLineFeed);
}

}  // namespace

std::size_t AtariLineEnds::convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::size_t at = 0;
    std::size_t written = 0;
    while (at < size) {
        if (expect_ == Expect::line_partner) {
            const std::uint8_t partner = in[at++];
            if (is_pc_line_end(partner) && partner != held_) {
                out[written++] = kAtariEndOfLine;
                ++change_count_;
                expect_ = Expect::first;
            } else if (is_pc_line_end(partner)) {
                // CR CR or LF LF: the first stands alone, the second may
                // start a pair with the byte after it.
                out[written++] = held_;
            } else {
                out[written++] = held_;
                out[written++] = partner;
                expect_ = Expect::first;
            }
            continue;
        }
        // A run of ordinary bytes is copied as it is; its length decides
        // whether the byte after it is read as a first byte or as a partner,
        // which matters for a CR or LF only as far as both make it wait.
        const std::size_t run_start = at;
        while (size - at >= sizeof(Word) && !holds_pc_line_end(load_word(in + at))) {
            store_word(out + written, load_word(in + at));
            at += sizeof(Word);
            written += sizeof(Word);
        }
        while (at < size && !is_pc_line_end(in[at])) {
            out[written++] = in[at++];
        }
        if ((at - run_start) % 2 == 1) {
            expect_ = expect_ == Expect::first ? Expect::partner : Expect::first;
        }
        if (at < size) {
            held_ = in[at++];
            expect_ = Expect::line_partner;
        }
    }
    if (written > 0) {
        any_output_ = true;
        last_output_ = out[written - 1];
    }
    return written;
}

std::size_t AtariLineEnds::finish(std::uint8_t* out) {
    std::size_t written = 0;
    switch (expect_) {
        case Expect::line_partner:
            out[written++] = held_;
            out[written++] = kAtariEndOfLine;
            ++change_count_;
            break;
        case Expect::partner:
            out[written++] = kAtariEndOfLine;
            ++change_count_;
            break;
        case Expect::first:
            if (any_output_ && last_output_ != kAtariEndOfLine) {
                out[written++] = kAtariEndOfLine;
                ++change_count_;
            }
            break;
    }
    expect_ = Expect::first;
    if (written > 0) {
        any_output_ = true;
        last_output_ = out[written - 1];
    }
    return written;
}

std::size_t PcLineEnds::convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < size) {
        std::size_t end = size;
        if (size - at >= sizeof(Word)) {
            const Word word = load_word(in + at);
            if (!holds_byte(word, kAtariEndOfLine)) {
                store_word(out + written, word);
                at += sizeof(Word);
                written += sizeof(Word);
                continue;
            }
            end = at + sizeof(Word);
        }
        for (; at < end; ++at) {
            // Without a branch: the byte (or CR) goes first, and the LF
            // after it is kept only when the byte was 155.
            const std::uint8_t byte = in[at];
            const bool line_end = byte == kAtariEndOfLine;
            out[written] = line_end ? kCarriageReturn : byte;
            out[written + 1] = kLineFeed;
            written += line_end ? 2 : 1;
        }
    }
    change_count_ += written - size;
    return written;
}

}  // namespace lineends
