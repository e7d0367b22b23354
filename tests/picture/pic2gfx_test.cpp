// PIC2GFX: pictures built in the test in every format and variant, whose GFX
// files must hold the expected registers and pixels; the fixed-point colour
// space against the formulas; the files it refuses, each with its line and
// no output; the words, the screens and the exit codes.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "attributes.h"
#include "colour_choice.h"
#include "colour_space.h"
#include "picture_files.h"
#include "process.h"
#include "programs.h"
#include "recording_console.h"
#include "temp_dir.h"

namespace picture::test {
namespace {

using namespace suite::test::attributes;
using suite::test::FifoInput;
using suite::test::file_exists;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::TextRun;
using suite::test::write_file;

// A parsed GFX file as the checks below see it: the size in GFX pixels, the four colour registers,
// and the whole file's bytes, header included. The pixels start at byte 17, two bits each. A
// default Gfx, with no registers and no bytes, stands for a run that left no output.
struct Gfx {
    int width = 0;
    int height = 0;
    std::vector<int> registers;
    std::string bytes;
    // The register number, 0 to 3, stored for a pixel, not its colour. The file's bytes are
    // decoded at each call, so nothing is unpacked beforehand.
    int value(int x, int y) const {
        // Four pixels share a byte and each row begins on a new one, so the width is rounded up:
        // 73 pixels take 19 bytes.
        const std::size_t row = static_cast<std::size_t>((width + 3) / 4);
        // at() throws on a file that is too short, which fails the test instead of reading past
        // the string.
        const auto byte = static_cast<std::uint8_t>(
            bytes.at(17 + static_cast<std::size_t>(y) * row + static_cast<std::size_t>(x / 4)));
        // The leftmost pixel lies in the byte's top two bits. For x = 5 the byte is the row's
        // second and the shift is 6 - 2 * 1 = 4. The shift binds tighter than the mask, so no
        // brackets are needed.
        return byte >> (6 - 2 * (x % 4)) & 3;
    }
    // The ATARI colour a pixel shows: its two bits select one of the registers. Comparing these,
    // and not the bits, leaves pic2gfx free to number the colours in its own order.
    int shown(int x, int y) const { return registers.at(static_cast<std::size_t>(value(x, y))); }
};

// Reads the header and checks that the file's length fits the size it declares. The checks are
// EXPECTs because an ASSERT cannot be used in a function that returns a value; with a header cut
// short, at() throws instead.
Gfx parse(const std::string& bytes) {
    Gfx gfx;
    gfx.bytes = bytes;
    EXPECT_GE(bytes.size(), 17u);
    EXPECT_EQ(bytes.substr(0, 4), "GFX\x0F");
    auto u8 = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes.at(at)); };
    // Both sizes are stored low byte first: a width of 672 is 0xA0, 0x02, so 160 + 2 * 256.
    gfx.width = u8(4) | u8(5) << 8;
    gfx.height = u8(6) | u8(7) << 8;
    for (std::size_t k = 8; k < 12; ++k) {
        gfx.registers.push_back(u8(k));
    }
    // No byte may be missing or left over: 160 x 192 must give 17 + 40 * 192 = 7697 bytes.
    EXPECT_EQ(bytes.size(), 17u + static_cast<std::size_t>((gfx.width + 3) / 4 * gfx.height));
    return gfx;
}

// The GFX pic2gfx makes of `picture`; the run must succeed.
Gfx converted(const std::string& picture, const std::vector<std::string>& options = {}) {
    // Each run gets a directory of its own, so no output of an earlier conversion can pass for
    // this one's.
    TempDir dir;
    write_file(dir / "in", picture);
    std::vector<std::string> words = options;
    // The picture is named "in", without an extension, so pic2gfx has to tell the format by the
    // contents. The options go first, as it takes them before the two names.
    words.insert(words.end(), {"in", "out.gfx"});
    auto result = run_process(program_path("pic2gfx"), words, dir.path());
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(result.output, "OK!\n\n");
    // After a failed run there may be no file to read. The empty Gfx then has width 0 and no
    // registers, so size checks fail and shown() throws.
    if (!file_exists(dir / "out.gfx")) {
        return {};
    }
    return parse(read_file(dir / "out.gfx"));
}

// Four ATARI colours, one a quadrant, at the screen's shape (320 x 192).
constexpr std::uint8_t kFour[4] = {0x00, 0x36, 0x98, 0xEE};
// Four greys, all of hue 0, for the JPEG stored without colour, where the hues of kFour would be
// lost.
constexpr std::uint8_t kGreys[4] = {0x00, 0x04, 0x0A, 0x0E};
// Paints the quadrants in the order top left, top right, bottom left, bottom right: at 320 x 192
// the pixel (200, 50) has index 1 + 2 * 0 and so the colour 0x36. expect_quadrants uses the same
// order at half the width.
Pixels quadrants(int width = 320, int height = 192, const std::uint8_t (&four)[4] = kFour) {
    return painted(width, height, [&four, width, height](int x, int y) {
        return atari(four[(x >= width / 2) + 2 * (y >= height / 2)]);
    });
}

// Every pixel of each quadrant of the GFX shows the quadrant's colour; but
// for JPEG's ringing, `edge` pixels along the quadrants' borders.
void expect_quadrants(const Gfx& gfx, const std::string& what, int edge = 0,
                      const std::uint8_t (&four)[4] = kFour) {
    SCOPED_TRACE(what);
    // An ASSERT leaves this function but not the test that called it, so the later pictures are
    // still checked.
    ASSERT_EQ(gfx.width, 160);
    ASSERT_EQ(gfx.height, 192);
    // Compared as multisets since it does not matter which register holds which colour, while a
    // missing or doubled colour still counts.
    EXPECT_EQ(std::multiset<int>(gfx.registers.begin(), gfx.registers.end()),
              std::multiset<int>(std::begin(four), std::end(four)));
    // Differences are counted and reported once; an EXPECT for each pixel could print 30720
    // messages.
    int wrong = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 160; ++x) {
            // An edge of 2 leaves out columns 79 to 81 and rows 95 to 97. With 0 no distance is
            // small enough, so each pixel is compared.
            const bool near_border = std::abs(x - 80) < edge || std::abs(y - 96) < edge;
            wrong += !near_border && gfx.shown(x, y) != four[(x >= 80) + 2 * (y >= 96)];
        }
    }
    EXPECT_EQ(wrong, 0);
}

