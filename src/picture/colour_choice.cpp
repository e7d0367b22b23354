#include "colour_choice.h"

#include <limits>

#include "block_values.h"
#include "colour_samples.h"
#include "palette_choice.h"
#include "reachable.h"

namespace picture {

namespace {

// 768 samples, in a block of their own (on DOS outside the program's
// segment), read a few at a time.
constexpr int kMostSamples = 768;
constexpr int kSamplesAtATime = 32;
// Blends of 1/8 to 7/8 of one colour.
constexpr int kBlendSteps = 8;
// What a blend's grain costs: this many sixteenths of t(1 - t) times the
// squared distance of its two colours, for a blend of t of the one. Error
// diffusion spreads its grain finer than a fixed pattern does (measured by
// bench/picture_quality.sh).
constexpr std::int64_t kDiffusionGrainSixteenths = 1;
constexpr std::int64_t kPatternGrainSixteenths = 3;
constexpr int kMostRounds = 8;

constexpr int kMostPoints =
    kChosenCount + kChosenCount * (kChosenCount - 1) / 2 * (kBlendSteps - 1);

struct Candidate {
    std::uint8_t value;
    Lab lab;
    LinearRgb linear() const { return linear_of_atari(value); }
};
constexpr int kMostCandidates = formats::kAtariColourCount / 2;

// The samples of the picture whose colours are being chosen.
suite::Block* samples = nullptr;
int sample_count = 0;
// Each sample's cost with the colours that stay while one is being chosen.
std::int32_t kept_cost[kMostSamples];
Candidate candidates[kMostCandidates];
int candidate_count = 0;

constexpr std::int32_t kNoCost = std::numeric_limits<std::int32_t>::max();

LinearRgb linear_of(const formats::Rgb& colour) {
    return linear_of_srgb(colour.red, colour.green, colour.blue);
}

bool same_rgb(const formats::Rgb& a, const formats::Rgb& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

void list_candidates() {
    if (candidate_count != 0) {
        return;
    }
    for (int value = 0; value < formats::kAtariColourCount; value += 2) {
        const formats::Rgb& colour = formats::atari_colour(value);
        bool seen = false;
        for (int k = 0; k < candidate_count && !seen; ++k) {
            seen = same_rgb(formats::atari_colour(candidates[k].value), colour);
        }
        if (!seen) {
            candidates[candidate_count++] =
                Candidate{static_cast<std::uint8_t>(value), lab_of_linear(linear_of(colour))};
        }
    }
}

// The samples of the picture in boxes of `bits` bits a channel; false when
// there are more than kMostSamples of them.
bool gather_samples(const suite::Block& fitted, std::uint32_t pixel_count, int bits,
                    const TableRegion& region) {
    const std::uint32_t boxes = std::uint32_t{1} << (3 * bits);
    // Per box: the count and the sums of red, green and blue.
    suite::Block sums;
    sums.allocate(boxes * 4 * sizeof(std::uint32_t));
    for (std::uint32_t i = 0; i < boxes * 4; ++i) {
        set_value_at<std::uint32_t>(sums, i, 0);
    }
    constexpr std::uint32_t kChunkPixels = 256;
    std::uint8_t chunk[kChunkPixels * 3];
    for (std::uint32_t done = 0; done < pixel_count;) {
        const std::uint32_t count =
            pixel_count - done < kChunkPixels ? pixel_count - done : kChunkPixels;
        fitted.read(done * 3, chunk, count * 3);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* rgb = chunk + 3 * i;
            const std::uint32_t box = box_of(rgb, bits);
            set_value_at<std::uint32_t>(sums, box * 4, value_at<std::uint32_t>(sums, box * 4) + 1);
            for (int channel = 0; channel < 3; ++channel) {
                const std::uint32_t at = box * 4 + 1 + static_cast<std::uint32_t>(channel);
                set_value_at<std::uint32_t>(sums, at,
                                            value_at<std::uint32_t>(sums, at) + rgb[channel]);
            }
        }
        done += count;
    }
    sample_count = 0;
    for (std::uint32_t box = 0; box < boxes; ++box) {
        const std::uint32_t count = value_at<std::uint32_t>(sums, box * 4);
        if (count == 0) {
            continue;
        }
        if (sample_count == kMostSamples) {
            return false;
        }
        std::uint8_t mean[3];
        for (int channel = 0; channel < 3; ++channel) {
            const std::uint32_t sum =
                value_at<std::uint32_t>(sums, box * 4 + 1 + static_cast<std::uint32_t>(channel));
            mean[channel] = static_cast<std::uint8_t>((sum + count / 2) / count);
        }
        const Lab lab = region.within(lab_of_linear(linear_of_srgb(mean[0], mean[1], mean[2])));
        set_value_at(*samples, static_cast<std::uint32_t>(sample_count++),
                     Sample{static_cast<std::int16_t>(lab.l), static_cast<std::int16_t>(lab.a),
                            static_cast<std::int16_t>(lab.b), count});
    }
    return true;
}

int blend_steps(Dithering dithering) { return dithering == Dithering::none ? 1 : kBlendSteps; }

std::int64_t grain_sixteenths(Dithering dithering) {
    return dithering == Dithering::diffusion ? kDiffusionGrainSixteenths : kPatternGrainSixteenths;
}

// The grain's cost for the choice under way.
std::int64_t blend_grain = 0;

// The blends of `a` and `b` into `points`; returns how many.
int add_blends(const Candidate& a, const Candidate& b, int steps, Point* points) {
    const std::int64_t spread = distance_squared(a.lab, b.lab);
    const LinearRgb a_light = a.linear();
    const LinearRgb b_light = b.linear();
    for (int step = 1; step < steps; ++step) {
        const std::int32_t of_b = step;
        const std::int32_t of_a = steps - step;
        const LinearRgb blend{
            (a_light.red * of_a + b_light.red * of_b + steps / 2) / steps,
            (a_light.green * of_a + b_light.green * of_b + steps / 2) / steps,
            (a_light.blue * of_a + b_light.blue * of_b + steps / 2) / steps,
        };
        const std::int64_t grain =
            blend_grain * of_a * of_b * spread / (16 * std::int64_t{steps} * steps);
        points[step - 1] = Point{lab_of_linear(blend), static_cast<std::int32_t>(grain)};
    }
    return steps - 1;
}

// The points that `chosen` gives, together.
int points_of(const Candidate* const* chosen, int count, int steps, Point* points) {
    int made = 0;
    for (int i = 0; i < count; ++i) {
        points[made++] = Point{chosen[i]->lab, 0};
        for (int j = 0; j < i; ++j) {
            made += add_blends(*chosen[j], *chosen[i], steps, points + made);
        }
    }
    return made;
}

// Up to kSamplesAtATime samples from `first` on into `out`; how many.
int read_samples(int first, Sample* out) {
    const int count =
        sample_count - first < kSamplesAtATime ? sample_count - first : kSamplesAtATime;
    samples->read(static_cast<std::uint32_t>(first) * sizeof(Sample),
                  reinterpret_cast<std::uint8_t*>(out),
                  static_cast<std::uint32_t>(count) * sizeof(Sample));
    return count;
}

// Every sample's cost with `kept` alone, into kept_cost.
void cost_kept(const Candidate* const* kept, int count, int steps) {
    Point points[kMostPoints];
    const int point_count = points_of(kept, count, steps, points);
    Sample read[kSamplesAtATime];
    for (int s = 0; s < sample_count;) {
        const int got = read_samples(s, read);
        for (int i = 0; i < got; ++i, ++s) {
            kept_cost[s] = cheapest(read[i].lab(), points, point_count, kNoCost);
        }
    }
}

// The cost of the picture with `kept` (whose costs are in kept_cost) and
// `added`; once it passes `limit` it is not worked out further.
std::int64_t cost_with(const Candidate* const* kept, int count, const Candidate& added, int steps,
                       std::int64_t limit) {
    Point points[kMostPoints];
    int point_count = 0;
    points[point_count++] = Point{added.lab, 0};
    for (int k = 0; k < count; ++k) {
        point_count += add_blends(*kept[k], added, steps, points + point_count);
    }
    std::int64_t total = 0;
    Sample read[kSamplesAtATime];
    for (int s = 0; s < sample_count && total < limit;) {
        const int got = read_samples(s, read);
        for (int i = 0; i < got && total < limit; ++i, ++s) {
            total += std::int64_t{cheapest(read[i].lab(), points, point_count, kept_cost[s])} *
                     read[i].weight;
        }
    }
    return total;
}

bool is_chosen(const Candidate* const* chosen, int count, const Candidate& candidate) {
    for (int k = 0; k < count; ++k) {
        if (chosen[k] == &candidate) {
            return true;
        }
    }
    return false;
}

// The best candidate for `slot` with the others of `chosen` (the first
// `count`, but for the slot itself) kept; `cost` is the cost to beat and
// becomes the cost reached. Earlier candidates win ties.
const Candidate* best_for_slot(const Candidate** chosen, int count, int slot, int steps,
                               std::int64_t& cost) {
    const Candidate* kept[kChosenCount];
    int kept_count = 0;
    for (int k = 0; k < count; ++k) {
        if (k != slot) {
            kept[kept_count++] = chosen[k];
        }
    }
    cost_kept(kept, kept_count, steps);
    const Candidate* best = slot < count ? chosen[slot] : nullptr;
    if (best != nullptr) {
        cost = cost_with(kept, kept_count, *best, steps, std::numeric_limits<std::int64_t>::max());
    }
    for (int c = 0; c < candidate_count; ++c) {
        if (is_chosen(chosen, count, candidates[c])) {
            continue;
        }
        const std::int64_t with = cost_with(kept, kept_count, candidates[c], steps, cost);
        if (best == nullptr || with < cost) {
            best = &candidates[c];
            cost = with;
        }
    }
    return best;
}

}  // namespace

LinearRgb linear_of_atari(std::uint8_t value) {
    return linear_of(formats::atari_colour(formats::shown_colour(value)));
}

Lab lab_of_atari(std::uint8_t value) { return lab_of_linear(linear_of_atari(value)); }

ChosenColours choose_colours(const suite::Block& fitted, std::uint32_t pixel_count,
                             Dithering dithering) {
    list_candidates();
    suite::Block sample_room;
    sample_room.allocate(kMostSamples * sizeof(Sample));
    samples = &sample_room;
    // Each sample as the table can show it.
    const TableRegion region;
    if (!gather_samples(fitted, pixel_count, 4, region)) {
        gather_samples(fitted, pixel_count, 3, region);
    }
    const int steps = blend_steps(dithering);
    blend_grain = grain_sixteenths(dithering);

    const Candidate* chosen[kChosenCount] = {};
    std::int64_t cost = std::numeric_limits<std::int64_t>::max();
    for (int slot = 0; slot < kChosenCount; ++slot) {
        cost = std::numeric_limits<std::int64_t>::max();
        chosen[slot] = best_for_slot(chosen, slot, slot, steps, cost);
    }
    for (int round = 0; round < kMostRounds; ++round) {
        bool changed = false;
        for (int slot = 0; slot < kChosenCount; ++slot) {
            const Candidate* before = chosen[slot];
            chosen[slot] = best_for_slot(chosen, kChosenCount, slot, steps, cost);
            changed = changed || chosen[slot] != before;
        }
        if (!changed) {
            break;
        }
    }

    samples = nullptr;
    ChosenColours result{};
    for (int k = 0; k < kChosenCount; ++k) {
        result.value[k] = chosen[k]->value;
        result.linear[k] = chosen[k]->linear();
        result.lab[k] = chosen[k]->lab;
    }
    return result;
}

}  // namespace picture
