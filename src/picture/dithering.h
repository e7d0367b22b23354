// The fitted picture in its four colours: which of them each pixel shows.
//
//     diffusion  Floyd and Steinberg's error diffusion, along the rows in
//                turn from the left and from the right. Each pixel aims at
//                the nearest colour (to the eye, OKLab) that a blend of two or
//                three of the four can give, in sixteenths or eighths, so that
//                a colour none of them reaches is not chased across the
//                picture; it takes the one of the four nearest to its aim plus
//                the error its neighbours left, and hands its own error on,
//                7/16 to the next pixel, 3/16, 5/16 and 1/16 to the three
//                below. The error is light (linear), so that the pixels
//                together give the light of the blend.
//     ordered    a fixed pattern of 4 x 4 pixels: each pixel's colour is the
//                nearest of the four and of the blends of two of them in
//                sixteenths (mixed as light), and the pattern's place says
//                which of the blend's two colours it shows.
//     none       the nearest of the four.
//
// Everything is whole numbers, so the same picture gives the same pixels on
// every target.
#pragma once

#include <cstdint>

#include "block.h"
#include "colour_choice.h"

namespace picture {

// The index (0 to 3, into `colours`) of every pixel of the `width` x
// `height` fitted picture (3 bytes a pixel), rows from the top, one byte
// each, into `indices`, which takes the memory.
void dither_picture(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
                    const ChosenColours& colours, Dithering dithering, suite::Block& indices);

// The same for a line-colour picture: row y's four colours are entry y of
// `rows` (ChosenColours, slot k for index k), and the picture starts at
// column `left` of its lines, where a register changed at a line may show
// its new colour only from a later column on (formats::kLineChanges). The
// blends each row aims at are those of its own four.
void dither_lines(const suite::Block& fitted, std::uint16_t width, std::uint16_t height,
                  std::uint16_t left, const suite::Block& rows, Dithering dithering,
                  suite::Block& indices);

}  // namespace picture
