#include "fitting.h"

#include "block_values.h"
#include "colour_space.h"

namespace picture {

namespace {

std::uint16_t at_least_one(std::uint64_t value) {
    return static_cast<std::uint16_t>(value == 0 ? 1 : value);
}

}  // namespace

Placement place_picture(std::uint32_t width, std::uint32_t height, std::uint16_t gfx_width,
                        std::uint16_t gfx_height) {
    // On the screen a GFX pixel is two units wide and one high; the picture
    // takes the whole width of the box or its whole height, whichever it
    // reaches first, and the other side in proportion, rounded.
    const std::uint64_t box_width = 2u * std::uint64_t{gfx_width};
    Placement place{gfx_width, gfx_height, 0, 0, gfx_width, gfx_height};
    if (std::uint64_t{width} * gfx_height >= std::uint64_t{height} * box_width) {
        place.height = at_least_one((2 * std::uint64_t{height} * box_width + width) / (2 * width));
    } else {
        place.width = at_least_one((std::uint64_t{width} * gfx_height + height) / (2 * height));
    }
    place.left = static_cast<std::uint16_t>((gfx_width - place.width) / 2);
    place.top = static_cast<std::uint16_t>((gfx_height - place.height) / 2);
    return place;
}

void Fitter::start(std::uint32_t width, std::uint32_t height, bool bottom_up) {
    placement_ = place_picture(width, height, gfx_width_, gfx_height_);
    width_ = width;
    height_ = height;
    bottom_up_ = bottom_up;
    started_ = true;
    column_left_ = width;
    const std::uint32_t fitted_width = placement_.width;
    row_light_.allocate(fitted_width * 3 * sizeof(std::uint16_t));
    gathered_rows_.allocate(fitted_width * 3 * sizeof(std::uint32_t));
    for (std::uint32_t i = 0; i < fitted_width * 3; ++i) {
        set_value_at<std::uint32_t>(gathered_rows_, i, 0);
    }
    fitted_.allocate(fitted_width * placement_.height * 3);
}

void Fitter::release_scaling() {
    row_light_.release();
    gathered_rows_.release();
}

// Along a row, input column c covers [c x w', (c + 1) x w') and fitted
// column k covers [k x w, (k + 1) x w), where w is the input's width and w'
// the fitted width: both rows are w x w' long. Each fitted pixel gathers the
// light of the parts it covers, weighted by their lengths, which add up to w.
// Most input pixels of a picture larger than the fitted one lie within one
// fitted column: they only add to it.
void Fitter::add_pixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::uint32_t light[3] = {static_cast<std::uint32_t>(linear_of_byte(red)),
                                    static_cast<std::uint32_t>(linear_of_byte(green)),
                                    static_cast<std::uint32_t>(linear_of_byte(blue))};
    std::uint32_t length = placement_.width;
    while (length >= column_left_) {
        for (int channel = 0; channel < 3; ++channel) {
            const std::uint32_t mean =
                (gathered_[channel] + light[channel] * column_left_ + width_ / 2) / width_;
            set_value_at<std::uint16_t>(row_light_, fitted_column_ * 3 + channel,
                                        static_cast<std::uint16_t>(mean));
            gathered_[channel] = 0;
        }
        ++fitted_column_;
        length -= column_left_;
        column_left_ = width_;
        if (length == 0) {
            break;
        }
    }
    if (length > 0) {
        for (int channel = 0; channel < 3; ++channel) {
            gathered_[channel] += light[channel] * length;
        }
        column_left_ -= length;
    }
    if (++column_ == width_) {
        end_row();
    }
}

// Down the picture in the same way, in the order the rows are stored: a
// stored row covers [r x h', (r + 1) x h') and a fitted row [k x h, (k + 1)
// x h). A fitted row is done when its last part is in; it then goes to its
// place, counted from the bottom for rows stored from the bottom up.
void Fitter::end_row() {
    const std::uint32_t fitted_width = placement_.width;
    const std::uint64_t fitted_height = placement_.height;
    std::uint64_t from = std::uint64_t{stored_row_} * fitted_height;
    const std::uint64_t to = from + fitted_height;
    while (from < to) {
        const std::uint64_t fitted_end = (std::uint64_t{fitted_row_} + 1) * height_;
        const std::uint64_t end = to < fitted_end ? to : fitted_end;
        const auto length = static_cast<std::uint32_t>(end - from);
        const bool row_done = end == fitted_end;
        const std::uint32_t picture_row =
            bottom_up_ ? placement_.height - 1 - fitted_row_ : fitted_row_;
        for (std::uint32_t i = 0; i < fitted_width * 3; ++i) {
            const std::uint32_t sum = value_at<std::uint32_t>(gathered_rows_, i) +
                                      value_at<std::uint16_t>(row_light_, i) * length;
            if (row_done) {
                fitted_.set(
                    picture_row * fitted_width * 3 + i,
                    byte_of_linear(static_cast<std::int32_t>((sum + height_ / 2) / height_)));
            }
            set_value_at<std::uint32_t>(gathered_rows_, i, row_done ? 0 : sum);
        }
        from = end;
        if (row_done) {
            ++fitted_row_;
        }
    }
    column_ = 0;
    fitted_column_ = 0;
    column_left_ = width_;
    ++stored_row_;
}

void Fitter::add_pixels(const std::uint8_t* rgb, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        add_pixel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
}

void Fitter::add_repeated(std::uint8_t red, std::uint8_t green, std::uint8_t blue,
                          std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
        add_pixel(red, green, blue);
    }
}

}  // namespace picture
