// GFXSHOW in atari800: pictures that the real picquad made, shown where the
// centring or the window puts them, every pixel of the screen compared; the
// window moved by the cursor keys; the files it refuses, each with its
// message and the prompt again.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "atari_machine.h"
#include "bmp_fixture.h"
#include "gfxshow_pictures.h"
#include "process.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

using picture::test::patterned_bmp;
using picture::test::picquad_gfx;

TEST(Gfxshow, ShowsPicturesCentredOrThroughAMovingWindow) {
    // show_pictures() compares every screenshot with the picture itself.
    show_pictures(gfxshow_pictures(), [](const PictureCase&, const AtariScreen&, Placement) {});
}

std::string gfx_header(int width, int height, int mode = 15) {
    std::string header = "GFX";
    header += static_cast<char>(mode);
    for (int value : {width, height}) {
        header += static_cast<char>(value & 0xFF);
        header += static_cast<char>(value >> 8);
    }
    return header + std::string("\x00\x12\x14\x16\x00\x00\x00\x00\x00", 9);
}

// DOS's entry, and a free page for a stand-in.
constexpr std::uint16_t kDosvec = 0x0A;
constexpr std::uint16_t kStandInDos = 0x0600;

struct RefusalCase {
    const char* typed;
    const char* file;  // on H:, or nullptr
    std::string bytes;
    std::vector<std::string> message;
};

TEST(Gfxshow, RefusesWhatItCannotShowAndAsksAgainUntilReturnAlone) {
    const std::string wide = picquad_gfx(patterned_bmp(320, 10));
    const std::vector<RefusalCase> cases = {
        {"H:NONE.GFX", nullptr, "", {"  File not found: H:NONE.GFX"}},
        {"H:EMPTY.GFX", "EMPTY.GFX", "", {"  Not a GFX file: H:EMPTY.GFX"}},
        {"H:MAGIC.GFX",
         "MAGIC.GFX",
         "GFY" + gfx_header(4, 1).substr(3) + "\x55",
         {"  Not a GFX file: H:MAGIC.GFX"}},
        {"H:MODE.GFX", "MODE.GFX", gfx_header(4, 1, 8) + "\x55", {"  Not a GFX file: H:MODE.GFX"}},
        {"H:HEAD.GFX",
         "HEAD.GFX",
         gfx_header(4, 1).substr(0, 10),
         {"  File too short: H:HEAD.GFX"}},
        {"H:ROWS.GFX",
         "ROWS.GFX",
         gfx_header(8, 8) + std::string(15, '\x1B'),
         {"  File too short: H:ROWS.GFX"}},
        {"H:WIDE.GFX",
         "WIDE.GFX",
         wide.substr(0, wide.size() - 1),
         {"  File too short: H:WIDE.GFX"}},
        {"Q:PIC.GFX", nullptr, "", {"  No such device: Q:PIC.GFX"}},
        // Without a device the name is on D1:, which a machine without DOS
        // does not have.
        {"PIC.GFX", nullptr, "", {"  No such device: D1:PIC.GFX"}},
        // Reading from the printer: it does not answer.
        {"P:", nullptr, "", {"  Disk error 138: P:"}},
        {"H:A23456789012345678901234567890123456789012345678901234567890",
         nullptr,
         "",
         {"  Name too long"}},
    };
    AtariMachine atari;
    for (const RefusalCase& c : cases) {
        if (c.file != nullptr) {
            atari.put_file(c.file, c.bytes);
        }
    }
    atari.start("GFXSHOW.XEX");
    wait_for_prompt(atari);
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.typed);
        atari.type(std::string(c.typed) + "\n");
        std::vector<std::string> lines = wait_for_prompt(atari);
        ASSERT_GE(lines.size(), c.message.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(c.message.size()),
                                           lines.end()),
                  c.message);
    }

    // RETURN alone jumps to DOS through DOSVEC; here a stand-in for DOS that
    // turns the border to $36.
    const std::string stand_in("\xA9\x36\x8D\xC8\x02\x4C\x05\x06", 8);  // LDA #$36 STA COLOR4 JMP *
    atari.poke(kStandInDos, stand_in);
    atari.poke(kDosvec, std::string("\x00\x06", 2));
    atari.type("\n");
    atari.wait_for_screen([](const AtariScreen& screen) { return screen.colour(0, 0) == 0x36; });
}

// A picture wider than the screen and no higher that takes exactly `bytes`
// bytes of memory: rows of 40 to 16383 bytes (160 to 65532 pixels). A
// height of 0 when `bytes` has no such shape.
struct Shape {
    int width;
    int height;
};
Shape wide_picture_taking(int bytes) {
    for (int height = kScreenLines; height > 0; --height) {
        const int row_size = bytes / height;
        if (bytes % height == 0 && row_size >= 40 && row_size <= 16383) {
            return {4 * row_size, height};
        }
    }
    return {0, 0};
}

