// The resampler on Windows: the program's own windowed-sinc filter
// (sinc_resampler.h), since MinGW-w64 has no libsoxr.
#include "resampler.h"
#include "sinc_resampler.h"

namespace sound {

namespace {
SincResampler* sinc_of(void* state) { return static_cast<SincResampler*>(state); }
}  // namespace

Resampler::Resampler(double from_rate, double to_rate) : ratio_(to_rate / from_rate) {
    if (from_rate != to_rate) {
        state_ = new SincResampler(from_rate, to_rate);
    }
}

Resampler::~Resampler() { delete sinc_of(state_); }

std::size_t Resampler::room_for(std::size_t count) const {
    return state_ == nullptr ? count : sinc_of(state_)->room_for(count);
}

std::size_t Resampler::process(const float* in, std::size_t count, float* out, std::size_t room) {
    if (state_ == nullptr) {
        const std::size_t n = count < room ? count : room;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = in[i];
        }
        return n;
    }
    return sinc_of(state_)->process(in, count, out);
}

std::size_t Resampler::finish(float* out, std::size_t) {
    return state_ == nullptr ? 0 : sinc_of(state_)->finish(out);
}

}  // namespace sound
