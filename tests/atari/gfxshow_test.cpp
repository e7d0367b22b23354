// GFXSHOW in atari800: pictures that the real picquad made, shown where the
// centring or the window puts them, every pixel of the screen compared; the
// window moved by the cursor keys; the files it refuses, each with its
// message and the prompt again.
#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "atari_machine.h"
#include "bmp_fixture.h"
#include "gfxshow_pictures.h"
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

// The largest picture there is memory for: as high as the screen and as
// wide as the free memory allows, the last bytes of its last row in the last
// bytes of free memory, seen by moving the window to the right end with the
// joystick. One more byte a row is too large.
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

    const int row_size = free / kScreenLines;
    const std::string largest = picquad_gfx(patterned_bmp(4 * row_size, kScreenLines));
    atari.put_file("LARGEST.GFX", largest);
    atari.put_file("LARGER.GFX",
                   gfx_header(4 * row_size + 1, kScreenLines) +
                       std::string(static_cast<std::size_t>((row_size + 1) * kScreenLines), '\0'));
    atari.type("H:LARGEST.GFX\n");
    expect_shown(atari, largest, placement(largest), "at first");
    atari.key_down("KP_6");
    std::this_thread::sleep_for(std::chrono::milliseconds(40 * (row_size - 40)));
    atari.key_up("KP_6");
    expect_shown(atari, largest, placement(largest, 0, row_size - 40), "at the right end");
    atari.press_key("Escape");
    wait_for_prompt(atari);

    atari.type("H:LARGER.GFX\n");
    lines = wait_for_prompt(atari);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "  Too large for memory: H:LARGER.GFX");
    EXPECT_EQ(lines.back(), "  " + std::to_string((row_size + 1) * kScreenLines) + " bytes, " +
                                std::to_string(free) + " free");
}

}  // namespace
}  // namespace suite::test
