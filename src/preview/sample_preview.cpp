#include "sample_preview.h"

namespace preview {

// The formats this program reads and writes.
using namespace formats;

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
