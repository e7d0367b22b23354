// The WAV reader of the Windows program, which has no libsndfile: checked
// at every step, for WAV files as every program writes them.
//
//     RIFF size WAVE, then chunks: id (4 bytes), size (32 bits), the bytes,
//     a pad byte after an odd size
//     "fmt "  format: 1 PCM, 3 float, 0xFFFE extensible (its sub-format's
//             first two bytes, at 24, say which); channels (1 to 64); rate;
//             bytes a second; bytes a frame (channels x the sample's
//             bytes); bits a sample (PCM 8, 16, 24, 32; float 32, 64)
//     "data"  the frames, from wherever the chunk lies; a size from 2 GB up
//             (a writer that could not go back to set it) reads to the end
//     any other chunk is passed over
//
// 8-bit samples are unsigned, the others signed, little-endian. A pipe is
// read whole into memory, so that the samples can be read twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "file.h"
#include "recording_input.h"

namespace sound {

class WavRecording {
public:
    // Reads up to the start of the samples; false with `refusal` set.
    bool open(suite::File& file, RefusalText& refusal);
    int channels() const { return channels_; }
    double rate() const { return rate_; }
    // Up to `frames` frames, channels interleaved, full scale +-1.
    std::size_t read(float* out, std::size_t frames);
    void rewind();
    // True when the file ended before the samples its data chunk states.
    bool cut_short() const { return cut_short_; }

private:
    enum class Sample : std::uint8_t { unsigned8, signed16, signed24, signed32, float32, float64 };

    std::size_t read_bytes(std::uint8_t* out, std::size_t size);
    bool skip(std::uint64_t count);
    bool read_format(std::uint32_t size, RefusalText& refusal);

    suite::File* file_ = nullptr;
    bool in_memory_ = false;
    std::vector<std::uint8_t> memory_;
    std::size_t memory_at_ = 0;
    std::uint64_t position_ = 0;  // of the file, when read from it
    std::uint64_t data_start_ = 0;
    std::uint64_t data_size_ = 0;  // stated; or all there is
    bool data_to_end_ = false;
    std::uint64_t data_read_ = 0;
    bool cut_short_ = false;
    int channels_ = 0;
    double rate_ = 0;
    Sample sample_ = Sample::signed16;
    std::size_t frame_bytes_ = 0;
};

}  // namespace sound
