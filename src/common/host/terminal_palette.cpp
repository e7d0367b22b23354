#include "terminal_palette.h"

namespace suite {

namespace {

// The VGA's standard text colours, 0 to 15.
constexpr Rgb kTextColours[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},   {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},   {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255},
};

constexpr std::uint8_t kCubeLevels[6] = {0, 95, 135, 175, 215, 255};
constexpr unsigned kCubeStart = 16;
constexpr unsigned kGreyStart = 232;
constexpr unsigned kPaletteSize = 256;

unsigned distance(Rgb a, Rgb b) {
    int mean_red = (a.red + b.red) / 2;
    int red = a.red - b.red;
    int green = a.green - b.green;
    int blue = a.blue - b.blue;
    return static_cast<unsigned>((((512 + mean_red) * red * red) >> 8) + 4 * green * green +
                                 (((767 - mean_red) * blue * blue) >> 8));
}

// The colour of an index of xterm's palette from 16 on.
Rgb palette_colour(unsigned index) {
    if (index >= kGreyStart) {
        auto grey = static_cast<std::uint8_t>(8 + 10 * (index - kGreyStart));
        return Rgb{grey, grey, grey};
    }
    unsigned cube = index - kCubeStart;
    return Rgb{kCubeLevels[cube / 36], kCubeLevels[cube / 6 % 6], kCubeLevels[cube % 6]};
}

}  // namespace

std::uint8_t nearest_text_colour(Rgb colour) {
    std::uint8_t best = 0;
    for (std::uint8_t candidate = 1; candidate < 16; ++candidate) {
        if (distance(colour, kTextColours[candidate]) < distance(colour, kTextColours[best])) {
            best = candidate;
        }
    }
    return best;
}

std::uint8_t nearest_palette_index(Rgb colour) {
    unsigned best = kCubeStart;
    unsigned best_distance = distance(colour, palette_colour(kCubeStart));
    for (unsigned index = kCubeStart + 1; index < kPaletteSize; ++index) {
        unsigned candidate = distance(colour, palette_colour(index));
        if (candidate < best_distance) {
            best = index;
            best_distance = candidate;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace suite