// With exactly four colours in the picture, all of them in the ATARI's table, the registers can
// hold each one and the dithering has no error to spread. So the three kinds of dithering must
// give the same flat quadrants.
TEST(Pic2gfx, FlatAreasOfFourAtariColoursKeepThemWithoutNoise) {
    for (const char* dithering : {"--dither=diffusion", "--dither=ordered", "--dither=none"}) {
        expect_quadrants(converted(bmp_file(quadrants(), BmpKind::rgb24), {dithering}), dithering);
    }
    expect_quadrants(converted(png_file(quadrants(), {PNG_COLOR_TYPE_RGB, 8})), "PNG");
    // Twice the size in both directions: four pixels to a GFX pixel.
    expect_quadrants(converted(bmp_file(quadrants(640, 384), BmpKind::rgb24)), "640 x 384");
    // JPEG at its best keeps the flat areas within the nearest colours.
    expect_quadrants(converted(jpeg_file(quadrants(), 100)), "JPEG", 2);
    // The arguments after the quality are grey, the EXIF orientation and progressive, as their
    // uses in these tests show.
    expect_quadrants(converted(jpeg_file(quadrants(), 100, false, 0, true)), "progressive JPEG", 2);
    expect_quadrants(converted(jpeg_file(quadrants(320, 192, kGreys), 100, true)), "grey JPEG", 2,
                     kGreys);
}

