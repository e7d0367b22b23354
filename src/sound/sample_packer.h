// The packing of a recording's 8-bit samples into the sample bytes of an
// SMP or DIG file, by the file's own rules (formats/sample_file.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "sample_file.h"

namespace sound {

// Packs a stream of sample data given in blocks of any length; a byte left
// over at the end of one block is paired with the first of the next.
class SamplePacker {
public:
    explicit SamplePacker(const formats::SampleFile& format) : format_(format) {}

    // Packs `size` input bytes into `out`, which needs room for size / 2 + 1
    // bytes; returns the number of sample bytes written.
    std::size_t pack(const std::uint8_t* in, std::size_t size, std::uint8_t* out);
    // The bytes that end the file: a last lone sample paired with 0, and the
    // end byte of SMP. `out` needs room for 2 bytes; returns their number.
    std::size_t finish(std::uint8_t* out);

private:
    const formats::SampleFile& format_;
    bool holding_ = false;
    std::uint8_t held_ = 0;
};

}  // namespace sound
