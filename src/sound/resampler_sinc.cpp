// The resampler on Windows: the program's own windowed-sinc filter
// (sinc_resampler.h), since MinGW-w64 has no libsoxr.
#include "resampler.h"
#include "sinc_resampler.h"

namespace sound {

struct Resampler::State {
    SincResampler* sinc = nullptr;
};

Resampler::Resampler(double from_rate, double to_rate)
    : state_(new State), ratio_(to_rate / from_rate) {
    if (from_rate != to_rate) {
        state_->sinc = new SincResampler(from_rate, to_rate);
    }
}

Resampler::~Resampler() {
    delete state_->sinc;
    delete state_;
}

std::size_t Resampler::room_for(std::size_t count) const {
    return state_->sinc == nullptr ? count : state_->sinc->room_for(count);
}

std::size_t Resampler::process(const float* in, std::size_t count, float* out, std::size_t room) {
    if (state_->sinc == nullptr) {
        const std::size_t n = count < room ? count : room;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = in[i];
        }
        return n;
    }
    return state_->sinc->process(in, count, out);
}

std::size_t Resampler::finish(float* out, std::size_t) {
    return state_->sinc == nullptr ? 0 : state_->sinc->finish(out);
}

}  // namespace sound