// A picture of the screen's shape keeps every pixel: each GFX pixel is the
// two side by side, here the same colour, in stripes of the four colours.
TEST(Pic2gfx, APictureOfTheScreensShapeStaysAsItIs) {
    // Halving x makes the two pixels that merge into one GFX pixel equal, so their mean is no new
    // colour. Picture pixels (6, 3) and (7, 3) both have index (3 + 1) % 4 = 0, and so has GFX
    // pixel (3, 3) in the check. A shift by one column or row would show as wrong pixels.
    const Pixels stripes =
        painted(320, 192, [](int x, int y) { return atari(kFour[(x / 2 + y / 3) % 4]); });
    const Gfx gfx = converted(bmp_file(stripes, BmpKind::rgb24));
    int wrong = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 160; ++x) {
            wrong += gfx.shown(x, y) != kFour[(x + y / 3) % 4];
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A GFX pixel is as wide as two picture pixels and as high as one, so 160 x 192 holds 320 x 192
// square pixels. A picture of 400 x 300 is scaled by 0.64 to 256 x 192, which is 128 GFX pixels
// wide and begins at (160 - 128) / 2 = 16. A picture of 100 x 1 would be 3.2 rows high and gets 3,
// from row (192 - 3) / 2 = 94.
TEST(Pic2gfx, FitsEveryShapeCentredWithTheRestInTheBackground) {
    struct Case {
        const char* what;
        int width, height;
        std::vector<std::string> options;
        int gfx_width, gfx_height;
        // Where the picture must lie in the GFX, in GFX pixels; all outside this rectangle is
        // margin.
        int left, top, fitted_width, fitted_height;
    };
    const Case cases[] = {
        {"one pixel wide", 1, 100, {}, 160, 192, 79, 0, 1, 192},
        {"one pixel high", 100, 1, {}, 160, 192, 0, 94, 160, 3},
        {"small and odd: enlarged", 35, 46, {}, 160, 192, 43, 0, 73, 192},
        {"a 4:3 photograph", 400, 300, {}, 160, 192, 16, 0, 128, 192},
        {"wide", 1000, 100, {}, 160, 192, 0, 80, 160, 32},
        {"a larger size", 400, 300, {"--size=320x405"}, 320, 405, 25, 0, 270, 405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture: its left half white, its right half blue, so the
        // background (most of its edge) is one of them, and the margins show it.
        const Pixels pixels = painted(c.width, c.height, [&](int x, int) {
            // Rounding up gives the middle column of an odd width to white: 18 white columns and
            // 17 blue ones at 35. A picture one pixel wide is white alone.
            return x < (c.width + 1) / 2 ? atari(0x0E) : atari(0x86);
        });
        const Gfx gfx = converted(bmp_file(pixels, BmpKind::rgb24), c.options);
        ASSERT_EQ(gfx.width, c.gfx_width);
        ASSERT_EQ(gfx.height, c.gfx_height);
        for (int y = 0; y < gfx.height; ++y) {
            for (int x = 0; x < gfx.width; ++x) {
                const bool inside = x >= c.left && x < c.left + c.fitted_width && y >= c.top &&
                                    y < c.top + c.fitted_height;
                if (!inside) {
                    // The margin is checked by register number, not colour: it must be register 0,
                    // the background, whichever of the two colours that holds.
                    ASSERT_EQ(gfx.value(x, y), 0) << x << ", " << y;
                } else if (c.fitted_width > 2 &&
                           (x == c.left || x == c.left + c.fitted_width - 1)) {
                    // The outermost fitted columns must show the pure colours, which proves that
                    // no margin is mixed into them and that the picture is not mirrored. The
                    // columns where white meets blue are left unchecked, as is a fitted width of 2
                    // or less, where the two ends are not apart from that border.
                    ASSERT_EQ(gfx.shown(x, y), x == c.left ? 0x0E : 0x86) << x << ", " << y;
                }
            }
        }
    }
}

// Colours the table lacks: white is lighter than all of its colours, black
// darker, and pure red more vivid than its reds. A flat area of one comes
// out in the table's nearest colour of its hue, without noise of another
// hue chasing what no colour reaches; a white page keeps its black lines.
TEST(Pic2gfx, ColoursBeyondTheTableBecomeTheNearestOfTheirHue) {
    struct Case {
        const char* what;
        Colour colour;
        std::set<int> allowed;  // the colours the picture may show
    };
    const Case cases[] = {
        {"white", {255, 255, 255}, {0x0E}},
        {"black", {0, 0, 0}, {0x00}},
        {"red", {255, 0, 0}, {0x2A, 0x38}},  // the two reds nearest it
    };
    for (const char* dithering : {"--dither=diffusion", "--dither=ordered", "--dither=none"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " " + dithering);
            // At 640 x 384 four equal pixels make one GFX pixel, so the scaling adds no colour of
            // its own and a second one in the result comes from the choice of colours or the
            // dithering.
            const Pixels flat = painted(640, 384, [&c](int, int) { return c.colour; });
            const Gfx gfx = converted(png_file(flat, {PNG_COLOR_TYPE_RGB, 8}), {dithering});
            std::set<int> shown;
            for (int y = 0; y < 192; ++y) {
                for (int x = 0; x < 160; ++x) {
                    shown.insert(gfx.shown(x, y));
                }
            }
            // std::includes needs both ranges sorted, which sets are. It asks that no colour
            // outside the allowed ones is shown; not all of the allowed ones have to appear.
            EXPECT_TRUE(
                std::includes(c.allowed.begin(), c.allowed.end(), shown.begin(), shown.end()))
                << *shown.begin() << " and " << shown.size() - 1 << " more";
            // Diffusion may mix the two reds, while the other kinds must settle on one colour for
            // a flat area. The std::string makes this a comparison of text; two const char* would
            // be compared by address.
            if (dithering != std::string("--dither=diffusion")) {
                EXPECT_EQ(shown.size(), 1u);
            }
        }
        SCOPED_TRACE(std::string("lines ") + dithering);
        // Two black rows in sixteen become one in eight at half the height: picture rows 16 and 17
        // make GFX row 8. The lines fall on whole GFX rows, so black and white never mix and the
        // exact comparison below holds.
        const Pixels page = painted(640, 384, [](int, int y) {
            return y % 16 < 2 ? Colour{0, 0, 0} : Colour{255, 255, 255};
        });
        const Gfx gfx = converted(png_file(page, {PNG_COLOR_TYPE_RGB, 8}), {dithering});
        int wrong = 0;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 160; ++x) {
                wrong += gfx.shown(x, y) != (y % 8 == 0 ? 0x00 : 0x0E);
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The mean brightness a row of a grey ramp shows, by thirds: the four
// colours are greys (or, at the dark end, as near grey as the table's
// darkest of hue 14, 0xE0: 0.04 of OKLab's chroma) and the ramp rises from
// left to right.
TEST(Pic2gfx, AGreyRampBecomesFourGreysRisingLeftToRight) {
    const Pixels ramp = painted(320, 192, [](int x, int) {
        // Integer division takes column 0 to level 0 and column 319 to 255, so the ramp covers the
        // whole range of a byte.
        const auto level = static_cast<std::uint8_t>(x * 255 / 319);
        return Colour{level, level, level};
    });
    for (const char* dithering : {"--dither=diffusion", "--dither=ordered", "--dither=none"}) {
        SCOPED_TRACE(dithering);
        const Gfx gfx = converted(png_file(ramp, {PNG_COLOR_TYPE_GRAY, 8}), {dithering});
        for (int value : gfx.registers) {
            const Lab lab = lab_of_atari(static_cast<std::uint8_t>(value));
            // The distance of (a, b) from the origin is the colour's chroma, in units of kLabOne.
            // A true grey has about 0, so the limit rejects any register with a visible hue.
            EXPECT_LE(std::hypot(lab.a, lab.b), 0.04 * kLabOne) << value;
        }
        double thirds[3] = {};
        for (int y = 0; y < 192; ++y) {
            // Stops at 159 because 3 * 53 = 159: each third has 53 columns, and column 159 would
            // give index 3, past the array.
            for (int x = 0; x < 159; ++x) {
                // The low four bits of an ATARI colour are its brightness. The sums are compared
                // without dividing, since each third has the same 53 * 192 pixels.
                thirds[x / 53] += gfx.shown(x, y) & 0x0F;
            }
        }
        EXPECT_LT(thirds[0], thirds[1]);
        EXPECT_LT(thirds[1], thirds[2]);
    }
}

// The same pixels in every variant of every format give the same GFX file.
Pixels four_colour_noise(int width, int height, const std::vector<Colour>& colours) {
    // A fixed seed makes the same picture on each run. The function painted gets carries this
    // state from pixel to pixel, so the pattern depends on the order in which it is called.
    std::uint32_t state = 7;
    return painted(width, height, [&](int x, int) {
        // Unsigned arithmetic wraps at 2^32 by definition. The choice below takes bits from 16 up,
        // since the lowest bits of such a generator repeat after a few steps.
        state = state * 1103515245u + 12345u;
        // Runs of equal pixels, and single ones, for the run-length coding.
        return colours[((state >> 16) % 5 == 0 ? x : x / 3) % colours.size()];
    });
}

TEST(Pic2gfx, EveryVariantOfEveryFormatGivesTheSameGfxAsTheSamePixels) {
    // Black, white, red and blue keep their values in every depth.
    const std::vector<Colour> four = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
    // An odd width makes the row padding matter: 37 pixels are 111 bytes at 24 bits, padded to 112
    // in a BMP, and 19 bytes at 4 bits, padded to 20. Four colours are also the most a palette of
    // 2 bits can hold.
    const Pixels pixels = four_colour_noise(37, 23, four);
    const std::string reference = converted(bmp_file(pixels, BmpKind::rgb24)).bytes;
    struct Variant {
        const char* what;
        std::string file;
    };
    std::vector<Variant> variants = {
        {"24 bits from the top", bmp_file(pixels, BmpKind::rgb24_top_down)},
        {"32 bits", bmp_file(pixels, BmpKind::bgrx32)},
        {"32 bits, bit fields, alpha", bmp_file(pixels, BmpKind::fields32_alpha)},
        {"16 bits 5-5-5", bmp_file(pixels, BmpKind::rgb555)},
        {"16 bits, bit fields 5-6-5", bmp_file(pixels, BmpKind::fields565)},
        {"4 bits", bmp_file(pixels, BmpKind::indexed4)},
        {"8 bits", bmp_file(pixels, BmpKind::indexed8)},
        {"RLE4", bmp_file(pixels, BmpKind::rle4)},
        {"RLE8", bmp_file(pixels, BmpKind::rle8)},
        {"core header, 24 bits", bmp_file(pixels, BmpKind::core24)},
        {"core header, 8 bits", bmp_file(pixels, BmpKind::core8)},
        {"PNG RGB 8", png_file(pixels, {PNG_COLOR_TYPE_RGB, 8})},
        {"PNG RGB 16", png_file(pixels, {PNG_COLOR_TYPE_RGB, 16})},
        {"PNG RGBA 8", png_file(pixels, {PNG_COLOR_TYPE_RGB_ALPHA, 8})},
        {"PNG RGBA 16", png_file(pixels, {PNG_COLOR_TYPE_RGB_ALPHA, 16})},
        {"PNG palette 2", png_file(pixels, {PNG_COLOR_TYPE_PALETTE, 2})},
        {"PNG palette 4", png_file(pixels, {PNG_COLOR_TYPE_PALETTE, 4})},
        {"PNG palette 8", png_file(pixels, {PNG_COLOR_TYPE_PALETTE, 8})},
        {"PNG RGB 8, interlaced", png_file(pixels, {PNG_COLOR_TYPE_RGB, 8, true})},
    };
    for (const Variant& v : variants) {
        // EXPECT_TRUE of a comparison, since EXPECT_EQ would print both binary files in full when
        // they differ.
        EXPECT_TRUE(converted(v.file).bytes == reference) << v.what;
    }

    // Greys of every depth, and a palette of 1 bit, in two levels.
    const Pixels two = four_colour_noise(37, 23, {{0, 0, 0}, {255, 255, 255}});
    // A reference of its own, for these pixels have two colours: one bit cannot hold more, and a
    // grey format could not keep the red and blue above.
    const std::string grey_reference = converted(bmp_file(two, BmpKind::rgb24)).bytes;
    const std::vector<Variant> greys = {
        {"1 bit", bmp_file(two, BmpKind::indexed1)},
        {"PNG grey 1", png_file(two, {PNG_COLOR_TYPE_GRAY, 1})},
        {"PNG grey 2", png_file(two, {PNG_COLOR_TYPE_GRAY, 2})},
        {"PNG grey 4", png_file(two, {PNG_COLOR_TYPE_GRAY, 4})},
        {"PNG grey 8", png_file(two, {PNG_COLOR_TYPE_GRAY, 8})},
        {"PNG grey 16", png_file(two, {PNG_COLOR_TYPE_GRAY, 16})},
        {"PNG grey and alpha 8", png_file(two, {PNG_COLOR_TYPE_GRAY_ALPHA, 8})},
        {"PNG grey and alpha 16", png_file(two, {PNG_COLOR_TYPE_GRAY_ALPHA, 16})},
        {"PNG palette 1", png_file(two, {PNG_COLOR_TYPE_PALETTE, 1})},
    };
    for (const Variant& v : greys) {
        EXPECT_TRUE(converted(v.file).bytes == grey_reference) << v.what;
    }
}

// The clear pixels are white beneath their transparency, so a reader that merely dropped the alpha
// channel would show white in the left half and fail.
TEST(Pic2gfx, TransparencyIsFlattenedOntoBlack) {
    const Pixels white = painted(320, 192, [](int, int) { return Colour{255, 255, 255}; });
    // One flag a pixel, row by row from the top. The clear columns 0 to 159 of the picture become
    // GFX columns 0 to 79, so (10, 10) is clear and (150, 10) is not.
    std::vector<bool> clear;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 320; ++x) {
            clear.push_back(x < 160);
        }
    }
    for (int type : {PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY_ALPHA}) {
        const Gfx gfx = converted(png_file(white, {type, 8}, clear));
        EXPECT_EQ(gfx.shown(10, 10), 0x00);
        EXPECT_EQ(gfx.shown(150, 10), 0x0E);
    }
}

// A camera's picture turned as its EXIF orientation says: stored 64 x 32,
// its left half black and its right half white.
TEST(Pic2gfx, JpegOrientationTurnsThePicture) {
    // The stored picture changes from left to right but not from top to bottom. Orientations 1 and
    // 4 therefore look alike here, as do 2 and 3, 5 and 6, and 7 and 8, which is why the cases
    // below come in pairs of equal positions.
    const Pixels stored = painted(64, 32, [](int x, int) {
        return x < 32 ? Colour{0, 0, 0} : Colour{255, 255, 255};
    });
    struct Case {
        int orientation;
        bool tall;             // shown 32 x 64
        int dark_x, dark_y;    // a pixel of the GFX that shows black
        int light_x, light_y;  // and one that shows white
    };
    // Shown 64 x 32: 160 x 80 at the top 56. Shown 32 x 64: 48 x 192 at the left 56.
    const Case cases[] = {
        {1, false, 20, 96, 140, 96}, {2, false, 140, 96, 20, 96}, {3, false, 140, 96, 20, 96},
        {4, false, 20, 96, 140, 96}, {5, true, 80, 20, 80, 170},  {6, true, 80, 20, 80, 170},
        {7, true, 80, 170, 80, 20},  {8, true, 80, 170, 80, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const Gfx gfx = converted(jpeg_file(stored, 100, false, c.orientation));
        // The positions lie well inside each half. A 64 x 32 picture is scaled by 5 and fills the
        // width around the middle row 96; a 32 x 64 one is scaled by 3 and is 48 GFX pixels wide
        // around column 80. Only the brightness is tested, with some room, as JPEG need not keep
        // black and white exactly.
        EXPECT_LT(gfx.shown(c.dark_x, c.dark_y) & 0x0F, 4);
        EXPECT_GT(gfx.shown(c.light_x, c.light_y) & 0x0F, 10);
    }
}

TEST(Pic2gfx, ColourSpaceInWholeNumbersFollowsTheFormulas) {
    for (int value = 0; value < 256; ++value) {
        const double c = value / 255.0;
        // The sRGB curve: a straight line near black and a power above it. Byte 10, at 0.0392, is
        // the last on the line; byte 11, at 0.0431, is on the power.
        const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        // A tolerance of 0.5 asks for the whole number nearest the formula's value: byte 1 is
        // 19.89 and must become 20.
        EXPECT_NEAR(linear_of_byte(static_cast<std::uint8_t>(value)), linear * 65535, 0.5);
        // The way back must be exact for each byte. That is possible because neighbouring bytes
        // lie about 20 or more apart in the linear scale, even near black.
        EXPECT_EQ(byte_of_linear(linear_of_byte(static_cast<std::uint8_t>(value))), value);
    }
    // Numbers with 16 fraction bits: 65536 is 1.0, 131072 is 2.0 and 1 << 30 is 16384.0. The
    // tolerance of 1 allows for a root that is cut off, not rounded.
    for (std::int32_t v : {0, 1, 8, 4096, 65535, 65536, 131072, -65536, 1 << 30}) {
        EXPECT_NEAR(cube_root_q16(v), std::cbrt(v / 65536.0) * 65536, 1.0) << v;
    }
    // The root is the largest whose cube is at most the value x 2^32.
    for (std::int64_t v = 1; v <= 0x7FFFFFFF; v += 1 + v / 64) {
        const auto root = static_cast<std::uint64_t>(cube_root_q16(static_cast<std::int32_t>(v)));
        // With 16 fraction bits in both the value and the root, the cube of the root has 48, so
        // the value needs 32 more to match. The target stays below 2^63 and root + 1 is at most
        // 2^21, so no product here overflows 64 bits.
        const auto target = static_cast<std::uint64_t>(v) << 32;
        ASSERT_LE(root * root * root, target) << v;
        ASSERT_GT((root + 1) * (root + 1) * (root + 1), target) << v;
        // A negative value gives the negated root of its positive one, so it is cut towards zero,
        // not down.
        ASSERT_EQ(cube_root_q16(static_cast<std::int32_t>(-v)), -static_cast<std::int64_t>(root));
    }
    const Colour samples[] = {{255, 255, 255}, {0, 0, 0},   {255, 0, 0},   {0, 255, 0},
                              {0, 0, 255},     {67, 19, 0}, {128, 200, 40}};
    for (const Colour& s : samples) {
        const Lab lab = lab_of_linear(linear_of_srgb(s.red, s.green, s.blue));
        // Starts from the same rounded linear values that the whole-number code uses, so the
        // tolerance below covers the step to Lab alone and not the rounding of the bytes.
        double rgb[3] = {linear_of_byte(s.red) / 65535.0, linear_of_byte(s.green) / 65535.0,
                         linear_of_byte(s.blue) / 65535.0};
        // The three cube roots are the cone responses of OKLab; the third is named t because s is
        // the sample. The weights of each add up to 1, so white gives 1 for all three, hence a
        // lightness of 4096 and a and b of about 0.
        const double l =
            std::cbrt(0.4122214708 * rgb[0] + 0.5363325363 * rgb[1] + 0.0514459929 * rgb[2]);
        const double m =
            std::cbrt(0.2119034982 * rgb[0] + 0.6806995451 * rgb[1] + 0.1073969566 * rgb[2]);
        const double t =
            std::cbrt(0.0883024619 * rgb[0] + 0.2817188376 * rgb[1] + 0.6299787005 * rgb[2]);
        // The scale is 4096 for 1.0, so a tolerance of 2 is about 0.0005.
        EXPECT_NEAR(lab.l, 4096 * (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * t), 2);
        EXPECT_NEAR(lab.a, 4096 * (1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * t), 2);
        EXPECT_NEAR(lab.b, 4096 * (0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * t), 2);
    }
}

// ---- Refusals ----------------------------------------------------------

std::string with(std::string bytes, std::size_t at, const std::string& replacement) {
    // Works on its own copy and overwrites as many bytes as the replacement has, so the later
    // offsets stay valid. The range must lie inside the file: near the end the string would grow,
    // and a start past the end throws.
    return bytes.replace(at, replacement.size(), replacement);
}
// Four bytes, lowest first, as BMP stores its numbers: 70000 is 0x11170 and gives 70 11 01 00. The
// braces build the string from single characters, so zero bytes are kept.
std::string le32(std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}
std::string le16(std::uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

// A damaged file and the end of the line that refuses it; the test puts "File in.pic" before it.
struct Refused {
    const char* what;
    std::string file;
    std::string ending;
};

// Builds good files first and then damages one field or cuts one place in each, so the line
// expected can come from that damage alone. The BMP offsets are those of the standard headers: 10
// the start of the pixels, 14 the info header's size, 18 the width, 22 the height, 26 the planes,
// 28 the bits a pixel, 30 the compression and 46 the number of colours.
std::vector<Refused> refused_files() {
    const Pixels pixels = four_colour_noise(37, 23, {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}});
    const std::string bmp8 = bmp_file(pixels, BmpKind::indexed8);
    const std::string bmp24 = bmp_file(pixels, BmpKind::rgb24);
    const std::string rle8 = bmp_file(pixels, BmpKind::rle8);
    const std::string png = png_file(pixels, {PNG_COLOR_TYPE_RGB, 8});
    const std::string jpeg = jpeg_file(quadrants(64, 48), 90);
    // The position of the chunk's name. Its length is stored in the four bytes before it, highest
    // first; reading the last two is enough, as the unpacked rows are just 23 * 112 = 2576 bytes.
    const std::size_t idat = png.find("IDAT");
    std::string bad_crc = png;
    // The chunk's checksum, behind its length, its name and its data.
    const std::size_t idat_length =
        static_cast<std::uint8_t>(png[idat - 1]) | static_cast<std::uint8_t>(png[idat - 2]) << 8;
    // The first byte of the checksum. XOR with a value other than 0 is sure to change it, whatever
    // it was.
    bad_crc[idat + 4 + idat_length] = static_cast<char>(bad_crc[idat + 4 + idat_length] ^ 0x55);
    std::string bad_jpeg_marker = jpeg;
    // The baseline start-of-frame marker. The two bytes after it are the segment's length, which
    // counts itself and so can never be less than 2.
    const std::size_t sof = jpeg.find("\xFF\xC0");
    bad_jpeg_marker[sof + 2] = '\0';
    bad_jpeg_marker[sof + 3] = '\x01';  // a segment too short to be one
    std::string bad_scan = jpeg;
    const std::size_t scan = jpeg.find("\xFF\xDA");
    for (std::size_t i = scan + 20; i < scan + 60; ++i) {
        bad_scan[i] = '\xFF';  // markers inside the entropy-coded data
    }
    const std::string bad_header = " has a bad BMP header.";
    std::string overlapping = bmp_file(pixels, BmpKind::fields565);
    // The colour masks follow the 54 bytes of headers, red first. 0xFFE0 is red's usual 0xF800
    // together with green's 0x07E0.
    overlapping = with(overlapping, 54, le32(0xFFE0));  // red's mask over green's
    // The RLE8 data start at 1078 = 54 + 256 * 4. There, 00 28 announces 40 plain indices for a
    // row of 37, and 00 02 05 30 moves 5 right and 48 rows up in a picture of 23 rows. The last 12
    // bytes of a PNG are its IEND chunk. Changing the PNG's width at 16 leaves the old checksum,
    // so that is what gets reported.
    return {
        {"empty", "", " is not a PNG, JPEG or BMP picture."},
        {"text", "Not a picture at all.", " is not a PNG, JPEG or BMP picture."},
        {"BMP: 2 bits a pixel", with(bmp8, 28, le16(2)),
         " is a BMP of 2 bits a pixel, which is not read."},
        {"BMP: 64 bits a pixel", with(bmp24, 28, le16(64)),
         " is a BMP of 64 bits a pixel, which is not read."},
        {"BMP: two planes", with(bmp8, 26, le16(2)), bad_header},
        {"BMP: an info header of 20 bytes", with(bmp8, 14, le32(20)), bad_header},
        {"BMP: 300 colours for 8 bits", with(bmp8, 46, le32(300)), bad_header},
        {"BMP: a negative width", with(bmp8, 18, le32(0xFFFFFFF0)), bad_header},
        {"BMP: RLE8 stored from the top", with(rle8, 22, le32(static_cast<std::uint32_t>(-23))),
         bad_header},
        {"BMP: RLE8 for 4 bits", with(rle8, 28, le16(4)), bad_header},
        {"BMP: bit fields for 24 bits", with(bmp24, 30, le32(3)), bad_header},
        {"BMP: overlapping masks", overlapping, bad_header},
        {"BMP: pixels inside the headers", with(bmp8, 10, le32(40)), bad_header},
        {"BMP: compression 4 (JPEG)", with(bmp24, 30, le32(4)),
         " is a BMP of compression 4, which is not read."},
        {"BMP: 70000 pixels wide", with(bmp24, 18, le32(70000)),
         " is too large (more than 65535 pixels a side)."},
        {"BMP: no rows", with(bmp24, 22, le32(0)), " holds no pixels."},
        {"BMP: cut in its header", bmp8.substr(0, 30), " is cut short."},
        {"BMP: cut in its colour table", bmp8.substr(0, 300), " is cut short."},
        {"BMP: cut in its pixels", bmp24.substr(0, bmp24.size() - 200), " is cut short."},
        {"BMP: cut in its runs", rle8.substr(0, rle8.size() - 40), " is cut short."},
        {"BMP: indices as they are past their row",
         with(rle8, 1078, std::string("\x00\x28", 2) + std::string(40, '\x01')),
         " has damaged BMP pixels: a run past the end of its row."},
        {"BMP: a move past the picture", with(rle8, 1078, std::string("\x00\x02\x05\x30", 4)),
         " has damaged BMP pixels: a move past the edge of the picture."},
        {"PNG: cut in its header", png.substr(0, 20), " is cut short."},
        {"PNG: cut in its pixels", png.substr(0, idat + 30), " is cut short."},
        {"PNG: without its end", png.substr(0, png.size() - 12), " is cut short."},
        {"PNG: a damaged checksum", bad_crc, " is a damaged PNG file (IDAT: CRC error)."},
        {"PNG: a width of 0", with(png, 16, le32(0)), " is a damaged PNG file (IHDR: CRC error)."},
        {"JPEG: cut short", jpeg.substr(0, jpeg.size() / 2), " is cut short."},
        {"JPEG: its start of frame damaged", bad_jpeg_marker,
         " is a damaged JPEG file (Bogus marker length)."},
    };
}

// ImageMagick's RLE8 lets a run reach a pixel past the end of its row: the
// row keeps its own pixels and the rest is dropped, on every row.
TEST(Pic2gfx, ARunPastTheEndOfItsRowIsCutAtTheRow) {
    // The lengths are given because a literal with zero bytes would otherwise end at the first
    // one. Each entry is blue, green, red and a zero byte: index 0 is black and index 1 white.
    const std::string palette = std::string("\0\0\0\0", 4) + "\xFF\xFF\xFF" + '\0';
    const std::string runs = std::string("\x06\x01\x00\x00", 4)    // bottom row: 6 white of 5
                             + std::string("\x07\x00\x00\x00", 4)  // top row: 7 black of 5
                             + std::string("\x00\x01", 2);         // the end of the picture
    // Written out by hand because the runs must be longer than the row. The data are 10 bytes and
    // start at 14 + 40 + 8 = 62. A positive height stores the bottom row first, so the white run
    // belongs to the lower row of the picture compared below.
    const std::string bmp = "BM" + le32(14 + 40 + 8 + 10) + le32(0) + le32(14 + 40 + 8) + le32(40) +
                            le32(5) + le32(2) + le16(1) + le16(8) + le32(1)  // RLE8
                            + le32(10) + le32(0) + le32(0) + le32(2) + le32(0) + palette + runs;
    const Pixels two_rows = painted(5, 2, [](int, int y) {
        return y == 0 ? Colour{0, 0, 0} : Colour{255, 255, 255};
    });
    EXPECT_TRUE(converted(bmp).bytes == converted(bmp_file(two_rows, BmpKind::rgb24)).bytes);
}

TEST(Pic2gfxRefusals, EachWithItsLineAndNoOutputAndTheOlderFileKept) {
    for (const Refused& r : refused_files()) {
        SCOPED_TRACE(r.what);
        TempDir dir;
        write_file(dir / "in.pic", r.file);
        // An output that is there already shows when pic2gfx touches it: opening it for writing
        // before the picture has been read through would empty it, and the last check would fail.
        write_file(dir / "out.gfx", "an older picture");
        auto result = run_process(program_path("pic2gfx"), {"in.pic", "out.gfx"}, dir.path());
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.output, "File in.pic" + r.ending + "\n\n");
        EXPECT_EQ(read_file(dir / "out.gfx"), "an older picture");
    }
}

// ---- Small files that declare much -------------------------------------

std::string be32(std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the data alone, while the checksum covers the name and the data. IEND, with no
// data, has length 0 and still a checksum.
std::string png_chunk(const std::string& name, const std::string& data) {
    const std::string named = name + data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(named.data()), static_cast<uInt>(named.size())));
    return be32(static_cast<std::uint32_t>(data.size())) + named + be32(crc);
}

