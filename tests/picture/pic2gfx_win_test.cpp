// pic2gfx.exe under wine reads PNG and JPEG through the Windows Imaging
// Component: for the same PNG the same GFX file as the Linux program, byte
// for byte; for the same JPEG the same colours in nearly the same shares
// (the decoders differ by a level here and there); the same refusals for the sides and the pixels;
// and a GIF, which only the Windows program reads, as its pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "picture_files.h"
#include "process.h"
#include "temp_dir.h"
#include "wine.h"

namespace picture::test {
namespace {

using suite::test::file_exists;
using suite::test::ProcessResult;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_on_windows;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::with_crlf;
using suite::test::write_file;

struct Conversion {
    ProcessResult result;
    std::string gfx;  // empty when none was written
};

Conversion on_linux(const std::string& picture, const std::vector<std::string>& options = {}) {
    TempDir dir;
    write_file(dir / "in", picture);
    std::vector<std::string> words = options;
    words.insert(words.end(), {"in", "out.gfx"});
    Conversion run{run_process(program_path("pic2gfx"), words, dir.path()), ""};
    if (file_exists(dir / "out.gfx")) {
        run.gfx = read_file(dir / "out.gfx");
    }
    return run;
}

Conversion on_windows(const std::string& picture, const std::vector<std::string>& options = {}) {
    TempDir dir;
    write_file(dir / "in", picture);
    std::vector<std::string> words = options;
    words.insert(words.end(), {"in", "out.gfx"});
    Conversion run{run_on_windows("pic2gfx", words, dir.path()), ""};
    if (file_exists(dir / "out.gfx")) {
        run.gfx = read_file(dir / "out.gfx");
    }
    return run;
}

// Smooth colours that no four colours hold, and a flat area of a few.
Pixels photograph(int width, int height) {
    return painted(width, height, [=](int x, int y) {
        if (x < width / 4) {
            return Colour{250, 250, 250};
        }
        return Colour{static_cast<std::uint8_t>(x * 255 / (width - 1)),
                      static_cast<std::uint8_t>(y * 255 / (height - 1)),
                      static_cast<std::uint8_t>((x * y) % 256)};
    });
}

TEST(Pic2gfxOnWindows, APngGivesTheLinuxGfxByteForByte) {
    const Pixels photo = photograph(211, 157);
    const Pixels few = painted(50, 30, [](int x, int y) {
        const Colour four[4] = {{10, 10, 10}, {250, 240, 220}, {200, 30, 40}, {20, 60, 200}};
        return four[(x / 7 + y / 5) % 4];
    });
    std::vector<bool> clear;
    for (int i = 0; i < 211 * 157; ++i) {
        clear.push_back(i % 7 == 0);
    }
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> options;
    };
    const std::vector<Case> cases = {
        {"RGB", png_file(photo, {PNG_COLOR_TYPE_RGB, 8}), {}},
        {"RGB, ordered", png_file(photo, {PNG_COLOR_TYPE_RGB, 8}), {"--dither=ordered"}},
        {"RGB, a larger size", png_file(photo, {PNG_COLOR_TYPE_RGB, 8}), {"--size=320x200"}},
        {"RGBA with transparent pixels", png_file(photo, {PNG_COLOR_TYPE_RGB_ALPHA, 8}, clear), {}},
        {"grey", png_file(photo, {PNG_COLOR_TYPE_GRAY, 8}), {}},
        {"a palette", png_file(few, {PNG_COLOR_TYPE_PALETTE, 4}), {}},
        {"interlaced", png_file(few, {PNG_COLOR_TYPE_RGB, 8, true}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Conversion linux_run = on_linux(c.file, c.options);
        const Conversion windows_run = on_windows(c.file, c.options);
        EXPECT_EQ(linux_run.result.output, "OK!\n\n");
        EXPECT_EQ(windows_run.result.output, with_crlf(linux_run.result.output));
        EXPECT_EQ(windows_run.result.exit_code, 0);
        EXPECT_TRUE(windows_run.gfx == linux_run.gfx) << "the GFX files differ";
    }
}

// How many of the GFX values of the two files differ.
int differing_pixels(const std::string& a, const std::string& b) {
    int differing = 0;
    for (std::size_t at = 17; at < a.size() && at < b.size(); ++at) {
        const auto x = static_cast<std::uint8_t>(a[at]);
        const auto y = static_cast<std::uint8_t>(b[at]);
        for (int shift = 0; shift < 8; shift += 2) {
            differing += (x >> shift & 3) != (y >> shift & 3);
        }
    }
    return differing;
}

// How many pixels of each GFX value one file has more than the other, in all.
int histogram_difference(const std::string& a, const std::string& b) {
    int counts[4] = {};
    for (std::size_t at = 17; at < a.size() && at < b.size(); ++at) {
        for (int shift = 0; shift < 8; shift += 2) {
            ++counts[static_cast<std::uint8_t>(a[at]) >> shift & 3];
            --counts[static_cast<std::uint8_t>(b[at]) >> shift & 3];
        }
    }
    return std::abs(counts[0]) + std::abs(counts[1]) + std::abs(counts[2]) + std::abs(counts[3]);
}

TEST(Pic2gfxOnWindows, AJpegGivesNearlyTheLinuxGfx) {
    const Pixels photo = photograph(400, 300);
    const Pixels stored = painted(64, 32, [](int x, int) {
        return x < 32 ? Colour{0, 0, 0} : Colour{255, 255, 255};
    });
    struct Case {
        const char* what;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"baseline", jpeg_file(photo, 90)},
        {"progressive", jpeg_file(photo, 90, false, 0, true)},
        {"grey", jpeg_file(photo, 90, true)},
        {"turned a quarter by its EXIF orientation", jpeg_file(stored, 95, false, 6)},
        {"mirrored by its EXIF orientation", jpeg_file(stored, 95, false, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Conversion linux_run = on_linux(c.file);
        const Conversion windows_run = on_windows(c.file);
        EXPECT_EQ(windows_run.result.output, with_crlf(linux_run.result.output));
        ASSERT_EQ(windows_run.gfx.size(), linux_run.gfx.size());
        EXPECT_EQ(windows_run.gfx.substr(0, 17), linux_run.gfx.substr(0, 17)) << "the headers";
        // Error diffusion carries a level's difference on, so the pattern
        // may lie otherwise (under wine 8 in 29 of 100 pixels of the
        // colour pictures); the colours' shares stay within 1 in 100, and
        // without dithering at most 3 pixels in 100 differ, those that lie
        // about halfway between two colours.
        EXPECT_LE(histogram_difference(windows_run.gfx, linux_run.gfx), 160 * 192 / 100);
        const Conversion linux_none = on_linux(c.file, {"--dither=none"});
        const Conversion windows_none = on_windows(c.file, {"--dither=none"});
        EXPECT_LE(differing_pixels(windows_none.gfx, linux_none.gfx), 3 * 160 * 192 / 100);
    }
}

TEST(Pic2gfxOnWindows, TheSameRefusals) {
    const std::string png = png_file(photograph(40, 30), {PNG_COLOR_TYPE_RGB, 8});
    std::string wide = png;
    wide.replace(16, 4, std::string("\x00\x01\x11\x70", 4));  // 70000 pixels wide
    struct Case {
        const char* what;
        std::string file;
    };
    const std::vector<Case> same = {
        {"not a picture", "Not a picture at all."},
        {"empty", ""},
    };
    for (const Case& c : same) {
        SCOPED_TRACE(c.what);
        const Conversion linux_run = on_linux(c.file);
        const Conversion windows_run = on_windows(c.file);
        EXPECT_EQ(windows_run.result.exit_code, linux_run.result.exit_code);
        EXPECT_EQ(windows_run.result.output, with_crlf(linux_run.result.output));
        EXPECT_TRUE(windows_run.gfx.empty());
    }
    // A damaged or cut file: a line of the Windows Imaging Component's
    // error, and no output.
    for (const std::string& file : {png.substr(0, png.size() / 2), wide}) {
        const Conversion windows_run = on_windows(file);
        EXPECT_EQ(windows_run.result.exit_code, 1);
        EXPECT_EQ(windows_run.result.output.rfind("File in is a damaged PNG file (", 0), 0u)
            << windows_run.result.output;
        EXPECT_TRUE(windows_run.gfx.empty());
    }
}

// A GIF of 2 x 2 pixels, black, white, red and blue, which the Windows
// program reads like the BMP of the same pixels on Linux.
TEST(Pic2gfxOnWindows, AGifIsReadAsItsPixels) {
    const std::string gif = std::string(
        "GIF87a"
        "\x02\x00\x02\x00"                                  // 2 x 2
        "\x81\x00\x00"                                      // a colour table of 4
        "\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\x00\xFF"  // black, white, red, blue
        "\x2C\x00\x00\x00\x00\x02\x00\x02\x00\x00"          // the image: at 0, 0, 2 x 2
        "\x08\x07\x00\x01\x04\x10\x30\x20\x20\x00"          // LZW: 0, 1, 2, 3 (Pillow's)
        "\x3B",
        46);
    const Pixels pixels = painted(2, 2, [](int x, int y) {
        const Colour four[4] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};
        return four[2 * y + x];
    });
    const Conversion windows_run = on_windows(gif);
    EXPECT_EQ(windows_run.result.output, "OK!\r\n\r\n");
    EXPECT_TRUE(windows_run.gfx == on_linux(bmp_file(pixels, BmpKind::rgb24)).gfx);
}

}  // namespace
}  // namespace picture::test
