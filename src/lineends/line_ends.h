// Line ends of the PC (CR LF, bytes 13 10) and of the ATARI (the single byte
// 155), converted block by block.
//
// Both converters are fed the input in blocks of any size and keep what a
// block boundary cuts in half, so the result does not depend on how the
// input was split. They count their changes in 64 bits: a file of several
// GiB can hold more line ends than a 32-bit count could show.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lineends {

inline constexpr std::uint8_t kCarriageReturn = 13;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kAtariEndOfLine = 155;

inline constexpr bool is_pc_line_end(std::uint8_t byte) {
    return byte == kCarriageReturn || byte == kLineFeed;
}

// The PC text's line ends: the pairs of DOS text (CR LF), or also the lone
// LF of Linux text (the programs' --lf).
enum class PcText : std::uint8_t { dos, linux };

// PC text to ATARI text (TO9B).
//
// A CR LF or LF CR pair becomes one 155; pairs are taken from left to right,
// and a CR or LF that is not part of a pair is copied as it is. The text
// always ends with 155: when the input does not end with a pair or with a
// 155 of its own, finish() supplies one. Each pair replaced and each supplied
// end counts as one change. An empty input gives an empty output.
//
// The bytes are read two at a time, a first byte and its partner, and only a
// CR or LF read as the first byte can pair with its partner. Ordinary bytes
// never pair, but they still take part in the counting of first and partner:
// a 155 at the very end counts as the text's own end only when it was read
// as a partner; read as a first byte, it still gets a supplied end after it.
//
// Linux text (PcText::linux) has one more rule: an LF that is not part of a
// pair is a line end of its own and becomes 155 too, one change; a lone CR
// is still copied as it is.
class AtariLineEnds {
public:
    explicit AtariLineEnds(PcText text = PcText::dos) : lone_lf_ends_line_(text == PcText::linux) {}

    // The most a block of `size` input bytes can give.
    static constexpr std::size_t output_max(std::size_t size) { return size + 1; }
    // The most finish() can give.
    static constexpr std::size_t kFinishMax = 2;

    // Converts the next block of the input into `out`; returns the number of
    // bytes written there.
    std::size_t convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out);
    // Ends the text after the last block; returns the number of bytes
    // written into `out`.
    std::size_t finish(std::uint8_t* out);

    std::uint64_t change_count() const { return change_count_; }

private:
    enum class Expect : std::uint8_t {
        first,         // the next byte is read as a first byte
        partner,       // an ordinary first byte, already copied, waits for its partner
        line_partner,  // a CR or LF waits for its partner
    };

    // Converts a window of the fast path and adds its text to `written`;
    // false, with nothing written, when the window is not one of it.
    bool take_window(const std::uint8_t* in, std::uint8_t* out, std::size_t& written);
    void read_ordinary_bytes(std::size_t count);
    void hold_line_end(std::uint8_t line_end);
    std::size_t take_line_partner(std::uint8_t partner, std::uint8_t* out);
    std::size_t put_held_alone(std::uint8_t* out);
    std::size_t supply_end(std::uint8_t* out);
    void note_output(const std::uint8_t* out, std::size_t written);

    bool lone_lf_ends_line_;
    Expect expect_ = Expect::first;
    std::uint8_t held_ = 0;  // the CR or LF that waits, with line_partner
    bool any_output_ = false;
    std::uint8_t last_output_ = 0;
    std::uint64_t change_count_ = 0;
};

// ATARI text to PC text (FROM9B): every 155 becomes CR LF (for Linux text,
// LF), one change each; every other byte, CR and LF included, is copied.
// Nothing is added at the end.
class PcLineEnds {
public:
    explicit PcLineEnds(PcText text = PcText::dos) : lf_only_(text == PcText::linux) {}

    static constexpr std::size_t output_max(std::size_t size) { return 2 * size; }

    std::size_t convert(const std::uint8_t* in, std::size_t size, std::uint8_t* out);

    std::uint64_t change_count() const { return change_count_; }

private:
    bool take_window(const std::uint8_t* in, std::uint8_t* out, std::size_t& written);
    std::size_t put_pc_line_end(std::uint8_t* out);

    bool lf_only_;
    std::uint64_t change_count_ = 0;
};

}  // namespace lineends
