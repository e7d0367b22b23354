// The canonical 44-byte header of a PCM WAV file, which the sound converters
// read and the previews write.
//
//     offset  width            field
//          0  4                "RIFF"
//          4  32 bits          size of the file less 8
//          8  4                "WAVE"
//         12  4                "fmt "
//         16  32 bits          size of the format chunk: 16
//         20  16 bits          format: 1 for PCM
//         22  16 bits          number of channels
//         24  32 bits, signed  sample rate (samples per second)
//         28  32 bits          bytes per second
//         32  16 bits          bytes per sample of all channels
//         34  16 bits          bits per sample
//         36  4                "data"
//         40  32 bits, signed  size of the data chunk in bytes
//
// The converters take the sample data to start at offset 44 and read only
// the number of channels, the sample rate and the data size, whatever the
// header holds; the other fields only tell them what to warn of (see
// wav_findings.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "bytes.h"

namespace formats {

inline constexpr std::size_t kWavHeaderSize = 44;
inline constexpr std::size_t kRiffTagOffset = 0;
inline constexpr std::size_t kWaveTagOffset = 8;
inline constexpr std::size_t kFormatTagOffset = 12;
inline constexpr std::size_t kFormatSizeOffset = 16;
inline constexpr std::size_t kFormatOffset = 20;
inline constexpr std::size_t kChannelsOffset = 22;
inline constexpr std::size_t kSampleRateOffset = 24;
inline constexpr std::size_t kBitsOffset = 34;
inline constexpr std::size_t kDataTagOffset = 36;
inline constexpr std::size_t kDataSizeOffset = 40;

inline constexpr std::size_t kTagSize = 4;
inline constexpr char kRiffTag[] = "RIFF";
inline constexpr char kWaveTag[] = "WAVE";
inline constexpr char kFormatTag[] = "fmt ";
inline constexpr char kDataTag[] = "data";
inline constexpr std::uint32_t kFormatChunkSize = 16;
inline constexpr std::uint16_t kPcm = 1;
// The recordings the converters are made for: one channel of 8-bit samples.
inline constexpr std::uint16_t kMono = 1;
inline constexpr std::uint16_t kSampleBits = 8;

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

// The largest even data size whose file size still fits the RIFF size field.
inline constexpr std::uint32_t kLargestWavData = (0xFFFFFFFFu - (kWavHeaderSize - 8)) & ~1u;

// The header of an unsigned 8-bit mono recording of `data_size` bytes (even,
// at most kLargestWavData) at `sample_rate` samples a second.
void build_mono_8bit_wav_header(std::uint32_t sample_rate, std::uint32_t data_size,
                                std::uint8_t (&out)[kWavHeaderSize]);

}  // namespace formats