// A 1-bit grey PNG of `width` x `height` whose first `rows` rows are black.
std::string black_png(std::uint32_t width, std::uint32_t height, std::uint32_t rows) {
    // A zero byte for the row's filter, meaning none, and then eight pixels a byte, where a 0 bit
    // is black. A row of 8192 pixels takes 1 + 1024 bytes.
    const std::string row(1 + (width + 7) / 8, '\0');
    std::string raw;
    for (std::uint32_t y = 0; y < rows; ++y) {
        raw += row;
    }
    // The buffer has the size zlib may need at worst; compress2 then sets it to the bytes really
    // used, and the string is cut to that. Without the cut the chunk would carry unused zeros.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    packed.resize(size);
    // The five bytes are the bit depth 1, the colour type 0 for grey, and 0 for compression,
    // filter and no interlacing.
    const std::string header = be32(width) + be32(height) + std::string("\x01\x00\x00\x00\x00", 5);
    return "\x89PNG\r\n\x1A\n" + png_chunk("IHDR", header) + png_chunk("IDAT", packed) +
           png_chunk("IEND", "");
}

// An RLE8 or RLE4 picture from ready-made runs, with nothing checking them against the size: the
// tests rely on declaring far more pixels than the runs hold.
std::string bmp_of_runs(std::int32_t width, std::int32_t height, int bits,
                        const std::string& runs) {
    const int colours = 1 << bits;
    std::string palette;
    for (int k = 0; k < colours; ++k) {
        // A ramp of greys from black to white: with 4 bits index k has level 17 * k, with 8 bits
        // level k. The palette takes 64 or 1024 bytes, which puts the runs at 118 or 1078.
        palette += std::string(3, static_cast<char>(k * 255 / (colours - 1))) + '\0';
    }
    const auto offset = static_cast<std::uint32_t>(14 + 40 + palette.size());
    return "BM" + le32(offset + static_cast<std::uint32_t>(runs.size())) + le32(0) + le32(offset) +
           le32(40) + le32(static_cast<std::uint32_t>(width)) +
           le32(static_cast<std::uint32_t>(height)) + le16(1) +
           le16(static_cast<std::uint32_t>(bits)) + le32(bits == 8 ? 1 : 2) +
           le32(static_cast<std::uint32_t>(runs.size())) + le32(0) + le32(0) +
           le32(static_cast<std::uint32_t>(colours)) + le32(0) + palette + runs;
}

