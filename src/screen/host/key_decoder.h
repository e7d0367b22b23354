// The keys in the bytes a terminal sends from its keyboard.
//
// Bytes go in as they are read; keys come out one at a time, the oldest
// first. A key is one byte, or an escape sequence, which counts as one key
// with the code 0:
//
//     bytes waiting                          key   bytes taken
//     b            (b is not ESC)            b     1
//     ESC ESC                                ESC   1   ESC pressed twice
//     ESC [ ... f  (f the first of 40h-7Eh)  0     up to f   arrows, function keys
//     ESC O x                                0     3   the same in application mode
//     ESC x        (x not ESC, [ or O)       0     2   Alt with a key
//     ESC, and nothing more within the gap   ESC   1
//     ESC [ ... or ESC O, unfinished         0     all   a sequence cut short
//       within the gap
//
// So ESC is byte 27 with nothing after it within a short gap. Time is given
// by the caller, in nanoseconds of any steady clock; the gap is counted from
// the first look at a waiting ESC. A sequence not yet complete and still
// within its gap gives no key: the caller looks again later.
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

class KeyDecoder {
public:
    // A lone ESC is the ESC key once nothing followed it for this long.
    static constexpr std::int64_t kEscapeGap = 40'000'000;
    // Bytes kept until they make a key.
    static constexpr std::size_t kCapacity = 64;

    // Room for more bytes; bytes beyond it are not taken.
    std::size_t room() const { return kCapacity - length_; }
    bool empty() const { return length_ == 0; }

    // Appends up to room() of `count` bytes.
    void add(const std::uint8_t* bytes, std::size_t count);
    // Takes the first whole key at `time`: true with its code, false when no
    // key is complete yet.
    bool next(std::uint8_t& key, std::int64_t time);

private:
    // The length of the escape sequence in front, 0 while it is unfinished.
    std::size_t sequence_length() const;
    void drop(std::size_t count);

    std::uint8_t pending_[kCapacity];
    std::size_t length_ = 0;
    std::int64_t escape_seen_ = -1;  // when the ESC in front was first looked at
};

}  // namespace suite
