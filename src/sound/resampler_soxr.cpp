// The resampler on Linux: libsoxr at its high quality (a passband flat to
// 91 % of the lower Nyquist frequency, 20-bit precision), with linear phase.
#include <soxr.h>

#include "resampler.h"

namespace sound {

struct Resampler::State {
    soxr_t soxr = nullptr;
};

Resampler::Resampler(double from_rate, double to_rate)
    : state_(new State), ratio_(to_rate / from_rate) {
    if (from_rate == to_rate) {
        return;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_LINEAR_PHASE);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    state_->soxr = soxr_create(from_rate, to_rate, 1, &error, &io, &quality, &runtime);
    if (error != nullptr) {
        state_->soxr = nullptr;
    }
}

Resampler::~Resampler() {
    if (state_->soxr != nullptr) {
        soxr_delete(state_->soxr);
    }
    delete state_;
}

std::size_t Resampler::room_for(std::size_t count) const {
    return static_cast<std::size_t>(static_cast<double>(count) * ratio_) + 4096;
}

std::size_t Resampler::process(const float* in, std::size_t count, float* out, std::size_t room) {
    if (state_->soxr == nullptr) {
        std::size_t n = count < room ? count : room;
        for (std::size_t i = 0; i < n; ++i) {
            out[i] = in[i];
        }
        return n;
    }
    // Every sample is taken while there is room for what comes out.
    std::size_t made = 0;
    while (count > 0 && made < room) {
        std::size_t taken = 0;
        std::size_t written = 0;
        soxr_process(state_->soxr, in, count, &taken, out + made, room - made, &written);
        in += taken;
        count -= taken;
        made += written;
        if (taken == 0 && written == 0) {
            break;
        }
    }
    return made;
}

std::size_t Resampler::finish(float* out, std::size_t room) {
    if (state_->soxr == nullptr) {
        return 0;
    }
    std::size_t made = 0;
    soxr_process(state_->soxr, nullptr, 0, nullptr, out, room, &made);
    return made;
}

}  // namespace sound
