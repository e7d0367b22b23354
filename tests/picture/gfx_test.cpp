// The GFX header and the packing of four pixels to a byte.
#include "gfx.h"

#include <gtest/gtest.h>

#include <string>

#include "reduction.h"

namespace picture {
namespace {

using namespace formats;

// A string of exactly the bytes written, zeros included.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

TEST(Gfx, HeaderCopiesWidthAndHeight) {
    std::uint8_t header[kGfxHeaderSize];
    build_gfx_header(0x0140, 0x00C8, header);
    const std::uint8_t expected[kGfxHeaderSize] = {
        'G',  'F',  'X',  0x0F,  // tag and 15
        0x40, 0x01,              // width 320
        0xC8, 0x00,              // height 200
        0x00, 0x12, 0x14, 0x16, 0x00, 0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(std::string(header, header + kGfxHeaderSize),
              std::string(expected, expected + kGfxHeaderSize));
}

TEST(Gfx, LeftmostPixelInTheTopBitsAndShortGroupsFilledWithZero) {
    // Every index maps to itself modulo 4.
    ColourMap map;
    for (int i = 0; i < kPaletteEntries; ++i) {
        map.value[i] = static_cast<std::uint8_t>(i % 4);
    }
    struct {
        std::string pixels;
        std::string packed;
    } cases[] = {
        {bytes("\x01\x02\x03\x00"), bytes("\x6C")},
        {bytes("\x03\x03\x03\x03\x00\x01\x02\x03"), bytes("\xFF\x1B")},
        {bytes("\x07\x06\x05"), bytes("\xE4")},
        {bytes("\x03\x03\x03\x03\x01"), bytes("\xFF\x40")},
        {bytes("\xFF\x02"), bytes("\xE0")},
        {bytes(""), bytes("")},
    };
    for (const auto& c : cases) {
        std::uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
        pack_pixels(map, reinterpret_cast<const std::uint8_t*>(c.pixels.data()), c.pixels.size(),
                    out);
        EXPECT_EQ(std::string(out, out + c.packed.size()), c.packed) << c.pixels.size();
        EXPECT_EQ(out[c.packed.size()], 0xAA) << "nothing written past the bytes";
    }
}

}  // namespace
}  // namespace picture
