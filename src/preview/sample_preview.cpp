#include "sample_preview.h"

#include <cstring>

#include "stop_bytes.h"

namespace preview {

// The formats this program reads and writes.
using namespace formats;

namespace {

using EndBytes = suite::StopBytes<kEndByte>;

}  // namespace

SampleUnpacker::SampleUnpacker(const formats::SampleFile& format) : format_(format) {
    const bool first_high = format_.nibble_order == formats::NibbleOrder::first_high;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const std::uint8_t high = static_cast<std::uint8_t>(byte >> 4);
        const std::uint8_t low = static_cast<std::uint8_t>(byte & 0x0F);
        levels_[byte][0] = wav_level(first_high ? high : low);
        levels_[byte][1] = wav_level(first_high ? low : high);
    }
}

std::size_t SampleUnpacker::unpack(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    if (ended_) {
        return 0;
    }
    std::size_t playing = size;
    if (format_.end_byte) {
        playing = EndBytes::find_stop(in, size);
        ended_ = playing < size;
    }
    for (std::size_t i = 0; i < playing; ++i) {
        std::memcpy(out + 2 * i, levels_[in[i]], 2);
    }
    return 2 * playing;
}

}  // namespace preview
