#include "sample_format.h"

#include "bytes.h"

namespace sound {

std::size_t build_file_header(const SampleFormat& format, const WavHeader& wav,
                              const char* wav_name, std::uint8_t* out) {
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

namespace {

// Whole pairs under rules fixed at compile time, so that the loop over every
// byte of the recording has no choice left in it.
template <NibbleOrder kOrder, ZeroRule kZeroRule>
std::uint8_t* pack_pairs(const std::uint8_t* in, std::size_t pair_count, std::uint8_t* out) {
    for (std::size_t i = 0; i < pair_count; ++i) {
        out[i] = apply_zero_rule(kZeroRule, pack_nibbles(kOrder, in[2 * i], in[2 * i + 1]));
    }
    return out + pair_count;
}

// The loop for the format's own rules, one for each way they can be set.
std::uint8_t* pack_pairs(const SampleFormat& format, const std::uint8_t* in, std::size_t pair_count,
                         std::uint8_t* out) {
    const bool becomes_one = format.zero_rule == ZeroRule::becomes_one;
    if (format.nibble_order == NibbleOrder::first_high) {
        return becomes_one
                   ? pack_pairs<NibbleOrder::first_high, ZeroRule::becomes_one>(in, pair_count, out)
                   : pack_pairs<NibbleOrder::first_high, ZeroRule::stays_zero>(in, pair_count, out);
    }
    return becomes_one
               ? pack_pairs<NibbleOrder::first_low, ZeroRule::becomes_one>(in, pair_count, out)
               : pack_pairs<NibbleOrder::first_low, ZeroRule::stays_zero>(in, pair_count, out);
}

}  // namespace

std::size_t SamplePacker::pack(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
    std::uint8_t* start = out;
    const std::uint8_t* end = in + size;
    if (holding_ && in != end) {
        *out++ = pack_pair(format_, held_, *in++);
        holding_ = false;
    }
    const std::size_t pair_count = static_cast<std::size_t>(end - in) / 2;
    out = pack_pairs(format_, in, pair_count, out);
    in += 2 * pair_count;
    if (in != end) {
        held_ = *in;
        holding_ = true;
    }
    return static_cast<std::size_t>(out - start);
}

std::size_t SamplePacker::finish(std::uint8_t* out) {
    std::size_t count = 0;
    if (holding_) {
        out[count++] = pack_pair(format_, held_, 0);
        holding_ = false;
    }
    if (format_.end_byte) {
        out[count++] = kEndByte;
    }
    return count;
}

}  // namespace sound
