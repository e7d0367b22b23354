#include "wav_header.h"

namespace formats {

namespace {

constexpr std::size_t kRiffSizeOffset = 4;
constexpr std::size_t kByteRateOffset = 28;
constexpr std::size_t kBlockAlignOffset = 32;

void put_tag(std::uint8_t* out, const char (&tag)[kTagSize + 1]) {
    for (std::size_t i = 0; i < kTagSize; ++i) {
        out[i] = static_cast<std::uint8_t>(tag[i]);
    }
}

}  // namespace

void build_mono_8bit_wav_header(std::uint32_t sample_rate, std::uint32_t data_size,
                                std::uint8_t (&out)[kWavHeaderSize]) {
    put_tag(out + kRiffTagOffset, kRiffTag);
    suite::write_le32(out, kRiffSizeOffset,
                      static_cast<std::uint32_t>(kWavHeaderSize - 8) + data_size);
    put_tag(out + kWaveTagOffset, kWaveTag);
    put_tag(out + kFormatTagOffset, kFormatTag);
    suite::write_le32(out, kFormatSizeOffset, kFormatChunkSize);
    suite::write_le16(out, kFormatOffset, kPcm);
    suite::write_le16(out, kChannelsOffset, kMono);
    suite::write_le32(out, kSampleRateOffset, sample_rate);
    suite::write_le32(out, kByteRateOffset, sample_rate);
    suite::write_le16(out, kBlockAlignOffset, 1);
    suite::write_le16(out, kBitsOffset, kSampleBits);
    put_tag(out + kDataTagOffset, kDataTag);
    suite::write_le32(out, kDataSizeOffset, data_size);
}

}  // namespace formats
