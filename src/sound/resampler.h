// Resampling to the ATARI's rate, one channel of floating-point samples,
// in blocks: Debian's libsoxr on Linux, a windowed-sinc filter of the
// program's own on Windows. A recording at the ATARI's rate already passes
// through as it is.
#pragma once

#include <cstddef>

namespace sound {

class Resampler {
public:
    Resampler(double from_rate, double to_rate);
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler();

    // The most samples process() writes for `count` samples in, and
    // finish() in all.
    std::size_t room_for(std::size_t count) const;
    // Takes `count` samples; writes the resampled ones there are so far
    // into `out`, returns their number.
    std::size_t process(const float* in, std::size_t count, float* out, std::size_t room);
    // The rest, once the recording has ended; call until it returns 0.
    std::size_t finish(float* out, std::size_t room);

private:
    // The backend's own resampler; none when the rates are the same.
    void* state_ = nullptr;
    double ratio_;
};

}  // namespace sound
