// The preview of a packed sample file: the WAV recording of what the ATARI
// plays for it, unsigned 8-bit mono at the file's own rate.
//
// The samples play at the rate byte x 124 samples a second, two 4-bit
// samples to a byte in the format's nibble order; a sample v becomes the
// level 17 x v, so 0 to 15 span 0 to 255. Which bytes play:
// - SMP: the bytes up to its end byte 0 (every byte, when the file lacks
//   one), as no sample byte of SMP is 0;
// - DIG: every byte behind the header, to the end of the file.
// The length word is not read: it is the recording's size before packing,
// modulo 65536, counting neither the chunks behind its data (which were
// packed all the same) nor more than 64 KB, so only the file's bytes say
// what plays, as they do for the ATARI's player.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sample_file.h"

namespace preview {

// The samples a second that the rate byte gives.
constexpr std::uint32_t playing_rate(std::uint8_t rate_byte) {
    return std::uint32_t{rate_byte} * formats::kRateDivisor;
}

constexpr std::uint8_t wav_level(std::uint8_t sample) {
    return static_cast<std::uint8_t>(17 * sample);
}

// Unpacks a stream of sample bytes given in blocks of any length.
//
// It runs over every byte of a recording, so each byte is one look-up in a
// table of the two levels it plays, in playing order (512 bytes); SMP's end
// byte is found a step of several bytes at a time before the look-ups.
class SampleUnpacker {
public:
    explicit SampleUnpacker(const formats::SampleFile& format);

    // Unpacks `size` sample bytes into WAV levels in playing order, two a
    // byte, into `out` (room for 2 x size); stops at SMP's end byte. Returns
    // the number of levels written.
    std::size_t unpack(const std::uint8_t* in, std::size_t size, std::uint8_t* out);
    // True once SMP's end byte has come: nothing after it plays.
    bool ended() const { return ended_; }

private:
    const formats::SampleFile& format_;
    std::uint8_t levels_[256][2];  // the two levels of each sample byte
    bool ended_ = false;
};

}  // namespace preview
