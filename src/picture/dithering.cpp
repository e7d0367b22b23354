#include "dithering.h"

#include "block_values.h"
#include "line_picture.h"
#include "reachable.h"

namespace picture {

namespace {

// The colours of each row: one set for the whole picture, or one for each
// row of a line-colour picture, where a register changed at a line shows its
// new colour only from its first column on (formats::kLineChanges).
struct PictureColours {
    const ChosenColours* whole;
    const suite::Block* rows;
    std::uint16_t left;  // the picture's first column on its lines

    ChosenColours row(std::uint32_t y) const {
        return rows == nullptr ? *whole : value_at<ChosenColours>(*rows, y);
    }
    bool per_row() const { return rows != nullptr; }
    // The colours pixel x of row y shows, of `line` (row y's) and `above`.
    ChosenColours at(const ChosenColours& line, const ChosenColours& above, std::uint32_t x) const {
        ChosenColours shown = line;
        if (per_row()) {
            for (int k = 0; k < kChosenCount; ++k) {
                if (left + x < formats::kLineChanges.first_column[k]) {
                    shown.value[k] = above.value[k];
                    shown.linear[k] = above.linear[k];
                    shown.lab[k] = above.lab[k];
                }
            }
        }
        return shown;
    }
    // Whether any pixel of a row shows a colour of the row above.
    bool any_late() const {
        for (const std::uint8_t column : formats::kLineChanges.first_column) {
            if (per_row() && column > left) {
                return true;
            }
        }
        return false;
    }
};

// How far a pixel with its neighbours' errors may pass black or white, in
// linear light: further would only smear a colour the four cannot reach
// across the picture.
constexpr std::int32_t kReach = kLinearWhite / 4;

constexpr int kPatternSteps = 16;
// The 4 x 4 pattern: a blend of j sixteenths of its second colour shows that
// colour where the pattern is below j.
constexpr std::uint8_t kPattern[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};
// What a blend's grain costs in the pattern, as in colour_choice.cpp.
constexpr std::int64_t kPatternGrainSixteenths = 6;
// Error diffusion's aims are the nearest blends, grain or not: its grain is
// fine (bench/picture_quality.sh measured it best so).
constexpr std::int64_t kAimGrainSixteenths = 0;

// The colour a pixel aims at: its own, brought into what the table shows.
Lab pixel_aim(const suite::Block& fitted, std::uint32_t index, const TableRegion& region) {
    std::uint8_t rgb[3];
    fitted.read(index * 3, rgb, 3);
    return region.within(lab_of_linear(linear_of_srgb(rgb[0], rgb[1], rgb[2])));
}

int nearest(const Lab& lab, const ChosenColours& colours) {
    int best = 0;
    std::int32_t best_distance = distance_squared(lab, colours.lab[0]);
    for (int k = 1; k < kChosenCount; ++k) {
        const std::int32_t distance = distance_squared(lab, colours.lab[k]);
        if (distance < best_distance) {
            best = k;
            best_distance = distance;
        }
    }
    return best;
}

std::int32_t clamped(std::int32_t light) {
    if (light < -kReach) {
        return -kReach;
    }
    return light > kLinearWhite + kReach ? kLinearWhite + kReach : light;
}

// n sixteenths of `error`, rounded.
std::int32_t sixteenths(std::int32_t error, std::int32_t n) { return (error * n + 8) >> 4; }

void add_error(suite::Block& errors, std::uint32_t at, const std::int32_t (&error)[3],
               std::int32_t n) {
    for (std::uint32_t channel = 0; channel < 3; ++channel) {
        const std::uint32_t index = at * 3 + channel;
        set_value_at<std::int32_t>(
            errors, index, value_at<std::int32_t>(errors, index) + sixteenths(error[channel], n));
    }
}

// A colour the pattern can give: j sixteenths of `second`, the rest `first`.
struct Blend {
    Lab lab;
    LinearRgb light;
    std::int32_t grain;
    std::uint8_t first;
    std::uint8_t second;
    std::uint8_t sixteenths;
};
constexpr int kMostBlends =
    kChosenCount + kChosenCount * (kChosenCount - 1) / 2 * (kPatternSteps - 1);
// Blends of three colours, in eighths of each, for error diffusion's aims.
constexpr int kTripleSteps = 8;
constexpr int kMostTriples = 4 * (kTripleSteps - 1) * (kTripleSteps - 2) / 2;

int list_blends(const ChosenColours& colours, std::int64_t grain_sixteenths, Blend* blends) {
    int count = 0;
    for (int i = 0; i < kChosenCount; ++i) {
        blends[count++] = Blend{colours.lab[i],
                                colours.linear[i],
                                0,
                                static_cast<std::uint8_t>(i),
                                static_cast<std::uint8_t>(i),
                                0};
        for (int j = 0; j < i; ++j) {
            const std::int64_t spread = distance_squared(colours.lab[i], colours.lab[j]);
            for (std::int32_t step = 1; step < kPatternSteps; ++step) {
                const LinearRgb& a = colours.linear[j];
                const LinearRgb& b = colours.linear[i];
                const std::int32_t rest = kPatternSteps - step;
                const LinearRgb light{(a.red * rest + b.red * step + 8) / kPatternSteps,
                                      (a.green * rest + b.green * step + 8) / kPatternSteps,
                                      (a.blue * rest + b.blue * step + 8) / kPatternSteps};
                const std::int64_t grain =
                    grain_sixteenths * rest * step * spread / (16 * kPatternSteps * kPatternSteps);
                blends[count++] = Blend{lab_of_linear(light),
                                        light,
                                        static_cast<std::int32_t>(grain),
                                        static_cast<std::uint8_t>(j),
                                        static_cast<std::uint8_t>(i),
                                        static_cast<std::uint8_t>(step)};
            }
        }
    }
    return count;
}

// The blends of the picture's colours, for one dithering at a time.
Blend blend_room[kMostBlends + kMostTriples];

// The blends of three of the colours with some of each, after `blends`.
int list_triples(const ChosenColours& colours, std::int64_t grain_sixteenths, Blend* blends) {
    int count = 0;
    for (int i = 0; i < kChosenCount; ++i) {
        for (int j = i + 1; j < kChosenCount; ++j) {
            for (int k = j + 1; k < kChosenCount; ++k) {
                for (std::int32_t of_i = 1; of_i < kTripleSteps - 1; ++of_i) {
                    for (std::int32_t of_j = 1; of_i + of_j < kTripleSteps; ++of_j) {
                        const std::int32_t of_k = kTripleSteps - of_i - of_j;
                        const LinearRgb& a = colours.linear[i];
                        const LinearRgb& b = colours.linear[j];
                        const LinearRgb& c = colours.linear[k];
                        const LinearRgb light{
                            (a.red * of_i + b.red * of_j + c.red * of_k + 4) / kTripleSteps,
                            (a.green * of_i + b.green * of_j + c.green * of_k + 4) / kTripleSteps,
                            (a.blue * of_i + b.blue * of_j + c.blue * of_k + 4) / kTripleSteps};
                        const Lab lab = lab_of_linear(light);
                        // The grain: how far the three lie from their blend.
                        const std::int64_t spread =
                            std::int64_t{of_i} * distance_squared(colours.lab[i], lab) +
                            std::int64_t{of_j} * distance_squared(colours.lab[j], lab) +
                            std::int64_t{of_k} * distance_squared(colours.lab[k], lab);
                        const std::int64_t grain = grain_sixteenths * spread / (16 * kTripleSteps);
                        blends[count++] = Blend{lab,
                                                light,
                                                static_cast<std::int32_t>(grain),
                                                static_cast<std::uint8_t>(i),
                                                static_cast<std::uint8_t>(j),
                                                0};
                    }
                }
            }
        }
    }
    return count;
}

// The blend nearest to `lab`, its grain counted.
const Blend& best_blend(const Lab& lab, const Blend* blends, int count) {
    const Blend* best = &blends[0];
    std::int32_t best_cost = distance_squared(lab, best->lab);
    for (int b = 1; b < count; ++b) {
        const std::int32_t cost = distance_squared(lab, blends[b].lab) + blends[b].grain;
        if (cost < best_cost) {
            best = &blends[b];
            best_cost = cost;
        }
    }
    return *best;
}

void diffuse(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
             const PictureColours& picture, const TableRegion& region, suite::Block& indices) {
    // Two rows of errors, this one and the next, each with a pixel more at
    // both ends; pixel x of a row is at x + 1.
    Blend* blends = blend_room;
    int blend_count = 0;
    const std::uint32_t row_length = std::uint32_t{width} + 2;
    suite::Block errors;
    errors.allocate(2 * row_length * 3 * sizeof(std::int32_t));
    for (std::uint32_t i = 0; i < 2 * row_length * 3; ++i) {
        set_value_at<std::int32_t>(errors, i, 0);
    }
    ChosenColours above = picture.row(0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const ChosenColours colours = picture.row(y);
        if (y == 0 || picture.per_row()) {
            blend_count = list_blends(colours, kAimGrainSixteenths, blends);
            blend_count += list_triples(colours, kAimGrainSixteenths, blends + blend_count);
        }
        const bool late = picture.any_late();
        const std::uint32_t here = (y % 2) * row_length;
        const std::uint32_t below = ((y + 1) % 2) * row_length;
        for (std::uint32_t i = 0; i < row_length * 3; ++i) {
            set_value_at<std::int32_t>(errors, below * 3 + i, 0);
        }
        const bool leftwards = y % 2 == 1;
        std::int32_t ahead[3] = {};  // the 7/16 for the next pixel
        for (std::uint32_t step = 0; step < width; ++step) {
            const std::uint32_t x = leftwards ? width - 1 - step : step;
            const std::uint32_t at = x + 1;
            const ChosenColours shown = late ? picture.at(colours, above, x) : colours;
            const LinearRgb light =
                best_blend(pixel_aim(fitted, y * width + x, region), blends, blend_count).light;
            const LinearRgb wanted{
                clamped(light.red + value_at<std::int32_t>(errors, (here + at) * 3) + ahead[0]),
                clamped(light.green + value_at<std::int32_t>(errors, (here + at) * 3 + 1) +
                        ahead[1]),
                clamped(light.blue + value_at<std::int32_t>(errors, (here + at) * 3 + 2) +
                        ahead[2]),
            };
            const int index = nearest(lab_of_linear(wanted), shown);
            indices.set(y * width + x, static_cast<std::uint8_t>(index));
            const std::int32_t error[3] = {wanted.red - shown.linear[index].red,
                                           wanted.green - shown.linear[index].green,
                                           wanted.blue - shown.linear[index].blue};
            const std::uint32_t behind_below = leftwards ? at + 1 : at - 1;
            const std::uint32_t ahead_below = leftwards ? at - 1 : at + 1;
            std::int32_t last[3];
            for (int channel = 0; channel < 3; ++channel) {
                ahead[channel] = sixteenths(error[channel], 7);
                last[channel] = error[channel] - ahead[channel] - sixteenths(error[channel], 3) -
                                sixteenths(error[channel], 5);
            }
            add_error(errors, below + behind_below, error, 3);
            add_error(errors, below + at, error, 5);
            for (std::uint32_t channel = 0; channel < 3; ++channel) {
                const std::uint32_t index_below = (below + ahead_below) * 3 + channel;
                set_value_at<std::int32_t>(
                    errors, index_below,
                    value_at<std::int32_t>(errors, index_below) + last[channel]);
            }
        }
        above = colours;
    }
}

void pattern(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
             const PictureColours& picture, const TableRegion& region, suite::Block& indices) {
    Blend* blends = blend_room;
    int blend_count = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        if (y == 0 || picture.per_row()) {
            blend_count = list_blends(picture.row(y), kPatternGrainSixteenths, blends);
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            const Blend& best =
                best_blend(pixel_aim(fitted, y * width + x, region), blends, blend_count);
            const bool second = kPattern[y % 4][x % 4] < best.sixteenths;
            indices.set(y * width + x, second ? best.second : best.first);
        }
    }
}

void nearest_only(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
                  const PictureColours& picture, const TableRegion& region, suite::Block& indices) {
    ChosenColours above = picture.row(0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const ChosenColours colours = picture.row(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t i = y * width + x;
            indices.set(i, static_cast<std::uint8_t>(nearest(pixel_aim(fitted, i, region),
                                                             picture.at(colours, above, x))));
        }
        above = colours;
    }
}

void dither(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
            const PictureColours& picture, Dithering dithering, suite::Block& indices) {
    indices.allocate(std::uint32_t{width} * height);
    // Every colour within what the table in use shows, kept in its hue.
    const TableRegion region;
    switch (dithering) {
        case Dithering::diffusion:
            diffuse(fitted, width, height, picture, region, indices);
            break;
        case Dithering::ordered:
            pattern(fitted, width, height, picture, region, indices);
            break;
        case Dithering::none:
            nearest_only(fitted, width, height, picture, region, indices);
            break;
    }
}

}  // namespace

void dither_picture(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
                    const ChosenColours& colours, Dithering dithering, suite::Block& indices) {
    dither(fitted, width, height, PictureColours{&colours, nullptr, 0}, dithering, indices);
}

void dither_lines(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
                  std::uint16_t left, const suite::Block& rows, Dithering dithering,
                  suite::Block& indices) {
    dither(fitted, width, height, PictureColours{nullptr, &rows, left}, dithering, indices);
}

}  // namespace picture
