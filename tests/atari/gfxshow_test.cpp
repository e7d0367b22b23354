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
#include "process.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

using picture::test::BmpFile;

constexpr int kScreenColumns = 160;  // colour clocks of a mode E line
constexpr int kScreenLines = 192;
constexpr std::size_t kHeaderSize = 17;
const char kPrompt[] = "  GFX file?";

int le16(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes[offset]) | static_cast<std::uint8_t>(bytes[offset + 1])
                                                          << 8;
}

// An 8-bit BMP stored from the top whose four colours lie in an uneven
// pattern, so that a pixel out of place shows.
std::string patterned_bmp(int width, int height) {
    BmpFile bmp;
    bmp.width = width;
    bmp.height = -height;
    bmp.colours = {{1, {0, 0, 200}}, {2, {0, 200, 0}}, {3, {200, 0, 0}}};
    const int stride = (width + 3) / 4 * 4;
    bmp.pixels.assign(static_cast<std::size_t>(stride * height), '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bmp.pixels[static_cast<std::size_t>(y * stride + x)] =
                static_cast<char>(((x * 7 + y * 3) ^ (x * y + y / 3)) % 4);
        }
    }
    return bmp.bytes();
}

// Converts a BMP with the real picquad; the GFX file's bytes.
std::string picquad(const std::string& bmp) {
    TempDir dir;
    write_file(dir / "in.bmp", bmp);
    ProcessResult result = run_process(program_path("picquad"), {"in.bmp", "out.gfx"}, dir.path());
    if (result.exit_code != 0 || !file_exists(dir / "out.gfx")) {
        throw std::runtime_error("picquad failed: " + result.output);
    }
    return read_file(dir / "out.gfx");
}

// A GFX file's GFX value of pixel (x, y).
int gfx_value(const std::string& gfx, int x, int y) {
    const int row_size = (le16(gfx, 4) + 3) / 4;
    const std::uint8_t byte = static_cast<std::uint8_t>(
        gfx.at(kHeaderSize + static_cast<std::size_t>(y * row_size + x / 4)));
    return byte >> (6 - 2 * (x % 4)) & 3;
}

// Where the picture's top left pixel is on the screen (colour clock, line),
// outside it when the window has moved past it.
struct Placement {
    int left;
    int top;
};

// The centred place of a picture smaller than the screen, or the window's
// place (its top row and its left byte) on a larger one.
Placement placement(const std::string& gfx, int window_row = 0, int window_byte = 0) {
    const int width = le16(gfx, 4);
    const int height = le16(gfx, 6);
    return Placement{width < kScreenColumns ? (kScreenColumns - width) / 2 : -4 * window_byte,
                     height < kScreenLines ? (kScreenLines - height) / 2 : -window_row};
}

// Where the screenshot differs from the picture at `place`: every pixel of
// the screenshot, the border and the margins in the background colour (GFX
// value 0), each GFX pixel two pixels wide and one line tall. Empty when
// they are the same.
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
            const std::uint8_t expected = colour[in_picture ? gfx_value(gfx, column, row) : 0];
            if (screen.colour(x, y) != expected && ++count <= 4) {
                found += " (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                         std::to_string(screen.colour(x, y)) + " for " + std::to_string(expected) +
                         ";";
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ:" + found;
}

// Takes screenshots until one shows the picture at `place` (the program may
// still be loading or drawing); a failure names what differed.
void expect_shown(AtariMachine& atari, const std::string& gfx, Placement place,
                  const std::string& what) {
    std::string last;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    do {
        last = differences(atari.screenshot(), gfx, place);
        if (last.empty()) {
            return;
        }
    } while (std::chrono::steady_clock::now() < end);
    ADD_FAILURE() << what << ": " << last;
}

// The editor's lines up to the last that is not empty.
std::vector<std::string> used_lines(AtariMachine& atari) {
    std::vector<std::string> lines = atari.text_screen();
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// Waits until the prompt is the editor's last line; the lines before it, up
// to the last that is not empty.
std::vector<std::string> wait_for_prompt(AtariMachine& atari) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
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

std::vector<std::string> repeated(const std::string& key, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), key);
}

struct Move {
    std::vector<std::string> keys;
    int window_row;  // where the window is afterwards
    int window_byte;
};

struct PictureCase {
    const char* name;  // on H:
    std::string gfx;
    std::vector<Move> moves;
};

TEST(Gfxshow, ShowsPicturesCentredOrThroughAMovingWindow) {
    // A picture that picquad cannot make: its own colour registers.
    const std::string own_colours("GFX\x0F\x04\x00\x02\x00\x26\x44\x88\xCA\0\0\0\0\0\x1B\xE4", 19);
    const std::vector<PictureCase> cases = {
        {"SUNSET.GFX", picquad(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp")), {}},
        {"BADGE.GFX", picquad(read_file(SUITE_EXAMPLES_DIR "/picture/badge.bmp")), {}},
        {"FULL.GFX", picquad(patterned_bmp(160, 192)), {{{"Down", "Right"}, 0, 0}}},
        {"DOT.GFX", picquad(patterned_bmp(4, 1)), {}},
        {"SMALL.GFX", picquad(patterned_bmp(6, 5)), {}},
        {"OWN.GFX", own_colours, {}},
        {"TALL.GFX",
         picquad(patterned_bmp(8, 200)),
         {{repeated("Down", 3), 3, 0}, {repeated("Down", 7), 8, 0}, {{"Up", "Left"}, 7, 0}}},
        {"WIDE.GFX",
         picquad(patterned_bmp(320, 200)),
         {{{"Right", "Right", "Right", "Down", "Down"}, 2, 3}, {{"Left", "Up", "Up", "Up"}, 0, 2}}},
        {"ODD.GFX", picquad(patterned_bmp(163, 5)), {{{"Right", "Right"}, 0, 1}}},
    };
    AtariMachine atari;
    for (const PictureCase& c : cases) {
        atari.put_file(c.name, c.gfx);
    }
    atari.start("GFXSHOW.XEX");
    wait_for_prompt(atari);
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        atari.type(std::string("H:") + c.name + "\n");
        expect_shown(atari, c.gfx, placement(c.gfx), "at first");
        for (const Move& move : c.moves) {
            atari.press_keys(move.keys);
            expect_shown(atari, c.gfx, placement(c.gfx, move.window_row, move.window_byte),
                         "after " + std::to_string(move.keys.size()) + " keys");
        }
        atari.press_key("Escape");
        std::vector<std::string> before = wait_for_prompt(atari);
        EXPECT_EQ(before.back(), std::string("  GFX file? H:") + c.name);
    }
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
    const std::string wide = picquad(patterned_bmp(320, 10));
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
    const std::string largest = picquad(patterned_bmp(4 * row_size, kScreenLines));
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
