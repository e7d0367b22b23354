#include "four_bits.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

// A channel runs against the loudest one when their correlation is below
// this: the same sound with its sign turned, not two unlike sounds.
constexpr double kAgainst = -0.2;

// The gains tried: from the peak's up, in steps of a dB.
constexpr int kGainSteps = 13;
constexpr double kGainStepDb = 1.0;
// The steps of the first, coarse search.
constexpr int kCoarseSteps = 3;

// The frames of the measure, and what is silent among them: 50 dB below the
// loudest frame. That is deeper than a listener's silence (the bench takes
// 40 dB), so that no choice hangs on frames at the edge of it.
constexpr double kFrameSeconds = 0.032;
constexpr double kSilentBelow = 1e-5;
constexpr double kLowestFrameDb = -10.0;
constexpr double kHighestFrameDb = 35.0;

// Shaped quantising carries a part of each sample's error into the next
// (error feedback), which tilts the levels' noise up towards the top of the
// band, away from the voice, and keeps a quiet sound's shape. The part was
// chosen by measurement (bench/sound_quality.sh), as was adding no noise
// of its own: both keep the most of speech and of the desktop's sounds.
constexpr double kShaping = 0.2;
// The triangular dither of tpdf: +-1 step.
constexpr double kTpdfWidth = 1.0;

// The fixed sequence of the dither: a 32-bit xorshift.
class Noise {
public:
    // Uniform in [0, 1).
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_ / 4294967296.0;
    }
    // Triangular in (-width, width).
    double triangular(double width) { return (next() - next()) * width; }

private:
    std::uint32_t state_ = 0x2545F491u;
};

// The peak the gains start from: the magnitude that no more than one sample
// in a thousand (and at least kPeakOutliers samples) is above, but never
// less than a tenth of the loudest, so that a few overshoots (a
// resampler's ringing at an abrupt start) do not set the level of the whole
// sound.
constexpr double kPeakShare = 1e-3;
constexpr std::size_t kPeakOutliers = 8;
constexpr int kPeakBins = 4096;

double loud_peak(const float* samples, std::size_t count) {
    double loudest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        loudest = std::fmax(loudest, std::fabs(samples[i]));
    }
    if (loudest == 0) {
        return 0;
    }
    static std::size_t bins[kPeakBins];
    std::fill(bins, bins + kPeakBins, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const auto bin = static_cast<int>(std::fabs(samples[i]) / loudest * (kPeakBins - 1));
        ++bins[bin];
    }
    const std::size_t allowed =
        std::max(kPeakOutliers, static_cast<std::size_t>(kPeakShare * static_cast<double>(count)));
    std::size_t above = 0;
    int bin = kPeakBins - 1;
    while (bin > kPeakBins / 10 && above + bins[bin] <= allowed) {
        above += bins[bin];
        --bin;
    }
    return loudest * (bin + 1) / kPeakBins;
}

}  // namespace

void mix_weights(const double* products, int channels, double* weights) {
    int loudest = 0;
    for (int c = 1; c < channels; ++c) {
        if (products[c * channels + c] > products[loudest * channels + loudest]) {
            loudest = c;
        }
    }
    const double loudest_energy = products[loudest * channels + loudest];
    for (int c = 0; c < channels; ++c) {
        const double energy = products[c * channels + c];
        double sign = 1;
        if (energy > 0 && loudest_energy > 0) {
            const double correlation =
                products[c * channels + loudest] / std::sqrt(energy * loudest_energy);
            sign = correlation < kAgainst ? -1 : 1;
        }
        weights[c] = sign / channels;
    }
}

void remove_dc(float* samples, std::size_t count, double rate, double corner_hz) {
    if (count == 0) {
        return;
    }
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sum += samples[i];
    }
    const double mean = sum / static_cast<double>(count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[i] = static_cast<float>(samples[i] - mean);
    }
    // A first-order high pass, once each way.
    const double pole = 1.0 / (1.0 + 2 * std::numbers::pi * corner_hz / rate);
    double previous_in = samples[0];
    double out = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double in = samples[i];
        out = pole * (out + in - previous_in);
        previous_in = in;
        samples[i] = static_cast<float>(out);
    }
    previous_in = samples[count - 1];
    out = 0;
    for (std::size_t i = count; i-- > 0;) {
        const double in = samples[i];
        out = pole * (out + in - previous_in);
        previous_in = in;
        samples[i] = static_cast<float>(out);
    }
}

