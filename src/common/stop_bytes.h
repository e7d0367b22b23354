// The few byte values of a text that have a rule of their own (the line
// ends, the double quote), and the copying of the ordinary bytes between
// them.
//
// Most bytes of a text are ordinary: a converter copies them as they are.
// So each of its rules reads as two steps: copy the run of ordinary bytes,
// then handle the stop byte that ends it.
//
//     using LineEndBytes = suite::StopBytes<13, 10>;
//     std::size_t run = LineEndBytes::copy_ordinary_run(in, size, out);
//     // in[run] is 13 or 10, or run == size
//
// The run is found a machine word at a time, since most words of a text hold
// no stop byte at all and go whole from input to output.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace suite {

namespace stop_bytes_detail {

using Word = std::uintptr_t;
inline constexpr Word kOnes = ~Word{0} / 0xFF;  // 0x0101...01
inline constexpr Word kHighs = kOnes * 0x80;    // 0x8080...80

// Both targets keep the first byte of a word in its lowest bits.
static_assert(std::endian::native == std::endian::little);

// A word whose lowest set bit is the high bit of the first byte of `word`
// that equals `byte`, or 0 when none does. Bits above that one may be set
// by a borrow, never bits below it.
constexpr Word first_equal_mark(Word word, std::uint8_t byte) {
    const Word difference = word ^ (kOnes * byte);
    return (difference - kOnes) & ~difference & kHighs;
}

// The place in its word of the byte that a mark points to.
constexpr std::size_t marked_byte(Word mark) {
    return static_cast<std::size_t>(std::countr_zero(mark)) / 8;
}

}  // namespace stop_bytes_detail

template <std::uint8_t... kStops>
class StopBytes {
public:
    static constexpr bool is_stop(std::uint8_t byte) { return ((byte == kStops) || ...); }

    // Copies the ordinary bytes at the start of [bytes, bytes + size) to
    // `out` and returns their number: the offset of the first stop byte, or
    // `size` when there is none. The stop byte itself is not copied, but
    // whole words are stored, so `out` needs room for `size` bytes.
    static std::size_t copy_ordinary_run(const std::uint8_t* bytes, std::size_t size,
                                         std::uint8_t* out) {
        using namespace stop_bytes_detail;
        std::size_t at = 0;
        for (; size - at >= sizeof(Word); at += sizeof(Word)) {
            Word word;
            std::memcpy(&word, bytes + at, sizeof word);
            std::memcpy(out + at, &word, sizeof word);
            if (const Word stop = (first_equal_mark(word, kStops) | ...); stop != 0) {
                return at + marked_byte(stop);
            }
        }
        for (; at < size && !is_stop(bytes[at]); ++at) {
            out[at] = bytes[at];
        }
        return at;
    }
};

}  // namespace suite
