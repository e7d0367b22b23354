#include "sinc_resampler.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace sound {

namespace {

constexpr double kZeroCrossings = 64;
constexpr double kPassband = 0.95;
constexpr double kKaiserBeta = 8.0;

// The modified Bessel function of the first kind, order 0, by its series.
double bessel_i0(double x) {
    double sum = 1;
    double term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

SincResampler::SincResampler(double from_rate, double to_rate) : step_(from_rate / to_rate) {
    // The cutoff in cycles an input sample.
    const double cutoff = 0.5 * kPassband * (to_rate < from_rate ? to_rate / from_rate : 1.0);
    const double wanted = kZeroCrossings / 2 / (2 * cutoff);
    half_width_ = static_cast<int>(std::ceil(wanted < kMostHalfWidth ? wanted : kMostHalfWidth));
    table_.resize(static_cast<std::size_t>(half_width_) * kPhases + 2);
    const double i0_beta = bessel_i0(kKaiserBeta);
    for (std::size_t j = 0; j < table_.size(); ++j) {
        const double t = static_cast<double>(j) / kPhases;
        const double x = t / half_width_;
        if (x >= 1) {
            table_[j] = 0;
            continue;
        }
        const double argument = 2 * cutoff * t;
        const double sinc =
            argument == 0 ? 1.0
                          : std::sin(std::numbers::pi * argument) / (std::numbers::pi * argument);
        const double window = bessel_i0(kKaiserBeta * std::sqrt(1 - x * x)) / i0_beta;
        table_[j] = static_cast<float>(2 * cutoff * sinc * window);
    }
    // Silence before the first sample, so that the first output is made of
    // it as of any other.
    history_.assign(kHistory, 0.0f);
    held_ = static_cast<std::size_t>(half_width_);
}

std::size_t SincResampler::room_for(std::size_t count) const {
    // What `count` samples and the silence after the end can make.
    const double inputs = static_cast<double>(count + static_cast<std::size_t>(half_width_) + 2);
    return static_cast<std::size_t>(inputs / step_) + 4;
}

void SincResampler::take(const float* in, std::size_t count) {
    if (held_ + count > history_.size()) {
        // Keep what the next output still needs.
        const double next = static_cast<double>(made_) * step_ + half_width_;
        auto keep_from = static_cast<std::size_t>(next) - static_cast<std::size_t>(half_width_);
        keep_from -= dropped_;
        std::memmove(history_.data(), history_.data() + keep_from,
                     (held_ - keep_from) * sizeof(float));
        held_ -= keep_from;
        dropped_ += keep_from;
        if (held_ + count > history_.size()) {
            history_.resize(held_ + count);
        }
    }
    std::memcpy(history_.data() + held_, in, count * sizeof(float));
    held_ += count;
}

// The outputs whose every tap lies in the first `available` held samples
// (counted from the very start).
std::size_t SincResampler::make(float* out, std::size_t available) {
    std::size_t count = 0;
    for (;;) {
        // Output n lies at input n x step, which is history index
        // n x step + half_width (the silence in front).
        const double centre = static_cast<double>(made_) * step_ + half_width_;
        const auto base = static_cast<std::size_t>(centre);
        if (base + static_cast<std::size_t>(half_width_) + 1 > available) {
            return count;
        }
        // The taps on each side lie a whole sample apart: one phase of the
        // table, read every kPhases entries.
        const double fraction = centre - static_cast<double>(base);
        const float* table = table_.data();
        const float* samples = history_.data() + (base - dropped_);
        double sum = 0;
        for (int side = 0; side < 2; ++side) {
            // Right of the centre: samples base, base - 1, ... at fraction,
            // fraction + 1, ...; left: base + 1, ... at 1 - fraction, ...
            const double at = (side == 0 ? fraction : 1 - fraction) * kPhases;
            const auto index = static_cast<std::size_t>(at);
            const double between = at - static_cast<double>(index);
            for (int j = 0; j < half_width_; ++j) {
                const std::size_t entry = index + static_cast<std::size_t>(j) * kPhases;
                const double weight = table[entry] + between * (table[entry + 1] - table[entry]);
                sum += weight * (side == 0 ? samples[-j] : samples[1 + j]);
            }
        }
        out[count++] = static_cast<float>(sum);
        ++made_;
    }
}

std::size_t SincResampler::process(const float* in, std::size_t count, float* out) {
    std::size_t made = 0;
    while (count > 0) {
        const std::size_t part = count < kHistory / 2 ? count : kHistory / 2;
        take(in, part);
        taken_ += part;
        in += part;
        count -= part;
        made += make(out + made, dropped_ + held_);
    }
    return made;
}

std::size_t SincResampler::finish(float* out) {
    // As many outputs as the input's length gives, the last ones made with
    // silence after the end.
    const auto total = static_cast<std::size_t>(std::ceil(static_cast<double>(taken_) / step_));
    if (made_ >= total) {
        return 0;
    }
    const std::vector<float> silence(static_cast<std::size_t>(half_width_) + 2, 0.0f);
    take(silence.data(), silence.size());
    std::size_t made = make(out, dropped_ + held_);
    if (made_ > total) {
        made -= made_ - total;
        made_ = total;
    }
    return made;
}

}  // namespace sound