namespace {

// The peaks of `in`, held and let go with `release_samples` each way.
void hold_peaks(const float* in, float* envelope, std::size_t count, double release_samples) {
    const double release = std::exp(-1.0 / release_samples);
    double held = 0;
    for (std::size_t i = 0; i < count; ++i) {
        held = std::fmax(std::fabs(in[i]), held * release);
        envelope[i] = static_cast<float>(held);
    }
    held = 0;
    for (std::size_t i = count; i-- > 0;) {
        held = std::fmax(std::fabs(in[i]), held * release);
        envelope[i] = static_cast<float>(std::fmax(envelope[i], held));
    }
}

// The root mean square of `in` over about `window_samples` centred on each
// sample, with silence beyond the ends: a running sum, each sample added
// as it comes into the window and taken away as it leaves.
void follow_power(const float* in, float* envelope, std::size_t count, double window_samples) {
    const auto half = static_cast<std::size_t>(window_samples / 2) + 1;
    const double length = 2.0 * static_cast<double>(half);
    double sum = 0;
    std::size_t entered = 0;
    std::size_t left = 0;
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::size_t end = std::min(count, i + half); entered < end; ++entered) {
            sum += double{in[entered]} * in[entered];
        }
        for (const std::size_t start = i > half ? i - half : 0; left < start; ++left) {
            sum -= double{in[left]} * in[left];
        }
        envelope[i] = static_cast<float>(std::sqrt(std::fmax(sum, 0.0) / length));
    }
}

}  // namespace

void even_level(const float* in, float* out, std::size_t count, double rate,
                const Evening& evening) {
    if (evening.exponent == 1.0 || count == 0) {
        if (out != in) {
            for (std::size_t i = 0; i < count; ++i) {
                out[i] = in[i];
            }
        }
        return;
    }
    // The envelope, in `out` for now.
    if (evening.follows == Follows::peaks) {
        hold_peaks(in, out, count, evening.seconds * rate);
    } else {
        follow_power(in, out, count, evening.seconds * rate);
    }
    double loudest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        loudest = std::fmax(loudest, out[i]);
    }
    if (loudest == 0) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = in[i];
        }
        return;
    }
    const double most_boost = std::pow(10.0, kMostBoostDb / 20);
    for (std::size_t i = 0; i < count; ++i) {
        const double relative = std::fmax(out[i] / loudest, 1e-12);
        const double gain = std::fmin(std::pow(relative, evening.exponent - 1), most_boost);
        out[i] = static_cast<float>(in[i] * gain);
    }
}

double kept_db(const float* reference, const std::uint8_t* levels, std::size_t count, double rate) {
    auto frame_length = static_cast<std::size_t>(kFrameSeconds * rate + 0.5);
    frame_length = frame_length == 0 ? 1 : frame_length;
    // Each frame's energy about its mean, for what is silent.
    double loudest = 0;
    for (std::size_t start = 0; start < count; start += frame_length) {
        const std::size_t end = std::min(start + frame_length, count);
        double sum = 0;
        double squares = 0;
        for (std::size_t i = start; i < end; ++i) {
            sum += reference[i];
            squares += double{reference[i]} * reference[i];
        }
        loudest = std::fmax(loudest, squares - sum * sum / static_cast<double>(end - start));
    }
    double total = 0;
    std::size_t frames = 0;
    for (std::size_t start = 0; start < count; start += frame_length) {
        const std::size_t end = std::min(start + frame_length, count);
        const auto n = static_cast<double>(end - start);
        double r_sum = 0, l_sum = 0, rr = 0, ll = 0, rl = 0;
        for (std::size_t i = start; i < end; ++i) {
            const double r = reference[i];
            const double l = level_of(levels[i]);
            r_sum += r;
            l_sum += l;
            rr += r * r;
            ll += l * l;
            rl += r * l;
        }
        // About the means: the best offset.
        rr -= r_sum * r_sum / n;
        ll -= l_sum * l_sum / n;
        rl -= r_sum * l_sum / n;
        if (rr <= loudest * kSilentBelow || rr <= 0) {
            continue;
        }
        // With the best gain the levels explain rl^2 / rr of their energy
        // ll; the rest is noise.
        const double explained = ll > 0 ? rl * rl / rr : 0;
        const double noise = ll - explained;
        double figure = kLowestFrameDb;
        if (explained > 0) {
            figure =
                noise <= explained * 1e-6 ? kHighestFrameDb : 10 * std::log10(explained / noise);
        }
        total += std::fmin(std::fmax(figure, kLowestFrameDb), kHighestFrameDb);
        ++frames;
    }
    return frames == 0 ? 0 : total / static_cast<double>(frames);
}

