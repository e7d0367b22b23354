// Disks `atrdisk create --boot` made, booted in atari800 with its built-in
// OS, no DOS and no program: the loader's menu of the disk's files comes up
// on the 400/800 (48 KB) and the XL (64 KB), a key shows a picture as
// GFXSHOW does (every pixel compared), ESC comes back to the menu, and a
// file that cannot be shown says why and comes back too.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "atari_machine.h"
#include "bmp_fixture.h"
#include "dos2_disk.h"
#include "gfxshow_pictures.h"
#include "process.h"
#include "temp_dir.h"

namespace atrdisk::test {
namespace {

using namespace std::chrono_literals;
using picture::test::patterned_bmp;
using picture::test::picquad_gfx;
using suite::test::AtariMachine;
using suite::test::expect_shown;
using suite::test::placement;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::write_file;

constexpr std::size_t kHeader = 16;
constexpr std::size_t kSectorSize = 128;
const char kMenuTitle[] = "ATARI PC suite: the disk's files";

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

std::string gfx_header(int width, int height) {
    std::string header = "GFX\x0F";
    for (int value : {width, height}) {
        header += static_cast<char>(value & 0xFF);
        header += static_cast<char>(value >> 8);
    }
    return header + std::string("\x00\x12\x14\x16\x00\x00\x00\x00\x00", 9);
}

// Waits until the menu shows, and gives its lines.
std::vector<std::string> wait_for_menu(AtariMachine& atari) {
    if (!atari.wait_for_text(kMenuTitle, 30s)) {
        ADD_FAILURE() << "the menu did not come; the screen:\n"
                      << join_lines(atari.text_screen()) << atari.log();
    }
    return atari.text_screen();
}

// Waits until a line of the screen holds `text`; a failure shows the screen.
void expect_text(AtariMachine& atari, const std::string& text) {
    EXPECT_TRUE(atari.wait_for_text(text, 20s)) << "no line " << text << "; the screen:\n"
                                                << join_lines(atari.text_screen());
}

TEST(AtrdiskBootLoader, ShowsTheMenuAndEachPictureAndComesBack) {
    TempDir dir;
    const std::string sunset = picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp"));
    const std::string wide = picquad_gfx(patterned_bmp(320, 200));
    write_file(dir / "sunset.gfx", sunset);
    write_file(dir / "wide.gfx", wide);
    // Larger than any ATARI's memory: refused before its rows are read.
    write_file(dir / "big.gfx", gfx_header(640, 400) + std::string(500, '\x1B'));
    write_file(dir / "broken.gfx", sunset);
    write_file(dir / "note.txt", "NOTE\x9b");
    const auto made = suite::test::run_process(program_path("atrdisk"),
                                               {"create", "--boot", "disk.atr", "sunset.gfx",
                                                "wide.gfx", "big.gfx", "broken.gfx", "note.txt"},
                                               dir.path());
    ASSERT_EQ(made.exit_code, 0) << made.output;

    // The good disk keeps passing the tests' own reader: the loader's
    // sectors are the boot record's, the files as DOS wrote them.
    std::string image = read_file(dir / "disk.atr");
    const DiskContents contents = read_disk(image);
    EXPECT_EQ(contents.faults, std::vector<std::string>{});
    ASSERT_EQ(contents.files.size(), 5u);

    // BROKEN.GFX's second sector carries another file's number.
    const unsigned second = contents.files[3].sectors[1];
    image[kHeader + (second - 1) * kSectorSize + 125] ^= 0x04;
    write_file(dir / "disk.atr", image);

    for (const auto model : {AtariMachine::Model::atari800, AtariMachine::Model::xl}) {
        SCOPED_TRACE(model == AtariMachine::Model::xl ? "XL, 64 KB" : "400/800, 48 KB");
        AtariMachine atari(AtariMachine::Options{.model = model, .disk = dir / "disk.atr"});
        atari.boot();
        const std::vector<std::string> menu = wait_for_menu(atari);
        ASSERT_GE(menu.size(), 8u);
        EXPECT_EQ(menu[2], "  A SUNSET   GFX  picture  31");
        EXPECT_EQ(menu[3],
                  "  B WIDE     GFX  picture  " + std::to_string(contents.files[1].sectors.size()));
        EXPECT_EQ(menu[4], "  C BIG      GFX  picture  5");
        EXPECT_EQ(menu[6], "  E NOTE     TXT  file     1");

        atari.type("a");
        expect_shown(atari, sunset, placement(sunset), "SUNSET.GFX from the menu");
        atari.press_key("Escape");
        wait_for_menu(atari);

        // The moving window over a picture wider and taller than the screen.
        atari.type("b");
        expect_shown(atari, wide, placement(wide), "WIDE.GFX from the menu");
        atari.press_keys({"Right", "Down"});
        expect_shown(atari, wide, placement(wide, 1, 1), "WIDE.GFX moved");
        atari.press_key("Escape");
        wait_for_menu(atari);

        atari.type("c");
        expect_text(atari, "Too large for memory: BIG.GFX");
        atari.type(" ");
        wait_for_menu(atari);

        atari.type("d");
        expect_text(atari, "Broken chain of sectors: BROKEN.GFX");
        atari.type(" ");
        wait_for_menu(atari);

        atari.type("e");
        expect_text(atari, "Not shown: NOTE.TXT");
        atari.type(" ");
        wait_for_menu(atari);
        EXPECT_EQ(atari.log().find("CIM"), std::string::npos) << atari.log();
    }
}

}  // namespace
}  // namespace atrdisk::test
