// The GFX picture of the ATARI: a fixed 17-byte header, then the pixels at
// 2 bits each, four to a byte, rows from the top of the picture down.
//
//     offset  width  content
//          0  3      "GFX"
//          3  1      the graphics mode: 15
//          4  2      width in pixels (little-endian)
//          6  2      height in rows (little-endian)
//          8  4      the colour register values of GFX values 0, 1, 2, 3:
//                    value 0 is the background (COLBK), values 1 to 3 the
//                    playfield colours COLPF0 to COLPF2; picquad writes
//                    0, 18, 20, 22
//         12  5      0 (reserved)
//         17  ...    rows of (width + 3) / 4 bytes, nothing between them
//
// Within a byte the leftmost pixel takes bits 7-6, then 5-4, 3-2 and 1-0.
// A row whose width is not a multiple of 4 ends in a group filled with
// value 0.
//
// This is the layout's one table: the README and the ATARI's GFXSHOW
// (atari/gfxshow/gfxshow.inc) point here, and a test holds GFXSHOW's
// constants to the ones below (tests/atari/constants/).
#pragma once

#include <cstddef>
#include <cstdint>

namespace formats {

// GFX values 0 to 3, each with its colour register.
inline constexpr int kGfxColours = 4;

inline constexpr std::size_t kGfxMagicSize = 3;
inline constexpr std::uint8_t kGfxMagic[kGfxMagicSize] = {'G', 'F', 'X'};
inline constexpr std::size_t kGfxHeaderSize = 17;
inline constexpr std::size_t kGfxModeOffset = 3;
inline constexpr std::size_t kGfxWidthOffset = 4;
inline constexpr std::size_t kGfxHeightOffset = 6;
inline constexpr std::size_t kGfxColourOffset = 8;
inline constexpr std::uint8_t kGfxMode = 15;
inline constexpr int kPixelsPerByte = 4;

void build_gfx_header(std::uint16_t width, std::uint16_t height, std::uint8_t* out);
// The same with the colour registers of GFX values 0 to 3 in `colours`.
void build_gfx_header(std::uint16_t width, std::uint16_t height,
                      const std::uint8_t (&colours)[kGfxColours], std::uint8_t* out);

// What a GFX header says, read back.
struct GfxHeader {
    std::uint16_t width;
    std::uint16_t height;
    std::uint8_t colour[kGfxColours];  // register values of GFX values 0 to 3
};

// Fills `header` and returns true when `bytes` (kGfxHeaderSize of them)
// start with "GFX" and the mode 15; the reserved bytes are not checked.
bool decode_gfx_header(const std::uint8_t* bytes, GfxHeader& header);

// The memory the ATARI's GFXSHOW has for a picture's lines on a 64 KB ATARI
// with BASIC off: from the end of its program to the spare lines below its
// display list (picture_top_64k in atari/gfxshow/view.s). A test holds it to
// GFXSHOW's link (tests/atari/constants/), so the PC programs that say it
// say what the ATARI program does.
inline constexpr std::uint32_t kGfxshowFreeBytes = 32444;

inline std::uint32_t gfx_row_size(std::uint16_t width) {
    return (std::uint32_t{width} + kPixelsPerByte - 1) / kPixelsPerByte;
}

// A pixel's place in its byte, as the table above says: the leftmost in the
// top bits. These are the one spelling of that order; they are small enough
// to stay inline in the loops that pack and widen whole rows.
inline constexpr int kGfxPixelBits = 2;
inline constexpr std::uint8_t kGfxPixelMask = (1 << kGfxPixelBits) - 1;

// The GFX values of four pixels, left to right, as one byte.
inline constexpr std::uint8_t pack_gfx_pixels(std::uint8_t first, std::uint8_t second,
                                              std::uint8_t third, std::uint8_t fourth) {
    return static_cast<std::uint8_t>(first << 3 * kGfxPixelBits | second << 2 * kGfxPixelBits |
                                     third << kGfxPixelBits | fourth);
}

// A byte filled a pixel at a time from the left: the pixels so far move a
// place left and `value` takes the rightmost; after four the byte is whole.
inline constexpr std::uint8_t append_gfx_pixel(std::uint8_t packed, std::uint8_t value) {
    return static_cast<std::uint8_t>(packed << kGfxPixelBits | value);
}

// The GFX value of the pixel at `place` (0 to 3, from the left) of `byte`.
inline constexpr std::uint8_t gfx_pixel(std::uint8_t byte, int place) {
    return static_cast<std::uint8_t>(byte >> (kPixelsPerByte - 1 - place) * kGfxPixelBits &
                                     kGfxPixelMask);
}

}  // namespace formats