std::string repeated(const std::string& piece, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

// Files of a few bytes to a few hundred KB that declare pictures of
// billions of pixels or chunks of gigabytes: each ends within seconds and
// small memory, refused with its line or, up to the limit, converted.
TEST(Pic2gfxLimits, SmallFilesCostLittle) {
    // 67108864 is 8192 * 8192, so that size is the largest square still converted, and 65535 x
    // 1024 stays just below it.
    const std::string too_many = " is too large (more than 67108864 pixels).";
    struct Case {
        const char* what;
        std::string file;
        std::string ending;  // empty: converted
    };
    // A valid header for an RGB picture, so that the text chunk after it is what gets refused.
    // That chunk declares 0x7FFF0000 bytes and has three; the expected line shows that its length
    // is judged before the data are read.
    const std::string text_header =
        png_chunk("IHDR", be32(64) + be32(64) + std::string("\x08\x02\x00\x00\x00", 5));
    // In the last case 257 runs of 255 fill a row of 65535 exactly, so the 258th lies wholly past
    // its end and must be dropped. A row takes 518 bytes, and 1024 of them about 530 KB, under the
    // limit asserted below.
    const std::vector<Case> cases = {
        {"PNG of 65535 x 65535", black_png(65535, 65535, 64), too_many},
        {"PNG of 8192 x 8192, the most pixels", black_png(8192, 8192, 8192), ""},
        {"PNG text of 2 GB", "\x89PNG\r\n\x1A\n" + text_header + be32(0x7FFF0000) + "tEXtabc",
         " has a PNG chunk too large to read (more than 4194304 bytes)."},
        {"RLE8 of moves over 65535 x 65535",
         bmp_of_runs(65535, 65535, 8, repeated(std::string("\x00\x02\x00\xFF", 4), 256)), too_many},
        {"RLE4 of row ends over 8192 x 8192",
         bmp_of_runs(8192, 8192, 4, repeated(std::string("\x00\x00", 2), 8192)), ""},
        {"RLE8 of runs past 1024 rows of 65535",
         bmp_of_runs(
             65535, 1024, 8,
             repeated(repeated(std::string("\xFF\x01", 2), 258) + std::string("\0\0", 2), 1024)),
         ""},
    };
#ifdef SUITE_SANITIZE
    // The sanitizers slow the program down many times over, so the bound is wider with them.
    const auto bound = std::chrono::seconds(60);
#else
    const auto bound = std::chrono::seconds(5);
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LT(c.file.size(), 1u << 20);
        TempDir dir;
        write_file(dir / "in", c.file);
        // The steady clock, because setting the system's time during a run must not change the
        // measured span.
        const auto start = std::chrono::steady_clock::now();
        auto result = run_process(program_path("pic2gfx"), {"in", "out.gfx"}, dir.path());
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, bound) << "waited for pic2gfx to end within the bound";
        if (c.ending.empty()) {
            EXPECT_EQ(result.output, "OK!\n\n");
        } else {
            EXPECT_EQ(result.output, "File in" + c.ending + "\n\n");
        }
    }
