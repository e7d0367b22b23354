// Colours as the eye compares them, in whole numbers only, so that the DOS
// program (which has no floating point) and the Linux program work out
// exactly the same picture.
//
//     sRGB byte 0..255  --table-->  linear light, 0..65535 (white)
//     linear  --Ottosson's two matrices and a cube root-->  OKLab
//
// OKLab's L runs from 0 (black) to 4096 (white) here, a and b by the same
// scale (4096 for 1.0), so the distance between two colours is about how
// different they look. Light adds up in linear terms: the mean of two
// pixels that the eye blends is the mean of their linear values.
#pragma once

#include <cstdint>

namespace picture {

inline constexpr std::int32_t kLinearWhite = 65535;
inline constexpr std::int32_t kLabOne = 4096;

// Linear light of each channel; values below 0 or above kLinearWhite occur
// where a dithered error has been added.
struct LinearRgb {
    std::int32_t red;
    std::int32_t green;
    std::int32_t blue;
};

struct Lab {
    std::int32_t l;
    std::int32_t a;
    std::int32_t b;
};

// The linear level of each sRGB byte (colour_space.cpp).
extern const std::uint16_t kLinearOfByte[256];

// These three run for every channel of every pixel, so they are inline.
inline std::int32_t linear_of_byte(std::uint8_t value) { return kLinearOfByte[value]; }
inline LinearRgb linear_of_srgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return LinearRgb{kLinearOfByte[red], kLinearOfByte[green], kLinearOfByte[blue]};
}
// The sRGB byte whose linear level lies nearest; below 0 is 0, above white 255.
std::uint8_t byte_of_linear(std::int32_t linear);

// The cube root of a number with 16 fraction bits, with 16 fraction bits;
// negative numbers have negative roots.
std::int32_t cube_root_q16(std::int32_t value);

Lab lab_of_linear(const LinearRgb& colour);

inline std::int32_t distance_squared(const Lab& a, const Lab& b) {
    const std::int32_t dl = a.l - b.l;
    const std::int32_t da = a.a - b.a;
    const std::int32_t db = a.b - b.b;
    return dl * dl + da * da + db * db;
}

}  // namespace picture
