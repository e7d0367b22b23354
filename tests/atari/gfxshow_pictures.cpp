#include "gfxshow_pictures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "bmp_fixture.h"
#include "process.h"
#include "temp_dir.h"

namespace suite::test {

namespace {

const char kPrompt[] = "  GFX file?";

// The editor's lines up to the last that is not empty.
std::vector<std::string> used_lines(AtariMachine& atari) {
    std::vector<std::string> lines = atari.text_screen();
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

std::vector<std::string> repeated(const std::string& key, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

// Where the screenshot's playfield differs from the preview's lines from
// `window_row` on.
std::string line_picture_differences(const AtariScreen& screen, const LinePicture& picture,
                                     int window_row) {
    std::ostringstream found;
    int count = 0;
    for (int y = 0; y < kScreenLines; ++y) {
        for (int x = 0; x < kScreenColumns; ++x) {
            const std::uint8_t expected = picture.shown(x, window_row + y);
            const std::uint8_t seen = screen.playfield_colour(x, y);
            if (seen != expected && count++ < 5) {
                found << "(" << x << ", " << y << "): " << int{seen} << " for " << int{expected}
                      << "; ";
            }
        }
    }
    if (count > 0) {
        found << count << " pixels differ";
    }
    return found.str();
}

}  // namespace

int le16(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]) | static_cast<std::uint8_t>(bytes[offset + 1])
                                                          << 8;
}

Placement placement(const std::string& gfx, int window_row, int window_byte) {
    const int width = le16(gfx, 4);
    const int height = le16(gfx, 6);
    return Placement{width < kScreenColumns ? (kScreenColumns - width) / 2 : -4 * window_byte,
                     height < kScreenLines ? (kScreenLines - height) / 2 : -window_row};
}

std::string differences(const AtariScreen& screen, const std::string& gfx, Placement place) {
    const int width = le16(gfx, 4);
    const int height = le16(gfx, 6);
    std::uint8_t colour[4];
    for (int value = 0; value < 4; ++value) {
        colour[value] = static_cast<std::uint8_t>(gfx[8 + static_cast<std::size_t>(value)]) & 0xFE;
    }
    std::string found;
    int count = 0;
    for (int y = 0; y < AtariScreen::kHeight; ++y) {
        for (int x = 0; x < AtariScreen::kWidth; ++x) {
            const int column = (x - AtariScreen::kPlayfieldLeft) / 2 - place.left;
            const int row = y - AtariScreen::kPlayfieldTop - place.top;
            const bool on_playfield =
                x >= AtariScreen::kPlayfieldLeft && x < AtariScreen::kPlayfieldLeft + 320 &&
                y >= AtariScreen::kPlayfieldTop && y < AtariScreen::kPlayfieldTop + kScreenLines;
            const bool in_picture =
                on_playfield && column >= 0 && column < width && row >= 0 && row < height;
            const std::uint8_t expected =
                colour[in_picture ? picture::test::gfx_value(gfx, column, row) : 0];
            if (screen.colour(x, y) != expected && ++count <= 4) {
                found += " (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                         std::to_string(screen.colour(x, y)) + " for " + std::to_string(expected) +
                         ";";
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ:" + found;
}

std::optional<AtariScreen> expect_shown(AtariMachine& atari, const std::string& gfx,
                                        Placement place, const std::string& what) {
    std::string last;
    auto end = std::chrono::steady_clock::now() + kPatience;
    do {
        AtariScreen screen = atari.screenshot();
        last = differences(screen, gfx, place);
        if (last.empty()) {
            return screen;
        }
    } while (std::chrono::steady_clock::now() < end);
    ADD_FAILURE() << what << ": " << last;
    return std::nullopt;
}

std::vector<std::string> wait_for_prompt(AtariMachine& atari) {
    auto end = std::chrono::steady_clock::now() + kPatience;
    while (true) {
        std::vector<std::string> lines = used_lines(atari);
        if (!lines.empty() && lines.back() == kPrompt) {
            lines.pop_back();
            while (!lines.empty() && lines.back().empty()) {
                lines.pop_back();
            }
            return lines;
        }
        if (std::chrono::steady_clock::now() > end) {
            std::string all;
            for (const std::string& line : lines) {
                all += line + "\n";
            }
            throw std::runtime_error("no prompt on the last line; the screen:\n" + all);
        }
    }
}

std::vector<PictureCase> gfxshow_pictures() {
    using picture::test::patterned_bmp;
    using picture::test::picquad_gfx;
    // Pictures that picquad cannot make: their own colour registers, and
    // odd ones, which the chips show as the even value below.
    const std::string own_colours("GFX\x0F\x04\x00\x02\x00\x26\x44\x88\xCA\0\0\0\0\0\x1B\xE4", 19);
    const std::string odd_colours("GFX\x0F\x03\x00\x02\x00\x0F\x27\x95\xFF\0\0\0\0\0\x18\xE4", 19);
    return {
        {"SUNSET.GFX", picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp")), {}},
        {"BADGE.GFX", picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/badge.bmp")), {}},
        // pic2gfx's colours of its own, and a picture as large as the screen.
        {"PHOTO.GFX",
         picture::test::pic2gfx_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp")),
         {}},
        {"FULL.GFX", picquad_gfx(patterned_bmp(160, 192)), {{{"Down", "Right"}, 0, 0}}},
        {"DOT.GFX", picquad_gfx(patterned_bmp(4, 1)), {}},
        {"SMALL.GFX", picquad_gfx(patterned_bmp(6, 5)), {}},
        {"OWN.GFX", own_colours, {}},
        {"ODDREG.GFX", odd_colours, {}},
        {"TALL.GFX",
         picquad_gfx(patterned_bmp(8, 200)),
         {{repeated("Down", 3), 3, 0}, {repeated("Down", 7), 8, 0}, {{"Up", "Left"}, 7, 0}}},
        {"WIDE.GFX",
         picquad_gfx(patterned_bmp(320, 200)),
         {{{"Right", "Right", "Right", "Down", "Down"}, 2, 3}, {{"Left", "Up", "Up", "Up"}, 0, 2}}},
        {"ODD.GFX", picquad_gfx(patterned_bmp(163, 5)), {{{"Right", "Right"}, 0, 1}}},
    };
}

void show_pictures(const std::vector<PictureCase>& pictures, const ShownPicture& shown) {
    AtariMachine atari;
    for (const PictureCase& c : pictures) {
        atari.put_file(c.name, c.gfx);
    }
    atari.start("GFXSHOW.XEX");
    wait_for_prompt(atari);
    for (const PictureCase& c : pictures) {
        SCOPED_TRACE(c.name);
        atari.type(std::string("H:") + c.name + "\n");
        const Placement first = placement(c.gfx);
        if (auto screen = expect_shown(atari, c.gfx, first, "at first")) {
            shown(c, *screen, first);
        }
        for (const Move& move : c.moves) {
            atari.press_keys(move.keys);
            const Placement moved = placement(c.gfx, move.window_row, move.window_byte);
            if (auto screen = expect_shown(atari, c.gfx, moved,
                                           "after " + std::to_string(move.keys.size()) + " keys")) {
                shown(c, *screen, moved);
            }
        }
        atari.press_key("Escape");
        std::vector<std::string> before = wait_for_prompt(atari);
        EXPECT_EQ(before.back(), std::string("  GFX file? H:") + c.name);
    }
}

std::uint8_t LinePicture::shown(int x, int y) const {
    const int preview_width = 2 * width();
    const int row = (preview_width + 3) / 4 * 4;
    return static_cast<std::uint8_t>(
        preview.at(54 + 1024 + static_cast<std::size_t>((height() - 1 - y) * row + 2 * x)));
}

PngColour LinePicture::rgb(std::uint8_t value) const {
    const std::size_t at = 54 + 4 * std::size_t{value};
    return PngColour{static_cast<std::uint8_t>(preview.at(at + 2)),
                     static_cast<std::uint8_t>(preview.at(at + 1)),
                     static_cast<std::uint8_t>(preview.at(at))};
}

LinePicture line_picture_of(const std::string& bmp, const std::vector<std::string>& options,
                            const std::string& palette) {
    TempDir dir;
    write_file(dir / "in.bmp", bmp);
    std::vector<std::string> words = {"--palette=" + palette};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"in.bmp", "out.gfl"});
    const ProcessResult made = run_process(program_path("pic2gfx"), words, dir.path());
    if (made.exit_code != 0) {
        throw std::runtime_error("pic2gfx failed: " + made.output);
    }
    const ProcessResult shown = run_process(
        program_path("gfx2bmp"), {"--palette=" + palette, "out.gfl", "out.bmp"}, dir.path());
    if (shown.exit_code != 0) {
        throw std::runtime_error("gfx2bmp failed: " + shown.output);
    }
    return {read_file(dir / "out.gfl"), read_file(dir / "out.bmp")};
}

void expect_line_picture_shown(AtariMachine& atari, const LinePicture& picture, int window_row,
                               const std::string& what) {
    SCOPED_TRACE(what);
    std::string last;
    try {
        atari.wait_for_screen([&](const AtariScreen& screen) {
            last = line_picture_differences(screen, picture, window_row);
            return last.empty();
        });
    } catch (const std::exception&) {
        ADD_FAILURE() << "the screen never showed the preview: " << last;
    }
}

}  // namespace suite::test
