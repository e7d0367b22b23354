// The GFX header, the GFL header's verdicts and the packing of four pixels
// to a byte.
#include "gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "line_picture.h"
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

TEST(Gfx, PixelsOfAByteReadBackAsTheyWerePacked) {
    EXPECT_EQ(pack_gfx_pixels(1, 2, 3, 0), 0x6C);
    for (int byte = 0; byte < 256; ++byte) {
        const auto packed = static_cast<std::uint8_t>(byte);
        std::uint8_t appended = 0;
        for (int place = 0; place < kPixelsPerByte; ++place) {
            appended = append_gfx_pixel(appended, gfx_pixel(packed, place));
        }
        EXPECT_EQ(appended, packed);
        EXPECT_EQ(pack_gfx_pixels(gfx_pixel(packed, 0), gfx_pixel(packed, 1), gfx_pixel(packed, 2),
                                  gfx_pixel(packed, 3)),
                  packed);
    }
}

TEST(Gfx, PictureHeaderVerdicts) {
    const std::string gfx = bytes("GFX\x0F\x40\x01\xC8\x00\x00\x12\x14\x16\x00\x00\x00\x00\x00");
    // 320 x 200: its table at 17 + 80 x 200 = 16017 (0x3E91), 4 registers a line.
    const std::string gfl = bytes("GFL\x0F\x40\x01\xC8\x00\x91\x3E\x00\x00\x04\x00\x00\x00\x00");
    struct {
        const char* what;
        std::string start;
        PictureFault fault;
        bool lines;
    } cases[] = {
        {"a GFX header", gfx, PictureFault::none, false},
        {"a GFL header", gfl, PictureFault::none, true},
        {"nothing", "", PictureFault::not_gfx, false},
        {"no mode yet", gfl.substr(0, 3), PictureFault::not_gfx, false},
        {"another mode", "GFX\x0E", PictureFault::not_gfx, false},
        {"a GFX header cut short", gfx.substr(0, 16), PictureFault::too_short, false},
        {"a GFL header cut short", gfl.substr(0, 4), PictureFault::too_short, true},
        {"a table elsewhere", gfl.substr(0, 8) + bytes("\x92\x3E\x00\x00\x04\x00\x00\x00\x00"),
         PictureFault::other_table, true},
        {"3 registers a line", gfl.substr(0, 12) + bytes("\x03\x00\x00\x00\x00"),
         PictureFault::other_registers, true},
    };
    for (const auto& c : cases) {
        std::uint8_t start[kGfxHeaderSize] = {};
        std::copy(c.start.begin(), c.start.end(), start);
        PictureHeader header{};
        EXPECT_EQ(read_picture_header(start, c.start.size(), header), c.fault) << c.what;
        EXPECT_EQ(header.lines, c.lines) << c.what;
        if (c.fault == PictureFault::none) {
            EXPECT_EQ(header.gfx.width, 320) << c.what;
            EXPECT_EQ(header.gfx.height, 200) << c.what;
        }
    }
}

}  // namespace
}  // namespace picture
