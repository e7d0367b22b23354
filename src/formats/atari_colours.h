// The ATARI's colour table: the colour each of the 256 colour values shows
// (the hue in bits 7-4, the luminance in bits 3-0).
//
// The colours are atari800's own, measured from its screenshots. The
// emulator (Debian's atari800 5.0.0 as an 800XL with its built-in free OS,
// `-xl -xl-rev altirra -nobasic`, on its default TV system, PAL) saves the
// screen on F10 as a PNG with an 8-bit colour map in which a pixel's index is
// its ATARI colour value, and that map (the PLTE chunk) holds all 256 colours
// of the emulator's default PAL palette: this table is one screenshot's map,
// entry for entry. The test AtariColours.AreTheEmulatorsOwn takes a fresh
// screenshot and compares; when they differ it prints the measured table in
// the form of atari_colours.cpp, ready to paste.
#pragma once

#include <cstdint>

namespace formats {

struct Rgb {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};

inline constexpr int kAtariColourCount = 256;

extern const Rgb kAtariColours[kAtariColourCount];
// The same for an NTSC machine: atari800's default NTSC palette, measured
// the same way with `-ntsc` (atari_colours_ntsc.cpp).
extern const Rgb kAtariNtscColours[kAtariColourCount];

// The chips ignore bit 0 of a colour register: an odd value shows the
// colour of the even value below it.
constexpr std::uint8_t shown_colour(std::uint8_t register_value) {
    return static_cast<std::uint8_t>(register_value & 0xFE);
}

}  // namespace formats
