#include "four_bits.h"

#include <cmath>

namespace sound {

namespace {

// A channel runs against the loudest one when their correlation is below
// this: the same sound with its sign turned, not two unlike sounds.
constexpr double kAgainst = -0.2;

// The gains tried: from the peak's up, in steps of half a dB.
constexpr int kGainSteps = 25;
constexpr double kGainStepDb = 0.5;
// However much it would help the rest, no more than this share of the
// samples goes beyond the limits.
constexpr double kMostClipped = 0.01;

// The frames of the measure, and what is silent among them: 50 dB below the
// loudest frame.
constexpr double kFrameSeconds = 0.032;
constexpr double kSilentBelow = 1e-5;
constexpr double kLowestFrameDb = -10.0;
constexpr double kHighestFrameDb = 35.0;

// Noise shaping: the error of each sample is taken from the next, so the
// levels' noise rises towards the top of the band, where the voice has the
// least, and falls below it.
constexpr double kShaping = 0.5;
// The dither's amplitude in steps: triangular noise of +-1 step for tpdf;
// shaped quantising needs less, since the shaping decorrelates the error.
constexpr double kTpdfWidth = 1.0;
constexpr double kShapedWidth = 0.5;

// The noise that the levels add to each sample (steps squared) with each
// dither: a step's uniform error, and the dither's own.
double noise_power(Dither dither) {
    switch (dither) {
        case Dither::none:
            return 1.0 / 12;
        case Dither::tpdf:
            return 1.0 / 12 + kTpdfWidth * kTpdfWidth / 6;
        case Dither::shaped:
            return (1.0 / 12 + kShapedWidth * kShapedWidth / 6) * (1 + kShaping * kShaping);
    }
    return 1.0 / 12;
}

// What the limits cut off a sample of `steps`: level 15 holds up to 7.5
// steps, level 0 down to -8.5.
double clipped(double steps) {
    if (steps > kFullScaleSteps) {
        return steps - kFullScaleSteps;
    }
    if (steps < -kFullScaleSteps - 1) {
        return -kFullScaleSteps - 1 - steps;
    }
    return 0;
}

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
    const double pole = 1.0 / (1.0 + 2 * M_PI * corner_hz / rate);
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

Level choose_level(const float* samples, std::size_t count, double rate, Dither dither) {
    double peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        peak = std::fmax(peak, std::fabs(samples[i]));
    }
    if (peak == 0) {
        return {1.0, 0, 0};
    }
    const double peak_gain = kFullScaleSteps / peak;
    auto frame_length = static_cast<std::size_t>(kFrameSeconds * rate + 0.5);
    if (frame_length == 0) {
        frame_length = 1;
    }

    // Each frame's energy, and what each gain clips of it.
    double loudest = 0;
    for (std::size_t start = 0; start < count; start += frame_length) {
        const std::size_t end = start + frame_length < count ? start + frame_length : count;
        double energy = 0;
        for (std::size_t i = start; i < end; ++i) {
            energy += double{samples[i]} * samples[i];
        }
        loudest = std::fmax(loudest, energy);
    }

    const double noise = noise_power(dither);
    Level best{peak_gain, 0, 0};
    double best_score = -1e300;
    for (int step = 0; step < kGainSteps; ++step) {
        const double above_db = step * kGainStepDb;
        const double gain = peak_gain * std::pow(10.0, above_db / 20);
        double score = 0;
        std::size_t frames = 0;
        std::size_t clipped_count = 0;
        for (std::size_t start = 0; start < count; start += frame_length) {
            const std::size_t end = start + frame_length < count ? start + frame_length : count;
            double energy = 0;
            double cut = 0;
            for (std::size_t i = start; i < end; ++i) {
                const double steps = samples[i] * gain;
                energy += steps * steps;
                const double off = clipped(steps);
                cut += off * off;
                clipped_count += off > 0;
            }
            if (energy <= loudest * gain * gain * kSilentBelow) {
                continue;
            }
            const double ratio = energy / (noise * static_cast<double>(end - start) + cut);
            score += std::fmin(std::fmax(10 * std::log10(ratio), kLowestFrameDb), kHighestFrameDb);
            ++frames;
        }
        const double share = static_cast<double>(clipped_count) / static_cast<double>(count);
        if (share > kMostClipped) {
            break;
        }
        const double mean = frames == 0 ? 0 : score / static_cast<double>(frames);
        if (mean > best_score) {
            best_score = mean;
            best = {gain, above_db, share};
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
        double dithered = wanted;
        if (dither == Dither::tpdf) {
            dithered += noise.triangular(kTpdfWidth);
        } else if (dither == Dither::shaped) {
            wanted -= kShaping * error;
            dithered = wanted + noise.triangular(kShapedWidth);
        }
        int level = kSilentLevel + static_cast<int>(std::lround(dithered));
        level = level < 0 ? 0 : (level > kLevels - 1 ? kLevels - 1 : level);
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
