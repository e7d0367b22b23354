// The three fields the sound converters take from a WAV file.
//
// The first 44 bytes are taken to be the canonical PCM header, so the sample
// data start at offset 44. Nothing else in them is read or checked:
//
//     offset  width            field
//         22  16 bits          number of channels
//         24  32 bits, signed  sample rate (samples per second)
//         40  32 bits, signed  size of the data chunk in bytes
#pragma once

#include <cstddef>
#include <cstdint>

#include "bytes.h"

namespace sound {

inline constexpr std::size_t kWavHeaderSize = 44;
inline constexpr std::size_t kChannelsOffset = 22;
inline constexpr std::size_t kSampleRateOffset = 24;
inline constexpr std::size_t kDataSizeOffset = 40;

struct WavHeader {
    std::uint16_t channels;
    std::int32_t sample_rate;
    std::int32_t data_size;
};

inline WavHeader decode_wav_header(const std::uint8_t (&block)[kWavHeaderSize]) {
    return WavHeader{suite::read_le16(block, kChannelsOffset),
                     suite::read_le32_signed(block, kSampleRateOffset),
                     suite::read_le32_signed(block, kDataSizeOffset)};
}

}  // namespace sound
