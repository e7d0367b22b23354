// Tiny WAV files for the sound tests.
#pragma once

#include <cstdint>
#include <string>

namespace sound::test {

// A canonical 44-byte header with the three fields the converters read,
// followed by `data`.
inline std::string wav_file(std::uint16_t channels, std::int32_t sample_rate,
                            std::int32_t data_size, const std::string& data = "") {
    auto le = [](std::uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) {
            out.push_back(static_cast<char>(value >> (8 * i)));
        }
        return out;
    };
    auto rate = static_cast<std::uint32_t>(sample_rate);
    return "RIFF" + le(36 + static_cast<std::uint32_t>(data.size()), 4) + "WAVEfmt " + le(16, 4) +
           le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate, 4) + le(1, 2) + le(8, 2) + "data" +
           le(static_cast<std::uint32_t>(data_size), 4) + data;
}

// The first 44 bytes of a JPEG photo, where a WAV has its header: the
// JPEG's start, its JFIF segment and the start of its first quantization
// table.
inline const std::string kJpegStart(
    "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x48\x00\x48\x00\x00"
    "\xFF\xDB\x00\x43\x00\x08\x06\x06\x07\x06\x05\x08\x07\x07\x07\x09\x09\x08\x0A\x0C\x14"
    "\x0D\x0C\x0B",
    44);

}  // namespace sound::test