#ifndef SUITE_SANITIZE
    rusage usage{};
    // Gives the peak of the largest child waited for so far, in KB on Linux, and not a sum. It
    // includes children of tests that ran earlier in this process. At 64 MB the bound leaves no
    // room for 8192 x 8192 pixels at even one byte each. Sanitizers need much memory themselves,
    // so the check is left out with them.
    getrusage(RUSAGE_CHILDREN, &usage);
    EXPECT_LT(usage.ru_maxrss, 64 * 1024) << "KB at most, of every run";
#endif
}

// ---- Words, screens, streams --------------------------------------------

constexpr std::uint8_t kStart = kGreyOnBlue;

// Calls pic2gfx::run in this process through run_recorded, so the colours of the text can be
// checked as well as its words. Wrong words end with 2, a refused size with 1.
TEST(Pic2gfx, UsageForWrongWordsAndALineForASizeGfxshowCannotHold) {
    const std::string banner =
        "PIC2GFX v1.0\nConvert a PNG, JPEG or BMP picture into a *.GFX file\n\n";
    TempDir dir;
    // A good picture, so that whatever is refused below is refused for its words alone.
    write_file(dir / "in.bmp", bmp_file(quadrants(8, 8), BmpKind::rgb24));
    const std::string in = dir / "in.bmp";
    const std::string out = dir / "out.gfx";
    const std::string size_form = ": the size is WIDTHxHEIGHT, each from 1 to 65535, as 320x384\n";
    // An empty line means that only the usage screen appears, as for a wrong number of names. The
    // last case belongs there too: after the first name an option counts as a name, which makes
    // three.
    const struct Case {
        std::vector<std::string> words;
        std::string line;  // what is wrong, before the usage screen
    } cases[] = {
        {{}, ""},
        {{in}, ""},
        {{in, out, "more"}, ""},
        {{"--dither=random", in, out},
         "--dither=random: the dithering is diffusion, ordered or none\n"},
        {{"--dither=none", "--dither=none", in, out}, "--dither is given twice\n"},
        {{"--size=0x5", in, out}, "--size=0x5" + size_form},
        {{"--size=160", in, out}, "--size=160" + size_form},
        {{"--size=70000x1", in, out}, "--size=70000x1" + size_form},
        {{"--size=1x2y", in, out}, "--size=1x2y" + size_form},
        {{"--size=320X384", in, out}, "--size=320X384" + size_form},
        {{"--size", "320x384", in, out}, "--size needs its value" + size_form},
        {{"--palette=", in, out},
         "--palette=: the colour table is pal, ntsc or a palette file's name\n"},
        {{"--floyd", in, out}, "Unknown option --floyd\n"},
        {{in, "--dither=none", out}, ""},
    };
    for (const Case& c : cases) {
        const suite::test::ShownRun shown =
            suite::test::run_recorded(pic2gfx::run, c.words, kStart);
        EXPECT_EQ(shown.exit_code, 2) << c.line;
        // The complaint and the banner share a colour and so form one run; with no complaint the
        // run is the banner alone.
        EXPECT_EQ(shown.runs, (std::vector<TextRun>{
                                  {kLightRedOnBlue, c.line + banner},
                                  {kYellowOnBlue,
                                   "Use:  PIC2GFX  [--dither=ordered|none] [--size=WxH] [--lines] "
                                   "[--palette=pal|ntsc|FILE] picture file.gfx\n\n"},
                                  {kStart, "\n"},
                              }));
        EXPECT_FALSE(file_exists(out));
    }
    // A row of 700 pixels is 175 bytes, and 175 * 192 = 33600 is more than the 32444 there are.
    const suite::test::ShownRun large =
        suite::test::run_recorded(pic2gfx::run, {"--size=700x192", in, out}, kStart);
    EXPECT_EQ(large.exit_code, 1);
    EXPECT_EQ(large.runs,
              (std::vector<TextRun>{{kLightRedOnBlue,
                                     "A picture of 700 x 192 takes 33600 bytes on the ATARI; "
                                     "GFXSHOW has 32444.\n"},
                                    {kStart, "\n"}}));
    EXPECT_FALSE(file_exists(out));
    // The largest of 192 rows, and of 160 pixels a row, fit.
    EXPECT_EQ(converted(bmp_file(quadrants(8, 8), BmpKind::rgb24), {"--size=672x192"}).width, 672);
    EXPECT_EQ(converted(bmp_file(quadrants(8, 8), BmpKind::rgb24), {"--size=160x811"}).height, 811);
}

