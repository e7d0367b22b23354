// A resampler of the program's own, for the Windows program, which has no
// libsoxr: a windowed-sinc filter (a Kaiser window, some 80 dB of stop
// band) of 64 zero crossings at 95 % of the lower of the two Nyquist
// frequencies, read from a table of 512 phases between two input samples:
// flat within 0.2 dB to 3.4 kHz at 7,936 Hz, and what lies above the new
// Nyquist frequency folds back at least 60 dB down.
// One channel of floating-point samples, in blocks of any length; the
// output starts with the input, as libsoxr's does.
#pragma once

#include <cstddef>
#include <vector>

namespace sound {

class SincResampler {
public:
    SincResampler(double from_rate, double to_rate);

    // The most samples process() makes of `count` in, or finish() makes.
    std::size_t room_for(std::size_t count) const;
    // Takes `count` samples; writes what can be made of them so far into
    // `out`; returns their number.
    std::size_t process(const float* in, std::size_t count, float* out);
    // The rest, once the input has ended.
    std::size_t finish(float* out);

private:
    static constexpr int kPhases = 512;
    static constexpr int kMostHalfWidth = 512;
    static constexpr std::size_t kHistory = 16384;

    void take(const float* in, std::size_t count);
    std::size_t make(float* out, std::size_t available);

    double step_;     // input samples an output sample
    int half_width_;  // input samples each side of an output
    std::vector<float> table_;
    std::vector<float> history_;
    std::size_t held_ = 0;     // samples in history_
    std::size_t dropped_ = 0;  // input samples gone from its front
    std::size_t taken_ = 0;    // input samples taken in all
    std::size_t made_ = 0;     // output samples made
};

}  // namespace sound
