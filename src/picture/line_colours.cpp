#include "line_colours.h"

#include <limits>

#include "block_values.h"
#include "colour_samples.h"
#include "line_picture.h"
#include "palette_choice.h"

namespace picture {

namespace {

constexpr int kRegisters = formats::kLineRegisters;
static_assert(kRegisters == kChosenCount);

// Blends of 1/8 to 7/8 of one colour, and their grain, as colour_choice.cpp
// weighs them for each dithering.
constexpr int kBlendSteps = 8;
constexpr std::int64_t kDiffusionGrainSixteenths = 1;
constexpr std::int64_t kPatternGrainSixteenths = 3;
// Samples in boxes of 4 bits a channel (3 when a line has more than
// kMostSamples boxes of 4).
constexpr int kFineBits = 4;
constexpr int kCoarseBits = 3;
constexpr std::uint32_t kBoxes = std::uint32_t{1} << (3 * kFineBits);
// (Every box of 3 bits fits, in the DOS program's segment.)
constexpr int kMostSamples = 1 << (3 * kCoarseBits);
// The colours of the table tried for a sample.
constexpr int kNearestTried = 3;
constexpr std::uint8_t kBlack = 0;
// A register takes a new colour only where that lowers the line's cost by
// this much: smaller gains change colours from line to line for little, and
// the eye sees bands where they change.
constexpr std::int64_t kLeastGainPercent = 3;

struct Candidate {
    std::uint8_t value;
    Lab lab;
    LinearRgb light;
};
constexpr int kMostCandidates = formats::kAtariColourCount / 2;

// A colour alone and its blends with three others.
constexpr int kMostPointsOfOne = 1 + (kRegisters - 1) * (kBlendSteps - 1);

Candidate candidates[kMostCandidates];
int candidate_count = 0;
Sample samples[kMostSamples];
int sample_count = 0;
// Per box: the weight and the weighted sums of red, green and blue; and the
// boxes in use, in the order first met.
suite::Block box_sums;
std::uint16_t used_boxes[kMostSamples];
int used_count = 0;
bool tried[kMostCandidates];
int tried_list[kMostCandidates];
int tried_count = 0;
// Each sample's cheapest cost with the registers but one, and with all.
std::int32_t kept_cost[kMostSamples];

struct Search {
    int steps;
    std::int64_t grain;
};

void list_candidates() {
    if (candidate_count != 0) {
        return;
    }
    for (int value = 0; value < formats::kAtariColourCount; value += 2) {
        const formats::Rgb& colour = formats::atari_colour(value);
        bool seen = false;
        for (int k = 0; k < candidate_count && !seen; ++k) {
            const formats::Rgb& other = formats::atari_colour(candidates[k].value);
            seen =
                other.red == colour.red && other.green == colour.green && other.blue == colour.blue;
        }
        if (!seen) {
            const LinearRgb light = linear_of_srgb(colour.red, colour.green, colour.blue);
            candidates[candidate_count++] =
                Candidate{static_cast<std::uint8_t>(value), lab_of_linear(light), light};
        }
    }
}

int candidate_of(std::uint8_t value) {
    for (int k = 0; k < candidate_count; ++k) {
        if (candidates[k].value == formats::shown_colour(value)) {
            return k;
        }
    }
    return 0;
}

// Adds row y's pixels at `weight` to the boxes of `bits` a channel; false
// when that takes more than kMostSamples boxes.
bool add_row(const suite::Block& fitted, const Placement& place, std::uint32_t y,
             std::uint32_t weight, int bits, suite::Block& sums) {
    constexpr std::uint32_t kChunkPixels = 256;
    std::uint8_t chunk[kChunkPixels * 3];
    for (std::uint32_t done = 0; done < place.width;) {
        const std::uint32_t count =
            place.width - done < kChunkPixels ? place.width - done : kChunkPixels;
        fitted.read((y * place.width + done) * 3, chunk, count * 3);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint8_t* rgb = chunk + 3 * i;
            const std::uint32_t box = box_of(rgb, bits);
            std::uint32_t sum[4];
            sums.read(box * sizeof sum, reinterpret_cast<std::uint8_t*>(sum), sizeof sum);
            if (sum[0] == 0) {
                if (used_count == kMostSamples) {
                    return false;
                }
                used_boxes[used_count++] = static_cast<std::uint16_t>(box);
            }
            sum[0] += weight;
            for (int channel = 0; channel < 3; ++channel) {
                sum[1 + channel] += weight * rgb[channel];
            }
            sums.write(box * sizeof sum, reinterpret_cast<const std::uint8_t*>(sum), sizeof sum);
        }
        done += count;
    }
    return true;
}

void clear_boxes(suite::Block& sums) {
    const std::uint32_t zero[4] = {};
    for (int k = 0; k < used_count; ++k) {
        sums.write(used_boxes[k] * sizeof zero, reinterpret_cast<const std::uint8_t*>(zero),
                   sizeof zero);
    }
    used_count = 0;
}

bool add_line(const suite::Block& fitted, const Placement& place, std::uint32_t y, int bits,
              suite::Block& sums) {
    clear_boxes(sums);
    return add_row(fitted, place, y, 1, bits, sums);
}

// The samples of line y, and the colours to try.
void gather_line(const suite::Block& fitted, const Placement& place, std::uint32_t y,
                 suite::Block& sums) {
    if (!add_line(fitted, place, y, kFineBits, sums)) {
        add_line(fitted, place, y, kCoarseBits, sums);
    }
    sample_count = 0;
    for (int k = 0; k < candidate_count; ++k) {
        tried[k] = false;
    }
    tried_count = 0;
    for (int u = 0; u < used_count; ++u) {
        std::uint32_t sum[4];
        sums.read(used_boxes[u] * sizeof sum, reinterpret_cast<std::uint8_t*>(sum), sizeof sum);
        std::uint8_t mean[3];
        for (int channel = 0; channel < 3; ++channel) {
            mean[channel] = static_cast<std::uint8_t>((sum[1 + channel] + sum[0] / 2) / sum[0]);
        }
        const Lab lab = lab_of_linear(linear_of_srgb(mean[0], mean[1], mean[2]));
        samples[sample_count++] =
            Sample{static_cast<std::int16_t>(lab.l), static_cast<std::int16_t>(lab.a),
                   static_cast<std::int16_t>(lab.b), sum[0]};
        // The nearest few colours of the table.
        int nearest[kNearestTried];
        std::int32_t distance[kNearestTried];
        for (int n = 0; n < kNearestTried; ++n) {
            nearest[n] = -1;
            distance[n] = std::numeric_limits<std::int32_t>::max();
        }
        for (int c = 0; c < candidate_count; ++c) {
            std::int32_t d = distance_squared(lab, candidates[c].lab);
            int at = c;
            for (int n = 0; n < kNearestTried; ++n) {
                if (d < distance[n]) {
                    const std::int32_t d_out = distance[n];
                    const int at_out = nearest[n];
                    distance[n] = d;
                    nearest[n] = at;
                    d = d_out;
                    at = at_out;
                    if (at < 0) {
                        break;
                    }
                }
            }
        }
        for (const int c : nearest) {
            if (c >= 0 && !tried[c]) {
                tried[c] = true;
                tried_list[tried_count++] = c;
            }
        }
    }
    // A line of fewer colours still has a colour for every register.
    for (int c = 0; c < candidate_count && tried_count <= kRegisters; ++c) {
        if (!tried[c]) {
            tried[c] = true;
            tried_list[tried_count++] = c;
        }
    }
}

// The points colour `added` gives with the `count` colours of `others`.
int points_with(const Candidate& added, const Candidate* const* others, int count,
                const Search& search, Point* points) {
    int made = 0;
    points[made++] = Point{added.lab, 0};
    for (int k = 0; k < count; ++k) {
        const Candidate& other = *others[k];
        const std::int64_t spread = distance_squared(added.lab, other.lab);
        for (int step = 1; step < search.steps; ++step) {
            const std::int32_t of_added = step;
            const std::int32_t of_other = search.steps - step;
            const std::int32_t half = search.steps / 2;
            const LinearRgb light{
                (added.light.red * of_added + other.light.red * of_other + half) / search.steps,
                (added.light.green * of_added + other.light.green * of_other + half) / search.steps,
                (added.light.blue * of_added + other.light.blue * of_other + half) / search.steps,
            };
            const std::int64_t grain = search.grain * of_added * of_other * spread /
                                       (16 * std::int64_t{search.steps} * search.steps);
            points[made++] = Point{lab_of_linear(light), static_cast<std::int32_t>(grain)};
        }
    }
    return made;
}

// Each sample's cost with `kept` alone, into kept_cost.
void cost_kept(const Candidate* const* kept, int count, const Search& search) {
    for (int s = 0; s < sample_count; ++s) {
        kept_cost[s] = std::numeric_limits<std::int32_t>::max();
    }
    Point points[kMostPointsOfOne];
    for (int k = 0; k < count; ++k) {
        // Each pair's blends once: colour k with those before it.
        const int made = points_with(*kept[k], kept, k, search, points);
        for (int s = 0; s < sample_count; ++s) {
            kept_cost[s] = cheapest(samples[s].lab(), points, made, kept_cost[s]);
        }
    }
}

// The line's cost with `kept` (costed in kept_cost) and `added`; stops once
// it passes `limit`.
std::int64_t cost_with(const Candidate& added, const Candidate* const* kept, int count,
                       const Search& search, std::int64_t limit) {
    Point points[kMostPointsOfOne];
    const int made = points_with(added, kept, count, search, points);
    std::int64_t total = 0;
    for (int s = 0; s < sample_count && total < limit; ++s) {
        total += std::int64_t{cheapest(samples[s].lab(), points, made, kept_cost[s])} *
                 samples[s].weight;
    }
    return total;
}

// The best colour for register `slot` with the others of `line` kept, of
// those tried (and the one there now, which wins ties); `cost` becomes its
// cost.
int best_for_slot(const int (&line)[kRegisters], int filled, int slot, const Search& search,
                  std::int64_t& cost) {
    const Candidate* kept[kRegisters];
    int kept_count = 0;
    for (int k = 0; k < filled; ++k) {
        if (k != slot) {
            kept[kept_count++] = &candidates[line[k]];
        }
    }
    cost_kept(kept, kept_count, search);
    int best = slot < filled ? line[slot] : -1;
    cost = best >= 0 ? cost_with(candidates[best], kept, kept_count, search,
                                 std::numeric_limits<std::int64_t>::max())
                     : std::numeric_limits<std::int64_t>::max();
    for (int t = 0; t < tried_count; ++t) {
        const int c = tried_list[t];
        bool taken = false;
        for (int k = 0; k < filled && !taken; ++k) {
            taken = line[k] == c;
        }
        if (taken) {
            continue;
        }
        const std::int64_t with = cost_with(candidates[c], kept, kept_count, search, cost);
        if (best < 0 || with < cost) {
            best = c;
            cost = with;
        }
    }
    return best;
}

// Line colours from nothing: one register after the other, then each again
// while that helps.
void first_line(int (&line)[kRegisters], const Search& search) {
    for (int filled = 0; filled < kRegisters; ++filled) {
        std::int64_t cost = 0;
        line[filled] = best_for_slot(line, filled, filled, search, cost);
    }
    for (int round = 0; round < 2 * kRegisters; ++round) {
        bool changed = false;
        for (int slot = 0; slot < kRegisters; ++slot) {
            std::int64_t cost = 0;
            const int before = line[slot];
            line[slot] = best_for_slot(line, kRegisters, slot, search, cost);
            changed = changed || line[slot] != before;
        }
        if (!changed) {
            break;
        }
    }
}

// The line above's colours, changed one register at a time where that
// helps most, in at most `changes` registers.
void next_line(int (&line)[kRegisters], int changes, const Search& search) {
    bool changed[kRegisters] = {};
    int changed_count = 0;
    for (int round = 0; round < 2 * kRegisters; ++round) {
        std::int64_t now = 0;
        {
            const Candidate* all[kRegisters];
            for (int k = 0; k < kRegisters; ++k) {
                all[k] = &candidates[line[k]];
            }
            cost_kept(all, kRegisters - 1, search);
            now = cost_with(*all[kRegisters - 1], all, kRegisters - 1, search,
                            std::numeric_limits<std::int64_t>::max());
        }
        int best_slot = -1;
        int best_colour = -1;
        std::int64_t best_cost = now;
        for (int slot = 0; slot < kRegisters; ++slot) {
            if (!changed[slot] && changed_count == changes) {
                continue;
            }
            std::int64_t cost = 0;
            const int colour = best_for_slot(line, kRegisters, slot, search, cost);
            if (colour != line[slot] && cost < best_cost &&
                cost * 100 < now * (100 - kLeastGainPercent)) {
                best_cost = cost;
                best_slot = slot;
                best_colour = colour;
            }
        }
        if (best_slot < 0) {
            break;
        }
        line[best_slot] = best_colour;
        if (!changed[best_slot]) {
            changed[best_slot] = true;
            ++changed_count;
        }
    }
}

void put_registers(suite::Block& registers, std::uint16_t height, std::uint32_t y,
                   const std::uint8_t (&values)[4]) {
    for (int value = 0; value < kRegisters; ++value) {
        registers.set(formats::line_register_offset(height, y, value), values[value]);
    }
}

}  // namespace