TEST(Pic2gfx, OpeningAndCreatingErrors) {
    TempDir dir;
    write_file(dir / "in.bmp", bmp_file(quadrants(8, 8), BmpKind::rgb24));
    const suite::test::ShownRun missing =
        suite::test::run_recorded(pic2gfx::run, {dir / "none.bmp", dir / "out.gfx"}, kStart);
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_EQ(missing.runs,
              (std::vector<TextRun>{
                  {kLightRedOnBlue, "Error by opening file : " + dir / "none.bmp" + "\n"},
                  {kStart, "\n"}}));
    // The directory "no" does not exist, so the output cannot be created although the input is
    // good.
    const suite::test::ShownRun uncreatable =
        suite::test::run_recorded(pic2gfx::run, {dir / "in.bmp", dir / "no/out.gfx"}, kStart);
    EXPECT_EQ(uncreatable.exit_code, 1);
    EXPECT_EQ(uncreatable.runs[0].text, "Error by creating file : " + dir / "no/out.gfx" + "\n");
    // Its own input as the output: refused, and the input kept.
    const suite::test::ShownRun itself =
        suite::test::run_recorded(pic2gfx::run, {dir / "in.bmp", dir / "in.bmp"}, kStart);
    EXPECT_EQ(itself.exit_code, 1);
    // Compared with a picture built anew, which works because bmp_file gives the same bytes for
    // the same pixels.
    EXPECT_EQ(read_file(dir / "in.bmp"), bmp_file(quadrants(8, 8), BmpKind::rgb24));
}

// A pipe can be read once from front to back and has no size to ask for, so this fails if a reader
// seeks in its input or opens it a second time. BMP, PNG and JPEG each have a picture here.
TEST(Pic2gfx, APictureOnAPipeConvertsAsInAFile) {
    for (const std::string& picture :
         {bmp_file(quadrants(), BmpKind::rle8), png_file(quadrants(), {PNG_COLOR_TYPE_RGB, 8}),
          jpeg_file(quadrants(), 90)}) {
        TempDir dir;
        {
            // The inner block ends the pipe's life before the result is compared. The same bytes
            // are then converted from a plain file, and both outputs must be equal.
            FifoInput fifo(dir / "in", picture);
            auto result = run_process(program_path("pic2gfx"), {"in", "out.gfx"}, dir.path());
            EXPECT_EQ(result.exit_code, 0) << result.output;
        }
        EXPECT_TRUE(read_file(dir / "out.gfx") == converted(picture).bytes);
    }
}

}  // namespace
}  // namespace picture::test
