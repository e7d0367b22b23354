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

namespace {

// A name field as the packers write it: bytes other than 0, then zeros.
bool is_name_field(const std::uint8_t* field, std::size_t width) {
    std::size_t i = 0;
    while (i < width && field[i] != 0) {
        ++i;
    }
    while (i < width && field[i] == 0) {
        ++i;
    }
    return i == width;
}

// How the first `got` bytes of a file read as a header of `format`'s, as the
// packers write it: unseen while the bytes that would tell are not there.
enum class Reading {
    holds,
    fails,
    unseen,
};

Reading read_as(const SampleFile& format, const std::uint8_t* header, std::size_t got) {
    if (got >= length_word_offset(format) &&
        !is_name_field(header + kMagicSize, format.name_width)) {
        return Reading::fails;
    }
    if (got < file_header_size(format)) {
        return Reading::unseen;
    }
    return header[rate_byte_offset(format)] != 0 ? Reading::holds : Reading::fails;
}

char lower_case(char letter) {
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

bool ends_with(const char* name, const char* ending) {
    std::size_t name_length = 0;
    while (name[name_length] != 0) {
        ++name_length;
    }
    std::size_t ending_length = 0;
    while (ending[ending_length] != 0) {
        ++ending_length;
    }
    if (name_length < ending_length) {
        return false;
    }
    const char* tail = name + name_length - ending_length;
    for (std::size_t i = 0; i < ending_length; ++i) {
        if (lower_case(tail[i]) != ending[i]) {
            return false;
        }
    }
    return true;
}

enum class SampleKind {
    unknown,
    smp,
    dig,
};

SampleKind kind_of(const SampleFile& format) {
    return &format == &kSmp ? SampleKind::smp : SampleKind::dig;
}

// What the first `got` bytes of a file say: the one format whose reading
// holds where the other's fails.
SampleKind kind_by_layout(const std::uint8_t* header, std::size_t got) {
    const Reading smp = read_as(kSmp, header, got);
    const Reading dig = read_as(kDig, header, got);
    if (smp == Reading::holds && dig == Reading::fails) {
        return SampleKind::smp;
    }
    if (dig == Reading::holds && smp == Reading::fails) {
        return SampleKind::dig;
    }
    return SampleKind::unknown;
}

// What the extension of `name` says.
SampleKind kind_by_name(const char* name) {
    if (ends_with(name, ".smp")) {
        return SampleKind::smp;
    }
    return ends_with(name, ".dig") ? SampleKind::dig : SampleKind::unknown;
}

}  // namespace

std::size_t bytes_to_judge(const SampleFile& format, const std::uint8_t* header, std::size_t got) {
    return check_sample_header(format, header, got) == SampleVerdict::rate_zero
               ? kMaxFileHeaderSize
               : file_header_size(format);
}

SampleVerdict check_sample_file(const SampleFile& format, const std::uint8_t* header,
                                std::size_t got, const char* name) {
    const SampleVerdict verdict = check_sample_header(format, header, got);
    if (verdict == SampleVerdict::not_sample_file) {
        return verdict;
    }
    SampleKind kind = kind_by_layout(header, got);
    if (kind == SampleKind::unknown) {
        kind = kind_by_name(name);
    }
    return kind != SampleKind::unknown && kind != kind_of(format) ? SampleVerdict::other_format
                                                                  : verdict;
}

}  // namespace formats
