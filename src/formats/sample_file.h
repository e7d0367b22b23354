// The two packed sample formats of the ATARI's player: SMP and DIG.
//
//     SMP (sndpack)                     DIG (sndnybl)
//     0   3   "DIG"                     0   3   "DIG"
//     3   13  name field                3   16  name field
//     16  2   length word (LE)          19  2   length word (LE)
//     18  1   rate byte                 21  1   rate byte
//     19  n   sample bytes, never 0     22  n   sample bytes, 0 allowed,
//     19+n 1  end byte 0                        up to the file's end
//
// The name field is the WAV's name as typed, less its last four characters,
// filled with zero bytes. The length word is the WAV's data size modulo
// 65536, the rate byte its sample rate / 124 modulo 256: the ATARI plays
// rate byte x 124 samples a second.
//
// Two samples of 8 bits make one sample byte: only their top four bits
// survive. Each format has its own rules for that, as fields of its own: the
// order of the nibbles (SMP's first sample is the high nibble, DIG's the low
// one), what becomes of a packed 0, and whether an end byte follows.
//
// These are the layouts' one table: the README and the ATARI's SMPPLAY
// (atari/smpplay/smpplay.inc) point here, and a test holds SMPPLAY's
// constants to the ones below (tests/atari/constants/).
#pragma once

#include <cstddef>
#include <cstdint>

#include "wav_header.h"

namespace formats {

// Where the two samples of a pair go in their byte.
enum class NibbleOrder : std::uint8_t {
    first_high,  // the first in the high nibble, the second in the low one
    first_low,   // the first in the low nibble, the second in the high one
};

// What becomes of a sample byte that packs to 0.
enum class ZeroRule : std::uint8_t {
    stays_zero,
    becomes_one,  // 0 marks the end of the samples, so no sample byte is 0
};

struct SampleFile {
    std::size_t name_width;
    NibbleOrder nibble_order;
    ZeroRule zero_rule;
    bool end_byte;  // one byte 0 after the last sample byte
};

inline constexpr SampleFile kSmp{
    .name_width = 13,
    .nibble_order = NibbleOrder::first_high,
    .zero_rule = ZeroRule::becomes_one,
    .end_byte = true,
};

inline constexpr SampleFile kDig{
    .name_width = 16,
    .nibble_order = NibbleOrder::first_low,
    .zero_rule = ZeroRule::stays_zero,
    .end_byte = false,
};

// Both formats start with the same magic.
inline constexpr std::size_t kMagicSize = 3;
inline constexpr std::uint8_t kMagic[kMagicSize] = {'D', 'I', 'G'};
inline constexpr std::uint8_t kEndByte = 0;

// Where a format's fields lie: the name field behind the magic, then the
// length word and the rate byte, then the samples.
constexpr std::size_t length_word_offset(const SampleFile& format) {
    return kMagicSize + format.name_width;
}
constexpr std::size_t rate_byte_offset(const SampleFile& format) {
    return length_word_offset(format) + 2;
}
constexpr std::size_t file_header_size(const SampleFile& format) {
    return rate_byte_offset(format) + 1;
}
static_assert(file_header_size(kSmp) == 19 && file_header_size(kDig) == 22);

inline constexpr std::size_t kMaxFileHeaderSize = file_header_size(kDig);
// The rate byte counts steps of 124 samples a second.
inline constexpr std::uint32_t kRateDivisor = 124;

// The rate byte of a WAV's sample rate: the rate divided by 124, truncated
// toward zero, modulo 256.
constexpr std::uint8_t rate_byte(std::int32_t sample_rate) {
    return static_cast<std::uint8_t>(sample_rate / static_cast<std::int32_t>(kRateDivisor));
}

// The samples a second the ATARI plays a recording of `sample_rate` at: its
// rate byte x 124 (0 for a rate byte of 0, which the ATARI does not play).
constexpr std::int32_t played_rate(std::int32_t sample_rate) {
    return rate_byte(sample_rate) * static_cast<std::int32_t>(kRateDivisor);
}

// What the start of a sample file says of it, for the programs that read one.
enum class SampleVerdict {
    ok,
    not_sample_file,  // too short for the magic, or not "DIG"
    other_format,     // a file of the other format (see check_sample_file)
    too_short,        // ends inside its header
    rate_zero,        // nothing would play
};

// What the first `got` bytes of a file (up to its header's size) say.
SampleVerdict check_sample_header(const SampleFile& format, const std::uint8_t* header,
                                  std::size_t got);

// The same for a file named `name`, which is also refused as of the other
// format when its start or its name says so. Both formats begin with "DIG",
// so a reader of one would take a file of the other for its own and play
// noise.
//
// The layout tells where one reading of the header is impossible and the
// other is not. Every file the packers write has a name field of bytes
// other than 0 followed by zero bytes only, and, for any rate that plays, a
// rate byte other than 0.
// Read as DIG, an SMP file's name field is its own and then its length word
// and rate byte, so a name shorter than its field leaves a 0 before a rate
// byte that is not 0; read as SMP, a DIG file's rate byte is the last byte
// of its name field, 0 for a name shorter than its field. Where both
// readings hold (names that fill the fields), the name's extension, ".smp"
// or ".dig" in any case, tells; a file that neither tells is the reader's.
//
// `header` holds the file's first bytes as bytes_to_judge() asks for them:
// a DIG reader's kMaxFileHeaderSize, and an SMP reader's own header, plus
// the three bytes behind it only for a file whose rate byte is 0, which it
// refuses either way; fewer only when the file ends there. A reading that
// the bytes read cannot decide (a DIG rate byte not read, a file that ends
// inside a header) tells nothing, and the name tells instead.
SampleVerdict check_sample_file(const SampleFile& format, const std::uint8_t* header,
                                std::size_t got, const char* name);

// How many bytes of the file's start check_sample_file() wants, once the
// first `got` (the format's header, or fewer when the file ends first) are in.
std::size_t bytes_to_judge(const SampleFile& format, const std::uint8_t* header, std::size_t got);

// The file header (magic, name field, length word, rate byte) for a WAV
// named `wav_name` as typed; returns its length (19 or 22).
std::size_t build_file_header(const SampleFile& format, const WavHeader& wav, const char* wav_name,
                              std::uint8_t* out);

constexpr std::uint8_t pack_nibbles(NibbleOrder order, std::uint8_t first, std::uint8_t second) {
    return order == NibbleOrder::first_high
               ? static_cast<std::uint8_t>((first & 0xF0) | (second >> 4))
               : static_cast<std::uint8_t>((first >> 4) | (second & 0xF0));
}

constexpr std::uint8_t apply_zero_rule(ZeroRule rule, std::uint8_t packed) {
    // Without a branch: the packing runs over every byte of the recording.
    return static_cast<std::uint8_t>(packed | (rule == ZeroRule::becomes_one && packed == 0));
}

constexpr std::uint8_t pack_pair(const SampleFile& format, std::uint8_t first,
                                 std::uint8_t second) {
    return apply_zero_rule(format.zero_rule, pack_nibbles(format.nibble_order, first, second));
}

}  // namespace formats
