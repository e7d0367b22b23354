// A recording as snd2smp reads it: frames of interleaved channels as
// floating-point samples (full scale +-1), at the recording's own rate.
//
// On Linux libsndfile reads WAV of every layout, FLAC and Ogg Vorbis; on
// Windows a reader of the program's own reads WAV (PCM of 8 to 32 bits and
// float, any channels, the data chunk wherever it lies) and names the Linux
// program for the rest. Both read from the open input file, a pipe too.
#pragma once

#include <cstddef>

#include "file.h"

namespace sound {

// The end of a refusal line "File NAME ...": what is wrong with the input.
class RefusalText {
public:
    static constexpr std::size_t kCapacity = 200;
    // Replaces the text; control bytes (of a library's reason) become blanks.
    void say(const char* first, const char* second = "", const char* third = "");
    const char* text() const { return text_; }

private:
    char text_[kCapacity + 1] = {};
};

// The limits of what is read, so that a small hostile file cannot cost
// much: channels, rates, and a length at the ATARI's rate.
inline constexpr int kMostInputChannels = 64;
inline constexpr double kLowestInputRate = 1000;
inline constexpr double kHighestInputRate = 768000;
inline constexpr double kLongestSeconds = 600;

class RecordingReader {
public:
    RecordingReader() = default;
    RecordingReader(const RecordingReader&) = delete;
    RecordingReader& operator=(const RecordingReader&) = delete;
    ~RecordingReader();

    // Starts reading `file`; false with `refusal` set when it is not a
    // recording this program reads.
    bool open(suite::File& file, RefusalText& refusal);
    int channels() const { return channels_; }
    double rate() const { return rate_; }
    // Up to `frames` frames into `out` (room for frames x channels()); 0 at
    // the end.
    std::size_t read(float* out, std::size_t frames);
    // Back to the first frame, for a second pass.
    void rewind();
    // True when the file ends before the samples its header promises.
    bool cut_short() const;

    // What the backend reads from.
    struct Source;

private:
    Source* source_ = nullptr;
    int channels_ = 0;
    double rate_ = 0;
};

}  // namespace sound
