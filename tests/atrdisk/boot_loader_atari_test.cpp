// Disks `atrdisk create --boot` made, booted in atari800 with its built-in
// OS, no DOS and no program: the loader's menu of the disk's files comes up
// on the 400/800 (48 KB) and the XL (64 KB), a key shows a picture as
// GFXSHOW does (every pixel compared; a line-colour picture in the colours of
// gfx2bmp's preview on every line), ESC comes back to the menu, and a file
// that cannot be shown says why and comes back too.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "atari_machine.h"
#include "bmp_fixture.h"
#include "dos2_disk.h"
#include "gfxshow_pictures.h"
#include "process.h"
#include "smpplay_playback.h"
#include "temp_dir.h"

namespace atrdisk::test {
namespace {

using namespace std::chrono_literals;
using picture::test::patterned_bmp;
using picture::test::picquad_gfx;
using suite::test::AtariMachine;
using suite::test::converted;
using suite::test::expect_line_picture_shown;
using suite::test::expect_playback;
using suite::test::expect_shown;
using suite::test::line_picture_of;
using suite::test::LinePicture;
using suite::test::placement;
using suite::test::Playback;
using suite::test::playbacks;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::Samples;
using suite::test::TempDir;
using suite::test::wav_of;
using suite::test::write_file;

constexpr std::size_t kHeader = 16;
constexpr std::size_t kSectorSize = 128;
const char kMenuTitle[] = "ATARI PC suite: the disk's files";
constexpr std::uint16_t kSavmsc = 0x58;  // the OS's pointer to the editor's screen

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

// Types the key of a file, first blanking the menu's title on the screen,
// so that the title shows again only once the loader has drawn the menu
// anew: after the file.
void choose(AtariMachine& atari, const std::string& key) {
    const std::string pointer = atari.memory(kSavmsc, 2);
    const auto screen = static_cast<std::uint16_t>(static_cast<std::uint8_t>(pointer[0]) |
                                                   static_cast<std::uint8_t>(pointer[1]) << 8);
    atari.poke(static_cast<std::uint16_t>(screen + 2), std::string(1, '\0'));
    atari.type(key);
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
    // A photograph in line colours, as large as the screen.
    const LinePicture photo = line_picture_of(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp"));
    write_file(dir / "sunset.gfx", sunset);
    write_file(dir / "wide.gfx", wide);
    write_file(dir / "photo.gfl", photo.file);
    // Larger than any ATARI's memory: refused before its rows are read.
    write_file(dir / "big.gfx", gfx_header(640, 400) + std::string(500, '\x1B'));
    write_file(dir / "broken.gfx", sunset);
    write_file(dir / "note.txt", "NOTE\x9b");
    const auto made =
        suite::test::run_process(program_path("atrdisk"),
                                 {"create", "--boot", "disk.atr", "sunset.gfx", "wide.gfx",
                                  "photo.gfl", "big.gfx", "broken.gfx", "note.txt"},
                                 dir.path());
    ASSERT_EQ(made.exit_code, 0) << made.output;

    // The good disk keeps passing the tests' own reader: the loader's
    // sectors are the boot record's, the files as DOS wrote them.
    std::string image = read_file(dir / "disk.atr");
    const DiskContents contents = read_disk(image);
    EXPECT_EQ(contents.faults, std::vector<std::string>{});
    ASSERT_EQ(contents.files.size(), 6u);

    // BROKEN.GFX's second sector carries another file's number.
    const unsigned second = contents.files[4].sectors[1];
    image[kHeader + (second - 1) * kSectorSize + 125] ^= 0x04;
    write_file(dir / "disk.atr", image);

    for (const auto model : {AtariMachine::Model::atari800, AtariMachine::Model::xl}) {
        SCOPED_TRACE(model == AtariMachine::Model::xl ? "XL, 64 KB" : "400/800, 48 KB");
        AtariMachine atari(AtariMachine::Options{.model = model, .disk = dir / "disk.atr"});
        atari.boot();
        const std::vector<std::string> menu = wait_for_menu(atari);
        ASSERT_GE(menu.size(), 9u);
        EXPECT_EQ(menu[2], "  A SUNSET   GFX  picture  31");
        EXPECT_EQ(menu[3],
                  "  B WIDE     GFX  picture  " + std::to_string(contents.files[1].sectors.size()));
        EXPECT_EQ(menu[4],
                  "  C PHOTO    GFL  picture  " + std::to_string(contents.files[2].sectors.size()));
        EXPECT_EQ(menu[5], "  D BIG      GFX  picture  5");
        EXPECT_EQ(menu[7], "  F NOTE     TXT  file     1");

        choose(atari, "a");
        expect_shown(atari, sunset, placement(sunset), "SUNSET.GFX from the menu");
        atari.press_key("Escape");
        wait_for_menu(atari);

        // The moving window over a picture wider and taller than the screen.
        choose(atari, "b");
        expect_shown(atari, wide, placement(wide), "WIDE.GFX from the menu");
        atari.press_keys({"Right", "Down"});
        expect_shown(atari, wide, placement(wide, 1, 1), "WIDE.GFX moved");
        atari.press_key("Escape");
        wait_for_menu(atari);

        choose(atari, "c");
        expect_line_picture_shown(atari, photo, 0, "PHOTO.GFL from the menu");
        atari.press_key("Escape");
        wait_for_menu(atari);

        choose(atari, "d");
        expect_text(atari, "Too large for memory: BIG.GFX");
        // The room for a picture, the same on both: the 400/800's 48 KB
        // and the XL's 64 KB, of which the OS leaves both up to MEMTOP.
        expect_text(atari, "64000 bytes, 37658 free");
        choose(atari, " ");
        wait_for_menu(atari);

        choose(atari, "e");
        expect_text(atari, "Broken chain of sectors: BROKEN.GFX");
        choose(atari, " ");
        wait_for_menu(atari);

        choose(atari, "f");
        expect_text(atari, "Not shown: NOTE.TXT");
        choose(atari, " ");
        wait_for_menu(atari);
        EXPECT_EQ(atari.log().find("CIM"), std::string::npos) << atari.log();
    }
}

Samples top_nibbles(const std::string& data) {
    Samples samples;
    for (char byte : data) {
        samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(byte) >> 4));
    }
    if (samples.size() % 2 != 0) {
        samples.push_back(0);
    }
    return samples;
}

// Sounds from the menu, as SMPPLAY plays them: the POKEY record holds each
// in turn, in order and at its rate, on PAL and on NTSC; a file that is no
// sample file says so.
TEST(AtrdiskBootLoader, PlaysEachSoundAndComesBack) {
    TempDir dir;
    const std::string chirp = read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav");
    const Samples chirp_samples = top_nibbles(chirp.substr(44));
    const std::string low = wav_of(2480, std::string("\x10\x32\x54\x76\x98\xBA\xDC\xFE", 8));
    write_file(dir / "chirp.smp", converted("sndpack", chirp));
    write_file(dir / "low.dig", converted("sndnybl", low));
    write_file(dir / "fake.smp", "not a sample file, but long enough");
    const auto made = suite::test::run_process(
        program_path("atrdisk"),
        {"create", "--boot", "disk.atr", "chirp.smp", "low.dig", "fake.smp"}, dir.path());
    ASSERT_EQ(made.exit_code, 0) << made.output;

    struct Machine {
        AtariMachine::Model model;
        AtariMachine::TvSystem tv;
        double lines_per_second;
    } machines[] = {
        {AtariMachine::Model::xl, AtariMachine::TvSystem::pal, suite::test::kPalLines},
        {AtariMachine::Model::atari800, AtariMachine::TvSystem::ntsc, suite::test::kNtscLines},
    };
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.model == AtariMachine::Model::xl ? "XL, PAL" : "400/800, NTSC");
        AtariMachine atari(AtariMachine::Options{.tv = machine.tv,
                                                 .model = machine.model,
                                                 .record_pokey = true,
                                                 .disk = dir / "disk.atr"});
        atari.boot();
        const std::vector<std::string> menu = wait_for_menu(atari);
        ASSERT_GE(menu.size(), 5u);
        EXPECT_EQ(menu[2], "  A CHIRP    SMP  sound    9");
        choose(atari, "a");
        wait_for_menu(atari);
        choose(atari, "b");
        wait_for_menu(atari);
        choose(atari, "c");
        expect_text(atari, "Not a sample file: FAKE.SMP");
        choose(atari, " ");
        wait_for_menu(atari);
        atari.stop();
        const std::vector<Playback> played = playbacks(atari.pokey_record());
        ASSERT_EQ(played.size(), 2u);
        expect_playback(played[0], chirp_samples, 64, machine.lines_per_second, "CHIRP.SMP");
        expect_playback(played[1], top_nibbles(low.substr(44)), 20, machine.lines_per_second,
                        "LOW.DIG");
    }
}

