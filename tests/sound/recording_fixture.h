// Recordings built in the snd2smp tests: WAV files of any layout, made from
// samples given as numbers of full scale +-1.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace sound::test {

// Builds whole WAV files in memory as byte strings, so that a test can state a recording as plain
// numbers. sine gives the samples of one channel, the caller interleaves them where there are
// more, and wav_of_frames encodes them as WavLayout says and puts the chunks around them. Sizes in
// the headers are taken from the bytes really made, and le writes the numbers in them low byte
// first. Nothing is kept between calls.
enum class Encoding { unsigned8, pcm16, pcm24, float32 };

struct WavLayout {
    Encoding encoding = Encoding::pcm16;
    int channels = 1;
    std::uint32_t rate = 44100;
    bool list_chunk_before_data = false;  // a LIST chunk of tags before the data
};

// Keeps only the low `bytes` bytes: le(0x1234, 2) gives 34 12. At most 4 may be asked for, as a
// shift by 32 is undefined.
inline std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
    return out;
}

// A WAV of `frames` (channels interleaved).
inline std::string wav_of_frames(const WavLayout& layout, const std::vector<double>& frames) {
    const int width = layout.encoding == Encoding::unsigned8 ? 1
                      : layout.encoding == Encoding::pcm16   ? 2
                      : layout.encoding == Encoding::pcm24   ? 3
                                                             : 4;
    std::string data;
    for (double value : frames) {
        // Without this limit 1.1 would become 36044, which reads back as a negative 16-bit sample.
        const double v = value > 1 ? 1 : (value < -1 ? -1 : value);
        switch (layout.encoding) {
            case Encoding::unsigned8:
                // Silence is 128 here; -1 gives 1 and +1 gives 255.
                data += static_cast<char>(std::lround(128 + v * 127));
                break;
            case Encoding::pcm16:
                // The cast keeps the two's complement bits: -1 becomes -32767, stored as 01 80.
                data += le(static_cast<std::uint32_t>(std::lround(v * 32767)), 2);
                break;
            case Encoding::pcm24:
                data += le(static_cast<std::uint32_t>(std::lround(v * 8388607)), 3);
                break;
            case Encoding::float32: {
                const auto f = static_cast<float>(v);
                std::uint32_t bits = 0;
                static_assert(sizeof bits == sizeof f);
                __builtin_memcpy(&bits, &f, sizeof f);
                data += le(bits, 4);
                break;
            }
        }
    }
    const auto channels = static_cast<std::uint32_t>(layout.channels);
    const std::uint32_t block = channels * static_cast<std::uint32_t>(width);
    // In the finished file the channel count lies at byte 22 and the rate at byte 24; tests
    // overwrite them there.
    const std::string format = "fmt " + le(16, 4) +
                               le(layout.encoding == Encoding::float32 ? 3 : 1, 2) +
                               le(channels, 2) + le(layout.rate, 4) + le(layout.rate * block, 4) +
                               le(block, 2) + le(static_cast<std::uint32_t>(8 * width), 2);
    std::string list;
    if (layout.list_chunk_before_data) {
        // The explicit length keeps the closing zero byte.
        const std::string info = "INFOINAM" + le(6, 4) + std::string("voice\0", 6);
        list = "LIST" + le(static_cast<std::uint32_t>(info.size()), 4) + info;
    }
    const std::string body =
        "WAVE" + format + list + "data" + le(static_cast<std::uint32_t>(data.size()), 4) + data;
    // The RIFF size leaves out its own 8 bytes: without a LIST chunk it is 36 plus the data.
    return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

// `seconds` of a sine of `hz` at `amplitude`, plus `offset`.
inline std::vector<double> sine(double seconds, std::uint32_t rate, double hz, double amplitude,
                                double offset = 0) {
    std::vector<double> samples;
    const auto count = static_cast<std::size_t>(seconds * rate);
    for (std::size_t i = 0; i < count; ++i) {
        samples.push_back(offset + amplitude * std::sin(2 * std::numbers::pi * hz *
                                                        static_cast<double>(i) / rate));
    }
    return samples;
}

}  // namespace sound::test
