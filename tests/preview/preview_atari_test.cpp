// The previews against atari800's own screen: the preview's colour table is
// the emulator's palette, and GFX2BMP's preview of every picture of the
// GFXSHOW tests has, pixel for pixel, the colours of the emulator's
// screenshot of GFXSHOW showing it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "atari_colours.h"
#include "atari_machine.h"
#include "gfxshow_pictures.h"
#include "preview_fixture.h"
#include "process.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

using preview::kAtariColourCount;
using preview::kAtariColours;
using preview::test::BmpPicture;
using preview::test::decode_preview_bmp;

bool same(const preview::Rgb& stored, const PngColour& measured) {
    return stored.red == measured.red && stored.green == measured.green &&
           stored.blue == measured.blue;
}

// The measured palette in the form of src/preview/atari_colours.cpp.
std::string as_table(const std::vector<PngColour>& palette) {
    std::string table;
    char entry[32];
    for (int value = 0; value < kAtariColourCount; ++value) {
        if (value % 16 == 0) {
            std::snprintf(entry, sizeof entry, "    // $%X0 to $%XF\n", value / 16, value / 16);
            table += entry;
        }
        const PngColour& colour = palette.at(static_cast<std::size_t>(value));
        std::snprintf(entry, sizeof entry, "%s{0x%02X, 0x%02X, 0x%02X},%s",
                      value % 4 == 0 ? "    " : " ", colour.red, colour.green, colour.blue,
                      value % 4 == 3 ? "\n" : "");
        table += entry;
    }
    return table;
}

// Measures the emulator's PAL palette anew: one screenshot's colour map.
TEST(AtariColours, AreTheEmulatorsOwn) {
    AtariMachine::Options options;
    options.tv = AtariMachine::TvSystem::pal;
    AtariMachine atari(options);
    // Whatever the screen shows, its colour map is the whole palette.
    atari.start("PROBE.XEX");
    const AtariScreen screen = atari.screenshot();
    ASSERT_EQ(screen.palette().size(), static_cast<std::size_t>(kAtariColourCount));
    int differing = 0;
    for (int value = 0; value < kAtariColourCount; ++value) {
        differing += !same(kAtariColours[value], screen.palette()[static_cast<std::size_t>(value)]);
    }
    EXPECT_EQ(differing, 0) << "the emulator's palette, measured now:\n"
                            << as_table(screen.palette());
}

std::string gfx2bmp(const std::string& gfx) {
    TempDir dir;
    write_file(dir / "in.gfx", gfx);
    ProcessResult result = run_process(program_path("gfx2bmp"), {"in.gfx", "out.bmp"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return read_file(dir / "out.bmp");
}

TEST(Gfx2bmp, EveryPreviewHasTheColoursGfxshowShowsPixelForPixel) {
    const std::vector<PictureCase> pictures = gfxshow_pictures();
    std::map<std::string, BmpPicture> previews;
    for (const PictureCase& picture : pictures) {
        previews[picture.name] = decode_preview_bmp(gfx2bmp(picture.gfx));
    }
    // The screen's pixels inside the picture, two a GFX pixel as in the
    // preview: pixel x of the playfield is preview pixel x less twice the
    // picture's left colour clock.
    show_pictures(pictures, [&](const PictureCase& picture, const AtariScreen& screen,
                                Placement place) {
        const BmpPicture& preview = previews.at(picture.name);
        int compared = 0;
        int differing = 0;
        for (int line = 0; line < kScreenLines; ++line) {
            for (int x = 0; x < 2 * kScreenColumns; ++x) {
                const int column = x - 2 * place.left;
                const int row = line - place.top;
                if (column < 0 || column >= preview.width || row < 0 || row >= preview.height) {
                    continue;
                }
                ++compared;
                const PngColour shown = screen.rgb(screen.colour(
                    AtariScreen::kPlayfieldLeft + x, AtariScreen::kPlayfieldTop + line));
                const preview::Rgb previewed = preview.rgb_at(column, row);
                if (!same(previewed, shown) && ++differing <= 3) {
                    ADD_FAILURE() << "preview pixel (" << column << ", " << row << ") is "
                                  << preview::test::describe(previewed) << ", the screen shows "
                                  << preview::test::describe({shown.red, shown.green, shown.blue});
                }
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(compared, 0);
    });
}

}  // namespace
}  // namespace suite::test