// A program cc65 builds here from `source`, linked by `config` (an ld65
// configuration's text, or the name of one of cc65's own).
std::string cc65_program(const std::string& source, const std::string& config,
                         const std::vector<std::string>& link_options = {}) {
    TempDir dir;
    write_file(dir / "program.s", source);
    std::string config_path = config;
    if (config.find('\n') != std::string::npos) {
        config_path = dir / "program.cfg";
        write_file(config_path, config);
    }
    const auto assembled = suite::test::run_process(
        SUITE_CA65, {"-t", "atari", "program.s", "-o", "program.o"}, dir.path());
    EXPECT_EQ(assembled.exit_code, 0) << assembled.output;
    std::vector<std::string> words = {"-C", config_path};
    words.insert(words.end(), link_options.begin(), link_options.end());
    words.insert(words.end(), {"-o", "PROGRAM.XEX", "program.o"});
    const auto linked = suite::test::run_process(SUITE_LD65, words, dir.path());
    EXPECT_EQ(linked.exit_code, 0) << linked.output;
    return read_file(dir / "PROGRAM.XEX");
}

// Programs from the menu, loaded as DOS loads them: an INITAD segment runs
// once it is in, RUNAD once the file is, and the program's RTS comes back
// to the menu; a segment over the loader, and a file that is no
// binary-load file, are refused with a line. A text shows 22 rows a
// screen, SPACE the next. The disk is DOS 2.5's, of enhanced density.
TEST(AtrdiskBootLoader, RunsProgramsAsDosDoesAndShowsTexts) {
    // The init writes $A5 to $0601, the program $5A to $0600.
    const std::string good = cc65_program(
        "        .export start, init\n"
        "        .segment \"INIT\"\n"
        "init:   lda #$A5\n"
        "        sta $0601\n"
        "        rts\n"
        "        .code\n"
        "start:  lda #$5A\n"
        "        sta $0600\n"
        "        rts\n",
        "MEMORY {\n"
        "    INIT: file = %O, start = $3100, size = $0100;\n"
        "    MAIN: file = %O, start = $3000, size = $0100;\n"
        "}\n"
        "FILES { %O: format = atari; }\n"
        "FORMATS { atari: runad = start, initad = INIT: init; }\n"
        "SEGMENTS {\n"
        "    INIT: load = INIT, type = ro;\n"
        "    CODE: load = MAIN, type = ro;\n"
        "}\n");
    const std::string low =
        cc65_program("        .export start\nstart:  lda #1\n        sta $0600\n        rts\n",
                     "atari-asm-xex.cfg", {"-S", "0x0800"});
    TempDir dir;
    write_file(dir / "good.xex", good);
    write_file(dir / "low.xex", low);
    write_file(dir / "text.com", "10 PRINT \"HELLO\"\x9b");
    std::string text;
    for (int line = 0; line < 30; ++line) {
        text += "LINE " + std::to_string(line) + "\x9b";
    }
    write_file(dir / "lines.a8t", text);
    std::vector<std::string> words = {"create",   "--boot",  "--enhanced", "disk.atr",
                                      "good.xex", "low.xex", "text.com",   "lines.a8t"};
    // 22 files in all: two pages of the menu.
    for (int number = 5; number <= 22; ++number) {
        const std::string name = "file" + std::to_string(number) + ".dat";
        write_file(dir / name, "data");
        words.push_back(name);
    }
    const auto made = suite::test::run_process(program_path("atrdisk"), words, dir.path());
    ASSERT_EQ(made.exit_code, 0) << made.output;

    AtariMachine atari(AtariMachine::Options{.disk = dir / "disk.atr"});
    atari.boot();
    const std::vector<std::string> menu = wait_for_menu(atari);
    ASSERT_GE(menu.size(), 5u);
    EXPECT_EQ(menu[2], "  A GOOD     XEX  program  1");
    EXPECT_EQ(menu[5], "  D LINES    A8T  text     2");
    atari.poke(0x0600, std::string(2, '\0'));
    choose(atari, "a");
    wait_for_menu(atari);
    EXPECT_EQ(atari.memory(0x0600, 2), "\x5A\xA5");

    choose(atari, "b");
    expect_text(atari, "Loads over the loader: $0800-$0805");
    expect_text(atari, "(the loader: $0700-$");
    choose(atari, " ");
    wait_for_menu(atari);
    EXPECT_EQ(atari.memory(0x0600, 1), "\x5A") << "LOW.XEX ran";

    choose(atari, "c");
    expect_text(atari, "Not a binary-load file: TEXT.COM");
    choose(atari, " ");
    wait_for_menu(atari);

    choose(atari, "d");
    expect_text(atari, "SPACE: more; ESC: the menu");
    std::vector<std::string> screen = atari.text_screen();
    EXPECT_EQ(screen[0], "  LINE 0");
    EXPECT_EQ(screen[21], "  LINE 21");
    choose(atari, " ");
    expect_text(atari, "End of LINES.A8T");
    screen = atari.text_screen();
    EXPECT_EQ(screen[0], "  LINE 22");
    EXPECT_EQ(screen[7], "  LINE 29");
    choose(atari, " ");
    wait_for_menu(atari);

    // SPACE: the next page, keys from A again; the page after the last is
    // the first.
    EXPECT_EQ(atari.text_screen()[23], "  A key shows its file; SPACE: more");
    choose(atari, " ");
    wait_for_menu(atari);
    std::vector<std::string> second = atari.text_screen();
    EXPECT_EQ(second[2], "  A FILE21   DAT  file     1");
    EXPECT_EQ(second[3], "  B FILE22   DAT  file     1");
    choose(atari, " ");
    wait_for_menu(atari);
    EXPECT_EQ(atari.text_screen()[2], "  A GOOD     XEX  program  1");
}

}  // namespace
}  // namespace atrdisk::test
