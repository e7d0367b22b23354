#include "sample_packer.h"

namespace sound {

using formats::apply_zero_rule;
using formats::kEndByte;
using formats::NibbleOrder;
using formats::pack_nibbles;
using formats::pack_pair;
using formats::SampleFile;
using formats::ZeroRule;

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
std::uint8_t* pack_pairs(const SampleFile& format, const std::uint8_t* in, std::size_t pair_count,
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
