// The EXIF orientation of a camera's picture: how the picture as stored is
// turned to be shown, and where each pixel shown comes from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace picture {

// The orientation tag (0x0112) of the EXIF data of a JPEG's APP1 segment
// (from "Exif\0\0" on): 1 to 8, 1 (as stored) when there is none or it is
// out of range.
int exif_orientation(const std::uint8_t* data, std::size_t size);

// Orientations 5 to 8 turn the picture a quarter: its width becomes its
// height.
constexpr bool is_turned(int orientation) { return orientation >= 5; }

// Where pixel (x, y) of the picture as shown comes from in the stored one
// (`width` x `height`).
std::size_t source_of(int orientation, std::uint32_t x, std::uint32_t y, std::uint32_t width,
                      std::uint32_t height);

}  // namespace picture
