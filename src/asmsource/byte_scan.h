// Copying a run of text up to the next byte of a small set (the line ends,
// the quote), a machine word at a time: most bytes of a text are ordinary,
// and the emitters copy them in runs up to the next one that needs a rule.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace asmsource {

namespace scan_detail {

using Word = std::uintptr_t;
inline constexpr Word kOnes = ~Word{0} / 0xFF;  // 0x0101...01
inline constexpr Word kHighs = kOnes * 0x80;    // 0x8080...80

// A word whose lowest set bit is the high bit of the first byte of `word`
// equal to `byte` (bits above it may be set by borrows, never bits below).
constexpr Word first_equal_mask(Word word, std::uint8_t byte) {
    Word difference = word ^ (kOnes * byte);
    return (difference - kOnes) & ~difference & kHighs;
}

}  // namespace scan_detail

// Copies the bytes of [from, end) up to the first one of `kStops` to `out`
// and returns where it stopped (that byte, or `end`). Whole words are
// stored, so bytes past the copied ones may be written too, but never more
// in all than [from, end) holds: `out` needs room for that many.
template <std::uint8_t... kStops>
const std::uint8_t* copy_up_to_first_of(const std::uint8_t* from, const std::uint8_t* end,
                                        std::uint8_t* out) {
    using scan_detail::Word;
    // Both targets are little-endian: the first byte in memory is the lowest.
    while (static_cast<std::size_t>(end - from) >= sizeof(Word)) {
        Word word;
        std::memcpy(&word, from, sizeof word);
        std::memcpy(out, &word, sizeof word);
        Word found = (scan_detail::first_equal_mask(word, kStops) | ...);
        if (found != 0) {
            return from + std::countr_zero(found) / 8;
        }
        from += sizeof(Word);
        out += sizeof(Word);
    }
    while (from != end && ((*from != kStops) && ...)) {
        *out++ = *from++;
    }
    return from;
}

}  // namespace asmsource
