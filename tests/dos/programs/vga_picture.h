// The pictures and colours that VGAPIC draws in DOS, for the host side of
// the tests to expect them.
#pragma once

#include <cstdint>

namespace suite::test {

inline constexpr int kPictureWidth = 320;
inline constexpr int kPictureHeight = 200;

// Pixel (x, y) of picture 1 or 2: no two rows alike, so a row out of place
// shows.
constexpr std::uint8_t picture_pixel(int picture, int x, int y) {
    std::uint32_t ux = static_cast<std::uint32_t>(x);
    std::uint32_t uy = static_cast<std::uint32_t>(y);
    return static_cast<std::uint8_t>(picture == 1 ? ux * 3 + uy * 7 + ((ux * uy) >> 5)
                                                  : (ux ^ uy) + (uy >> 3));
}

// The colour VGAPIC sets in DAC entry `entry`: red, green, blue of 0 to 63.
struct DacColour {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
};
constexpr DacColour dac_colour(int entry) {
    return DacColour{static_cast<std::uint8_t>(entry & 63),
                     static_cast<std::uint8_t>((entry * 5 + 7) & 63),
                     static_cast<std::uint8_t>((255 - entry) >> 2)};
}

// The registers VGAPIC reads back, in the order of dump.txt: the CRT
// controller, the attribute controller, the graphics controller, the
// sequencer, the miscellaneous output register.
inline constexpr int kRegisterSetSizes[4] = {25, 21, 9, 5};
inline constexpr int kRegisterCount = 25 + 21 + 9 + 5 + 1;

// The selections VGAPIC makes before each key press and reads back after
// it: CRT controller, sequencer and graphics controller index, DAC write
// index.
inline constexpr std::uint8_t kSelections[4] = {0x11, 0x02, 0x05, 0x40};

// The attribute registers VGAPIC A sets, one a round, with the hot key
// pressed in the middle: the index as written to 0x3C0 (bit 5 set: display
// on) and the data that must reach the register.
struct AttributeRound {
    bool index_before_key;
    std::uint8_t index;
    std::uint8_t data;
};
inline constexpr AttributeRound kAttributeRounds[3] = {
    // The overscan colour, with the display on.
    {true, 0x31, 0x2A},
    // Palette entry 5, which takes data only while the display is blanked.
    // In text mode it holds 5: its value reads like its index.
    {true, 0x05, 0x3F},
    // The colour select register, set after the key.
    {false, 0x34, 0x0C},
};

}  // namespace suite::test