std::string with_thousands(int number) {
    std::string digits = std::to_string(number);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

// The README as one line, each run of blanks and line ends one blank.
std::string readme_text() {
    std::string text;
    for (char c : read_file(SUITE_README)) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!text.empty() && text.back() != ' ')) {
            text += blank ? ' ' : c;
        }
    }
    return text;
}

// The memory there is for a picture, as GFXSHOW says when it refuses a
// larger one, and the largest pictures it allows: one as high as the screen
// and as wide as the free memory allows, seen to the last bytes of its rows
// by moving the window to the right end with the joystick; one that takes
// the free memory to its last byte, or as near to it as a picture's shape
// allows; and the smallest one larger, refused. The README gives the same
// figure and the sizes that follow from it.
TEST(Gfxshow, LargestPictureFitsAndOneLargerIsRefused) {
    AtariMachine atari;
    atari.put_file("HUGE.GFX", gfx_header(320, 1000) + std::string(80000, '\0'));
    atari.start("GFXSHOW.XEX");
    wait_for_prompt(atari);
    atari.type("H:HUGE.GFX\n");
    std::vector<std::string> lines = wait_for_prompt(atari);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "  Too large for memory: H:HUGE.GFX");
    std::smatch numbers;
    ASSERT_TRUE(std::regex_match(lines.back(), numbers, std::regex("  80000 bytes, (\\d+) free")))
        << lines.back();
    const int free = std::stoi(numbers[1]);
    RecordProperty("free_bytes", free);
    std::cout << "GFXSHOW has " << free << " bytes for a picture\n";
    ASSERT_GE(free, 40 * kScreenLines) << "not even a picture as large as the screen fits";

    const std::string readme = readme_text();
    EXPECT_NE(readme.find("GFXSHOW has " + with_thousands(free) + " bytes"), std::string::npos);
    const int screen_high_row = free / kScreenLines;
    EXPECT_NE(
        readme.find("160 x " + std::to_string(free / 40) + ", 320 x " + std::to_string(free / 80) +
                    " or " + std::to_string(4 * screen_high_row) + " x 192 pixels"),
        std::string::npos);

    // pic2gfx allows the sizes that fit that figure, and no larger.
    for (int rows : {free / 40, free / 40 + 1}) {
        TempDir dir;
        write_file(dir / "in.bmp", patterned_bmp(8, 8));
        const ProcessResult made =
            run_process(program_path("pic2gfx"),
                        {"--size=160x" + std::to_string(rows), "in.bmp", "out.gfx"}, dir.path());
        EXPECT_EQ(made.exit_code, rows == free / 40 ? 0 : 1) << made.output;
    }

    const std::string screen_high = picquad_gfx(patterned_bmp(4 * screen_high_row, kScreenLines));
    Shape fitting{0, 0};
    for (int bytes = free; fitting.height == 0; --bytes) {
        fitting = wide_picture_taking(bytes);
    }
    Shape larger{0, 0};
    for (int bytes = free + 1; larger.height == 0; ++bytes) {
        larger = wide_picture_taking(bytes);
    }
    const std::string fitting_gfx = picquad_gfx(patterned_bmp(fitting.width, fitting.height));
    atari.put_file("SCREEN.GFX", screen_high);
    atari.put_file("FITTING.GFX", fitting_gfx);
    atari.put_file(
        "LARGER.GFX",
        gfx_header(larger.width, larger.height) +
            std::string(static_cast<std::size_t>(larger.width / 4 * larger.height), '\0'));

    atari.type("H:SCREEN.GFX\n");
    expect_shown(atari, screen_high, placement(screen_high), "at first");
    const Placement right_end = placement(screen_high, 0, screen_high_row - 40);
    atari.hold_key_until("KP_6", std::chrono::milliseconds(40 * (screen_high_row - 40)), [&] {
        return differences(atari.screenshot(), screen_high, right_end).empty();
    });
    expect_shown(atari, screen_high, right_end, "at the right end");
    atari.press_key("Escape");
    wait_for_prompt(atari);

    atari.type("H:FITTING.GFX\n");
    expect_shown(atari, fitting_gfx, placement(fitting_gfx),
                 std::to_string(fitting.width) + " x " + std::to_string(fitting.height));
    atari.press_key("Escape");
    wait_for_prompt(atari);

    atari.type("H:LARGER.GFX\n");
    lines = wait_for_prompt(atari);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "  Too large for memory: H:LARGER.GFX");
    EXPECT_EQ(lines.back(), "  " + std::to_string(larger.width / 4 * larger.height) + " bytes, " +
                                std::to_string(free) + " free");
}

}  // namespace
}  // namespace suite::test
