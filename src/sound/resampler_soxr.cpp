// The resampler on Linux: libsoxr at its high quality (a passband flat to
// 91 % of the lower Nyquist frequency, 20-bit precision), with linear phase.
#include <soxr.h>

#include "failure.h"
#include "resampler.h"

namespace sound {

namespace {
soxr_t soxr_of(void* state) { return static_cast<soxr_t>(state); }
}  // namespace

Resampler::Resampler(double from_rate, double to_rate) : ratio_(to_rate / from_rate) {
    if (from_rate == to_rate) {
        return;
    }
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, SOXR_LINEAR_PHASE);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t soxr = soxr_create(from_rate, to_rate, 1, &error, &io, &quality, &runtime);
    // The rates are checked before: what fails here is the memory.
    if (error != nullptr) {
        suite::fail(suite::kOutOfMemory, suite::Operation::memory);
    }
    state_ = soxr;
}

Resampler::~Resampler() {
    if (state_ != nullptr) {
        soxr_delete(soxr_of(state_));
    }
}

std::size_t Resampler::room_for(std::size_t count) const {
    return static_cast<std::size_t>(static_cast<double>(count) * ratio_) + 4096;
}

std::size_t Resampler::process(const float* in, std::size_t count, float* out, std::size_t room) {
    if (state_ == nullptr) {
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
        soxr_process(soxr_of(state_), in, count, &taken, out + made, room - made, &written);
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
    if (state_ == nullptr) {
        return 0;
    }
    std::size_t made = 0;
    soxr_process(soxr_of(state_), nullptr, 0, nullptr, out, room, &made);
    return made;
}

}  // namespace sound
