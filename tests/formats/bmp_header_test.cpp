// The layout of a BMP taken from its first 54 bytes.
#include "bmp_header.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "bytes.h"

namespace formats {
namespace {

// The header of a 4 x 2 picture as editors write it: all 256 colours, the
// pixels right behind the table at 1078.
constexpr std::array<std::uint8_t, kBmpHeaderSize> kHeader = {
    'B',  'M',               // signature
    0x3E, 0x04, 0x00, 0x00,  //  2: file size 1086
    0x00, 0x00, 0x00, 0x00,  //  6: reserved
    0x36, 0x04, 0x00, 0x00,  // 10: pixels at 1078
    0x28, 0x00, 0x00, 0x00,  // 14: info header of 40 bytes
    0x04, 0x00, 0x00, 0x00,  // 18: width 4
    0x02, 0x00, 0x00, 0x00,  // 22: height 2, stored from the bottom
    0x01, 0x00,              // 26: one plane
    0x08, 0x00,              // 28: 8 bits per pixel
    0x00, 0x00, 0x00, 0x00,  // 30: not compressed
    0x08, 0x00, 0x00, 0x00,  // 34: 8 bytes of pixels
    0x13, 0x0B, 0x00, 0x00,  // 38: 72 dpi across
    0x13, 0x0B, 0x00, 0x00,  // 42: and down
    0x00, 0x00, 0x00, 0x00,  // 46: colour table entries: 0, all 256
    0x00, 0x00, 0x00, 0x00,  // 50: important colours
};

struct Field {
    std::size_t offset;
    std::uint32_t value;
    int size = 4;
};

struct Case {
    const char* what;
    std::vector<Field> changes;
    BmpVerdict verdict;
    BmpLayout layout;  // when the verdict is ok
};

TEST(BmpHeader, Layouts) {
    const Case cases[] = {
        {"the fixed layout", {}, BmpVerdict::ok, {4, 2, false, 40, 256, 1078}},
        {"byte 29 is not read", {{29, 0x40, 1}}, BmpVerdict::ok, {4, 2, false, 40, 256, 1078}},
        {"stored from the top",
         {{22, static_cast<std::uint32_t>(-2)}},
         BmpVerdict::ok,
         {4, 2, true, 40, 256, 1078}},
        {"a short colour table",
         {{46, 16}, {10, 14 + 40 + 64}},
         BmpVerdict::ok,
         {4, 2, false, 40, 16, 118}},
        {"a larger info header and a gap before the pixels",
         {{14, 124}, {10, 14 + 124 + 1024 + 6}},
         BmpVerdict::ok,
         {4, 2, false, 124, 256, 1168}},
        {"the largest picture",
         {{18, 65535}, {22, static_cast<std::uint32_t>(-65535)}},
         BmpVerdict::ok,
         {65535, 65535, true, 40, 256, 1078}},
        {"an empty picture", {{18, 0}, {22, 0}}, BmpVerdict::ok, {0, 0, false, 40, 256, 1078}},
        {"4 bits per pixel", {{28, 4, 1}}, BmpVerdict::not_256_colours, {}},
        {"24 bits per pixel", {{28, 24, 1}}, BmpVerdict::not_256_colours, {}},
        {"run-length encoded", {{30, 1}}, BmpVerdict::compressed, {}},
        {"compression in the top byte", {{30, 0x01000000}}, BmpVerdict::compressed, {}},
        {"an older 12-byte info header", {{14, 12}}, BmpVerdict::bad_header, {}},
        {"no info header size", {{14, 0}}, BmpVerdict::bad_header, {}},
        {"more than 256 colours", {{46, 257}}, BmpVerdict::bad_header, {}},
        {"pixels inside the colour table", {{10, 1077}}, BmpVerdict::bad_header, {}},
        {"an info header past 4 GB", {{14, 0xFFFFFFFF}}, BmpVerdict::bad_header, {}},
        {"a negative width", {{18, static_cast<std::uint32_t>(-4)}}, BmpVerdict::bad_header, {}},
        {"wider than 65535", {{18, 65536}}, BmpVerdict::too_large, {}},
        {"higher than 65535", {{22, 65536}}, BmpVerdict::too_large, {}},
        {"the lowest height", {{22, 0x80000000}}, BmpVerdict::too_large, {}},
    };
    for (const Case& c : cases) {
        std::array<std::uint8_t, kBmpHeaderSize> header = kHeader;
        for (const Field& field : c.changes) {
            if (field.size == 1) {
                header[field.offset] = static_cast<std::uint8_t>(field.value);
            } else {
                suite::write_le32(header.data(), field.offset, field.value);
            }
        }
        BmpLayout layout{};
        ASSERT_EQ(decode_bmp_header(header.data(), layout), c.verdict) << c.what;
        if (c.verdict == BmpVerdict::ok) {
            EXPECT_EQ(layout.width, c.layout.width) << c.what;
            EXPECT_EQ(layout.height, c.layout.height) << c.what;
            EXPECT_EQ(layout.top_down, c.layout.top_down) << c.what;
            EXPECT_EQ(layout.info_header_size, c.layout.info_header_size) << c.what;
            EXPECT_EQ(layout.colour_entries, c.layout.colour_entries) << c.what;
            EXPECT_EQ(layout.pixel_offset, c.layout.pixel_offset) << c.what;
        }
    }
}

TEST(BmpHeader, RowsAndExtent) {
    struct {
        std::uint16_t width, height;
        bool top_down;
        std::uint32_t stride;
        std::uint64_t end;  // the last pixel's end, without the last row's padding
        std::uint32_t first_stored_row_shows;
    } cases[] = {
        {4, 2, false, 4, 1078 + 8, 1},
        {4, 2, true, 4, 1078 + 8, 0},
        {6, 3, false, 8, 1078 + 8 + 8 + 6, 2},
        {1, 5, false, 4, 1078 + 16 + 1, 4},
        {0, 5, false, 0, 1078, 4},
        {65535, 65535, false, 65536, 1078 + 65536ull * 65534 + 65535, 65534},
    };
    for (const auto& c : cases) {
        BmpLayout layout{c.width, c.height, c.top_down, 40, 256, 1078};
        EXPECT_EQ(bmp_row_stride(layout), c.stride) << c.width;
        EXPECT_EQ(bmp_end_of_picture(layout), c.end) << c.width;
        EXPECT_EQ(picture_row(layout, 0), c.first_stored_row_shows) << c.width;
    }
}

}  // namespace
}  // namespace formats
