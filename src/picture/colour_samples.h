// What the two searches for colours share (colour_choice.cpp for a whole
// picture, line_colours.cpp for each line): the picture's colours gathered
// into boxes and kept as samples, the points a set of colours gives the
// screen (a colour or a blend of two, with its grain), and a sample's cost
// with them.
#pragma once

#include <cstdint>

#include "colour_space.h"

namespace picture {

// The box of a colour in a grid of `bits` bits a channel.
inline std::uint32_t box_of(const std::uint8_t* rgb, int bits) {
    return (std::uint32_t{rgb[0]} >> (8 - bits)) << (2 * bits) |
           (std::uint32_t{rgb[1]} >> (8 - bits)) << bits | std::uint32_t{rgb[2]} >> (8 - bits);
}

// Kept in 16 bits a part, for the DOS program's segment: every colour of
// the picture lies within OKLab's -1 to 1.
struct Sample {
    std::int16_t l;
    std::int16_t a;
    std::int16_t b;
    std::uint32_t weight;
    Lab lab() const { return Lab{l, a, b}; }
};

// A colour the screen can give a sample: one of the chosen, or a blend.
struct Point {
    Lab lab;
    std::int32_t grain;
};

// The least of `best` and the cost of `lab` at each of the `count` points.
inline std::int32_t cheapest(const Lab& lab, const Point* points, int count, std::int32_t best) {
    for (int p = 0; p < count; ++p) {
        const std::int32_t cost = distance_squared(lab, points[p].lab) + points[p].grain;
        if (cost < best) {
            best = cost;
        }
    }
    return best;
}

}  // namespace picture
