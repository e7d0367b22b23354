// A picture of any size fitted into the GFX picture: scaled, up or down, to
// the largest size that fits while the picture keeps its proportions on the
// ATARI's screen, where a pixel of graphics mode 15 is twice as wide as it
// is high; centred, with margins in the background colour.
//
// Scaling averages the light of the input's pixels that each fitted pixel
// covers, weighted by how much of each it covers (its area), so a picture
// of exactly twice the fitted width and the same height (320 x 192 for the
// screen) pairs its pixels and is not blurred, and a large one is averaged
// as the eye would. The pixels come in the order a file stores them: rows
// from the top or from the bottom, each from the left, one pass, so that a
// picture of any size takes memory only for the fitted one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "block.h"

namespace picture {

// The largest side of an input picture (and of a GFX picture).
inline constexpr std::uint32_t kLargestInputSide = 0xFFFF;

// The fitted picture within the GFX picture, in GFX pixels.
struct Placement {
    std::uint16_t gfx_width;
    std::uint16_t gfx_height;
    std::uint16_t left;  // the margin to its left and above it
    std::uint16_t top;
    std::uint16_t width;  // the fitted picture itself, at least 1 x 1
    std::uint16_t height;
};

// Where a picture of `width` x `height` square pixels goes on a GFX picture
// of `gfx_width` x `gfx_height`. Both sizes are at least 1 x 1 and at most
// kLargestInputSide on a side.
Placement place_picture(std::uint32_t width, std::uint32_t height, std::uint16_t gfx_width,
                        std::uint16_t gfx_height);

// Takes the pixels of one picture and keeps the fitted picture: 3 bytes a
// pixel (red, green, blue, sRGB), rows from the top, in `fitted()`.
class Fitter {
public:
    Fitter(std::uint16_t gfx_width, std::uint16_t gfx_height)
        : gfx_width_(gfx_width), gfx_height_(gfx_height) {}
    Fitter(const Fitter&) = delete;
    Fitter& operator=(const Fitter&) = delete;

    // Where a picture of `width` x `height` would go, before it starts.
    Placement placement_for(std::uint32_t width, std::uint32_t height) const {
        return place_picture(width, height, gfx_width_, gfx_height_);
    }
    // A picture of `width` x `height` (each 1 to kLargestInputSide), its rows
    // stored from the bottom up when `bottom_up`. Takes the memory of the
    // fitted picture (run-time error 203 without it).
    void start(std::uint32_t width, std::uint32_t height, bool bottom_up);
    // The next `count` pixels in the stored order, 3 bytes each (red, green,
    // blue); rows follow each other without a gap, and never more pixels than
    // the picture holds.
    void add_pixels(const std::uint8_t* rgb, std::size_t count);
    // The same pixel `count` times.
    void add_repeated(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint32_t count);
    // Whether every row is in.
    bool is_complete() const { return started_ && stored_row_ == height_; }

    const Placement& placement() const { return placement_; }
    const suite::Block& fitted() const { return fitted_; }
    // Gives the memory of the scaling back once the picture is complete.
    void release_scaling();

private:
    void add_pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void end_row();

    std::uint16_t gfx_width_;
    std::uint16_t gfx_height_;
    Placement placement_{};
    bool started_ = false;
    bool bottom_up_ = false;
    std::uint32_t width_ = 0;
    std::uint32_t height_ = 0;
    // Along the row: the input column, the fitted column and the light
    // gathered for it so far.
    std::uint32_t column_ = 0;
    std::uint32_t fitted_column_ = 0;
    std::uint32_t gathered_[3] = {};
    // How much of the current fitted column is still to come, in the same
    // units (a fitted column is the input's width long).
    std::uint32_t column_left_ = 0;
    // Down the picture, in the stored order.
    std::uint32_t stored_row_ = 0;
    std::uint32_t fitted_row_ = 0;
    // One fitted row of the current input row's light (16 bits a channel),
    // the light gathered for the current fitted row (32 bits a channel), and
    // the fitted picture.
    suite::Block row_light_;
    suite::Block gathered_rows_;
    suite::Block fitted_;
};

}  // namespace picture
