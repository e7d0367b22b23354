// The four colours of a fitted picture, taken from the ATARI's colour table
// so that the picture on the screen looks as close as it can to the
// original.
//
// How close four colours come is judged on the picture's colours, gathered
// into at most kMostSamples samples (each the mean of the pixels of one box
// of RGB, weighted by their count): each sample costs the OKLab distance,
// squared, to the nearest colour the screen can give it. With dithering
// that is one of the four or a blend of two, which the eye mixes from a
// pattern of both (of 1/8 to 7/8 of the one, mixed as light mixes); a blend
// costs a little more the more its two colours differ, for the grain the
// eye still sees. Without dithering only the four count.
//
// The search: the best colour alone, then the best to add to it, up to four;
// then each of the four in turn is replaced by whichever colour of the table
// does best with the other three, until no change helps. The colour values
// are even: the chips ignore bit 0, so an odd value shows the even one
// below it; of values that show the same colour (the table repeats hue 1 as
// hue 15) the lowest is taken.
#pragma once

#include <cstdint>

#include "block.h"
#include "colour_space.h"

namespace picture {

enum class Dithering { diffusion, ordered, none };

inline constexpr int kChosenCount = 4;

// The ATARI colour values of the four colours, in no particular order, with
// their light and their look.
struct ChosenColours {
    std::uint8_t value[kChosenCount];
    LinearRgb linear[kChosenCount];
    Lab lab[kChosenCount];
};

// The colour value's light and look, as the screen shows it.
LinearRgb linear_of_atari(std::uint8_t value);
Lab lab_of_atari(std::uint8_t value);

// The four colours for the `pixel_count` pixels of `fitted` (3 bytes each,
// sRGB), for a picture shown with `dithering`.
ChosenColours choose_colours(const suite::Block& fitted, std::uint32_t pixel_count,
                             Dithering dithering);

}  // namespace picture