bool makes_line_pictures() { return true; }

void choose_line_colours(const suite::Block& fitted, const Placement& place, Dithering dithering,
                         suite::Block& registers, suite::Block& rows) {
    list_candidates();
    const Search search{
        dithering == Dithering::none ? 1 : kBlendSteps,
        dithering == Dithering::diffusion ? kDiffusionGrainSixteenths : kPatternGrainSixteenths};
    // No register is held for the margins: a picture narrower than its
    // lines shows each line's colour 0 at its sides (a black one on every
    // line measured no closer in bench/picture_quality.sh).
    registers.allocate(std::uint32_t{place.gfx_height} * kRegisters);
    rows.allocate(std::uint32_t{place.height} * sizeof(ChosenColours));
    suite::Block sums;
    sums.allocate(kBoxes * 4 * sizeof(std::uint32_t));
    for (std::uint32_t i = 0; i < kBoxes * 4; ++i) {
        set_value_at<std::uint32_t>(sums, i, 0);
    }
    used_count = 0;

    int line[kRegisters] = {candidate_of(kBlack), 0, 0, 0};
    std::uint8_t values[kRegisters] = {};
    for (std::uint32_t y = 0; y < place.height; ++y) {
        gather_line(fitted, place, y, sums);
        if (y == 0) {
            first_line(line, search);
        } else {
            next_line(line, formats::kLineChanges.registers_a_line, search);
        }
        ChosenColours chosen{};
        for (int k = 0; k < kRegisters; ++k) {
            const Candidate& colour = candidates[line[k]];
            chosen.value[k] = colour.value;
            chosen.linear[k] = colour.light;
            chosen.lab[k] = colour.lab;
            values[k] = colour.value;
        }
        set_value_at<ChosenColours>(rows, y, chosen);
        put_registers(registers, place.gfx_height, place.top + y, values);
        // The lines above the picture: its first line's registers on black.
        if (y == 0) {
            std::uint8_t margin[kRegisters] = {kBlack, values[1], values[2], values[3]};
            for (std::uint32_t above = 0; above < place.top; ++above) {
                put_registers(registers, place.gfx_height, above, margin);
            }
        }
    }
    // And below it: its last line's.
    const std::uint8_t margin[kRegisters] = {kBlack, values[1], values[2], values[3]};
    for (std::uint32_t below = std::uint32_t{place.top} + place.height; below < place.gfx_height;
         ++below) {
        put_registers(registers, place.gfx_height, below, margin);
    }
}

}  // namespace picture