Preparation choose_preparation(const float* samples, std::size_t count, double rate, Dither dither,
                               bool no_zero_pair, float* evened, std::uint8_t* levels) {
    Preparation best{0, 1.0, 0, 0, -1e300};
    for (int e = 0; e < kEveningCount; ++e) {
        even_level(samples, evened, count, rate, kEvenings[e]);
        const double peak = loud_peak(evened, count);
        if (peak == 0) {
            return {0, 1.0, 0, 0, 0};
        }
        // What one gain keeps, once.
        double kept_at[kGainSteps];
        bool tried[kGainSteps] = {};
        auto try_step = [&](int step) {
            if (step < 0 || step >= kGainSteps || tried[step]) {
                return;
            }
            tried[step] = true;
            const double above_db = step * kGainStepDb;
            const double gain = kPeakSteps / peak * std::pow(10.0, above_db / 20);
            quantise(evened, count, gain, dither, no_zero_pair, levels);
            kept_at[step] = kept_db(samples, levels, count, rate);
            if (kept_at[step] > best.kept_db) {
                std::size_t clipped_count = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const double steps = evened[i] * gain;
                    clipped_count += steps > kHighestSteps || steps < kLowestSteps;
                }
                best = {e, gain, above_db,
                        static_cast<double>(clipped_count) / static_cast<double>(count),
                        kept_at[step]};
            }
        };
        // Every third gain, then the two beside the best of them: what is
        // kept rises and falls once with the gain.
        int coarse_best = 0;
        for (int step = 0; step < kGainSteps; step += kCoarseSteps) {
            try_step(step);
            if (kept_at[step] > kept_at[coarse_best]) {
                coarse_best = step;
            }
        }
        for (int near = 1; near < kCoarseSteps; ++near) {
            try_step(coarse_best - near);
            try_step(coarse_best + near);
        }
    }
    return best;
}

void quantise(const float* samples, std::size_t count, double gain, Dither dither,
              bool no_zero_pair, std::uint8_t* out) {
    Noise noise;
    double error = 0;  // of the sample before, for the shaping
    for (std::size_t i = 0; i < count; ++i) {
        double wanted = samples[i] * gain;
        if (dither == Dither::shaped) {
            wanted -= kShaping * error;
        }
        const double dithered =
            dither == Dither::tpdf ? wanted + noise.triangular(kTpdfWidth) : wanted;
        // The nearest level, by truncating a value made positive.
        const double shifted = dithered + kSilentLevel + 0.5;
        int level = shifted <= 0 ? 0 : shifted >= kLevels ? kLevels - 1 : static_cast<int>(shifted);
        if (no_zero_pair && i % 2 == 1 && level == 0 && level_of(out[i - 1]) == 0) {
            level = 1;
        }
        // The limits' own error is not fed back: it would only grow.
        const double made = level - kSilentLevel - wanted;
        error = made > 1 ? 1 : (made < -1 ? -1 : made);
        out[i] = static_cast<std::uint8_t>(level << 4 | 8);
    }
}

}  // namespace sound
