#include "wav_header.h"

namespace sound {

namespace {

constexpr std::size_t kRiffSizeOffset = 4;
constexpr std::size_t kFormatSizeOffset = 16;
constexpr std::size_t kFormatOffset = 20;
constexpr std::size_t kByteRateOffset = 28;
constexpr std::size_t kBlockAlignOffset = 32;
constexpr std::size_t kBitsOffset = 34;
constexpr std::uint32_t kFormatChunkSize = 16;
constexpr std::uint16_t kPcm = 1;

void put_tag(std::uint8_t* out, const char (&tag)[5]) {
    for (std::size_t i = 0; i < 4; ++i) {
        out[i] = static_cast<std::uint8_t>(tag[i]);
    }
}

}  // namespace

void build_mono_8bit_wav_header(std::uint32_t sample_rate, std::uint32_t data_size,
                                std::uint8_t (&out)[kWavHeaderSize]) {
    put_tag(out, "RIFF");
    suite::write_le32(out, kRiffSizeOffset,
                      static_cast<std::uint32_t>(kWavHeaderSize - 8) + data_size);
    put_tag(out + 8, "WAVE");
    put_tag(out + 12, "fmt ");
    suite::write_le32(out, kFormatSizeOffset, kFormatChunkSize);
    suite::write_le16(out, kFormatOffset, kPcm);
    suite::write_le16(out, kChannelsOffset, 1);
    suite::write_le32(out, kSampleRateOffset, sample_rate);
    suite::write_le32(out, kByteRateOffset, sample_rate);
    suite::write_le16(out, kBlockAlignOffset, 1);
    suite::write_le16(out, kBitsOffset, 8);
    put_tag(out + 36, "data");
    suite::write_le32(out, kDataSizeOffset, data_size);
}

}  // namespace sound
