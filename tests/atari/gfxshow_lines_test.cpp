// GFXSHOW shows a line-colour picture (GFL) as gfx2bmp's preview says, in
// atari800: a photograph that pic2gfx --lines made, the worst case (every
// line changes all four registers), and a tall one through the moving
// window, whose line colours move with it; every pixel of the screenshot's
// playfield compared with the preview's.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "atari_machine.h"
#include "gfxshow_pictures.h"
#include "process.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

// A 24-bit BMP of `width` x `height` whose pixel (x, y) is paint(x, y), an
// RGB value.
template <typename Paint>
std::string rgb_bmp(int width, int height, Paint paint) {
    const int row = (3 * width + 3) / 4 * 4;
    std::string bytes(54 + static_cast<std::size_t>(row * height), '\0');
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int k = 0; k < 4; ++k) {
            bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(value >> (8 * k));
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<std::uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = paint(x, y);
            const std::size_t at = 54 + static_cast<std::size_t>((height - 1 - y) * row + 3 * x);
            bytes[at] = static_cast<char>(rgb & 0xFF);
            bytes[at + 1] = static_cast<char>(rgb >> 8 & 0xFF);
            bytes[at + 2] = static_cast<char>(rgb >> 16);
        }
    }
    return bytes;
}

TEST(GfxshowLines, ShowsEveryLineInTheColoursOfThePreview) {
    // A photograph-like picture: smooth colours changing down and across.
    const LinePicture photo = line_picture_of(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp"));
    // Every line four new colours, one a column: all registers change.
    const LinePicture worst = line_picture_of(rgb_bmp(320, 192, [](int x, int y) {
        const std::uint32_t column = static_cast<std::uint32_t>(x / 80);
        const std::uint32_t line = static_cast<std::uint32_t>(y);
        return ((line * 37 + column * 90) % 256) << 16 | ((line * 11 + column * 60) % 256) << 8 |
               ((line * 23 + column * 150) % 256);
    }));
    // Taller than the screen: the window, and the line colours with it.
    const LinePicture tall =
        line_picture_of(rgb_bmp(160, 300,
                                [](int, int y) {
                                    return static_cast<std::uint32_t>((y * 7 % 256) << 16 |
                                                                      (255 - y % 256) << 8 | 64);
                                }),
                        {"--lines", "--size=160x300"});

    AtariMachine atari;
    atari.put_file("PHOTO.GFL", photo.file);
    atari.put_file("WORST.GFL", worst.file);
    atari.put_file("TALL.GFL", tall.file);
    atari.start("GFXSHOW.XEX");
    wait_for_prompt(atari);
    struct Shown {
        const char* name;
        const LinePicture& picture;
    };
    for (const Shown& shown : {Shown{"PHOTO.GFL", photo}, Shown{"WORST.GFL", worst}}) {
        SCOPED_TRACE(shown.name);
        atari.type(std::string("H:") + shown.name + "\n");
        expect_line_picture_shown(atari, shown.picture, 0, "at first");
        atari.press_key("Escape");
        EXPECT_EQ(wait_for_prompt(atari).back(), std::string("  GFX file? H:") + shown.name);
    }
    atari.type("H:TALL.GFL\n");
    expect_line_picture_shown(atari, tall, 0, "at first");
    atari.press_keys({"Down", "Down", "Down"});
    expect_line_picture_shown(atari, tall, 3, "three lines down");
    atari.press_keys({"Up"});
    expect_line_picture_shown(atari, tall, 2, "one up");
    atari.press_key("Escape");
    EXPECT_EQ(wait_for_prompt(atari).back(), "  GFX file? H:TALL.GFL");
}

// gfx2xex's self-running file of a line-colour picture shows it so too.
TEST(GfxshowLines, TheSelfRunningFileShowsThePreview) {
    const LinePicture worst = line_picture_of(rgb_bmp(320, 192, [](int x, int y) {
        const std::uint32_t column = static_cast<std::uint32_t>(x / 80);
        const std::uint32_t line = static_cast<std::uint32_t>(y);
        return ((line * 53 + column * 70) % 256) << 16 | ((line * 29 + column * 40) % 256) << 8 |
               ((line * 17 + column * 110) % 256);
    }));
    TempDir dir;
    write_file(dir / "in.gfl", worst.file);
    const ProcessResult made =
        run_process(program_path("gfx2xex"), {"in.gfl", "LINES.XEX"}, dir.path());
    ASSERT_EQ(made.exit_code, 0) << made.output;
    AtariMachine atari;
    atari.start(dir / "LINES.XEX");
    expect_line_picture_shown(atari, worst, 0, "self-running");
}

}  // namespace
}  // namespace suite::test

namespace suite::test {
namespace {

// On a PAL and on an NTSC machine the screen shows the colours of the
// preview made in that machine's table, for a line-colour picture and a
// plain one: GFXSHOW shows the same bytes on either, and the table is the
// user's choice.
TEST(GfxshowPalettes, EachMachineShowsThePreviewOfItsTable) {
    const std::string photo = read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp");
    struct Machine {
        const char* palette;
        AtariMachine::TvSystem tv;
    };
    for (const Machine& machine : {Machine{"pal", AtariMachine::TvSystem::pal},
                                   Machine{"ntsc", AtariMachine::TvSystem::ntsc}}) {
        SCOPED_TRACE(machine.palette);
        const LinePicture lines = line_picture_of(photo, {"--lines"}, machine.palette);
        const LinePicture plain = line_picture_of(photo, {}, machine.palette);
        AtariMachine::Options options;
        options.tv = machine.tv;
        AtariMachine atari(options);
        atari.put_file("LINES.GFL", lines.file);
        atari.put_file("PLAIN.GFX", plain.file);
        atari.start("GFXSHOW.XEX");
        wait_for_prompt(atari);
        for (const auto& [name, picture] :
             {std::pair<const char*, const LinePicture*>{"LINES.GFL", &lines},
              std::pair<const char*, const LinePicture*>{"PLAIN.GFX", &plain}}) {
            SCOPED_TRACE(name);
            atari.type(std::string("H:") + name + "\n");
            std::string last;
            try {
                atari.wait_for_screen([&](const AtariScreen& screen) {
                    int differing = 0;
                    for (int y = 0; y < kScreenLines; ++y) {
                        for (int x = 0; x < kScreenColumns; ++x) {
                            const PngColour seen = screen.rgb(screen.playfield_colour(x, y));
                            const PngColour wanted = picture->rgb(picture->shown(x, y));
                            differing += seen.red != wanted.red || seen.green != wanted.green ||
                                         seen.blue != wanted.blue;
                        }
                    }
                    last = std::to_string(differing) + " pixels differ";
                    return differing == 0;
                });
            } catch (const std::exception&) {
                ADD_FAILURE() << "the screen never showed the preview: " << last;
            }
            atari.press_key("Escape");
            wait_for_prompt(atari);
        }
    }
}

}  // namespace
}  // namespace suite::test
