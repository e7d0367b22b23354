#include "sample_preview.h"

namespace preview {

// The formats this program reads and writes.
using namespace formats;

SampleVerdict check_sample_header(const formats::SampleFile& format, const std::uint8_t* header,
                                  std::size_t got) {
    if (got < formats::kMagicSize) {
        return SampleVerdict::not_sample_file;
    }
    for (std::size_t i = 0; i < formats::kMagicSize; ++i) {
        if (header[i] != formats::kMagic[i]) {
            return SampleVerdict::not_sample_file;
        }
    }
    if (got < formats::file_header_size(format)) {
        return SampleVerdict::too_short;
    }
    return header[formats::rate_byte_offset(format)] == 0 ? SampleVerdict::rate_zero
                                                          : SampleVerdict::ok;
}

std::size_t SampleUnpacker::unpack(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::uint8_t* start = out;
    const bool first_high = format_.nibble_order == formats::NibbleOrder::first_high;
    for (std::size_t i = 0; i < size && !ended_; ++i) {
        const std::uint8_t byte = in[i];
        if (format_.end_byte && byte == formats::kEndByte) {
            ended_ = true;
            break;
        }
        const std::uint8_t high = byte >> 4;
        const std::uint8_t low = byte & 0x0F;
        *out++ = wav_level(first_high ? high : low);
        *out++ = wav_level(first_high ? low : high);
    }
    return static_cast<std::size_t>(out - start);
}

}  // namespace preview
