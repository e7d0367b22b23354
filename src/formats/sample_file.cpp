#include "sample_file.h"

#include "bytes.h"

namespace formats {

std::size_t build_file_header(const SampleFile& format, const WavHeader& wav, const char* wav_name,
                              std::uint8_t* out) {
    for (std::size_t i = 0; i < kMagicSize; ++i) {
        out[i] = kMagic[i];
    }

    // The name is the WAV's name as typed, less its last four characters.
    std::size_t name_length = 0;
    while (wav_name[name_length] != 0) {
        ++name_length;
    }
    name_length = name_length > 4 ? name_length - 4 : 0;
    std::uint8_t* field = out + kMagicSize;
    for (std::size_t i = 0; i < format.name_width; ++i) {
        field[i] = i < name_length ? static_cast<std::uint8_t>(wav_name[i]) : 0;
    }

    suite::write_le16(out, length_word_offset(format),
                      static_cast<std::uint16_t>(static_cast<std::uint32_t>(wav.data_size)));
    out[rate_byte_offset(format)] = rate_byte(wav.sample_rate);
    return file_header_size(format);
}

SampleVerdict check_sample_header(const SampleFile& format, const std::uint8_t* header,
                                  std::size_t got) {
    if (got < kMagicSize) {
        return SampleVerdict::not_sample_file;
    }
    for (std::size_t i = 0; i < kMagicSize; ++i) {
        if (header[i] != kMagic[i]) {
            return SampleVerdict::not_sample_file;
        }
    }
    if (got < file_header_size(format)) {
        return SampleVerdict::too_short;
    }
    return header[rate_byte_offset(format)] == 0 ? SampleVerdict::rate_zero : SampleVerdict::ok;
}

}  // namespace formats
