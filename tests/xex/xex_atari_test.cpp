// The self-running files in atari800, run as they load (-run, the built-in
// OS, no DOS): a gfx2xex picture shows as its gfx2bmp preview does, pixel
// for pixel, centred or through the window that the cursor keys and the
// joystick move; an smp2xex or dig2xex sound plays the samples of its
// smp2wav or dig2wav preview at its rate. Without a DOS the picture stays on
// ESC and a key plays the sound again; with one (a stand-in whose entry the
// test puts in DOSVEC) both go to it. On an ATARI with less memory, which
// the makers do not reckon with, the picture is refused and the sound cut.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "atari_machine.h"
#include "bmp_fixture.h"
#include "gfxshow_pictures.h"
#include "noise.h"
#include "preview_fixture.h"
#include "process.h"
#include "smpplay_playback.h"
#include "temp_dir.h"
#include "xex_files.h"

namespace suite::test {
namespace {

using picture::test::patterned_bmp;
using picture::test::picquad_gfx;
using preview::test::BmpPicture;
using preview::test::decode_preview_bmp;
using preview::test::decode_preview_wav;

constexpr char kPlaysAgain[] = "  Any key plays it again";

// DOS's entry, and a stand-in for DOS in a free page that turns the border
// to $36: LDA #$36, STA COLOR4, JMP *.
constexpr std::uint16_t kDosvec = 0x0A;
constexpr std::uint16_t kStandInDos = 0x0600;
const std::string kStandIn("\xA9\x36\x8D\xC8\x02\x4C\x05\x06", 8);
const std::string kStandInAddress("\x00\x06", 2);

// What `program` makes of `input`; the run must succeed.
std::string made_by(const char* program, const std::string& input) {
    TempDir dir;
    write_file(dir / "in", input);
    ProcessResult result = run_process(program_path(program), {"in", "out"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << program << ": " << result.output;
    return read_file(dir / "out");
}

// A self-running file for the ATARI to load, in a folder of its own.
class FileToRun {
public:
    explicit FileToRun(const std::string& xex) { write_file(path(), xex); }
    std::string path() const { return dir_ / "RUN.XEX"; }

private:
    TempDir dir_;
};

// The same file with a few bytes of code run as it loads (INITAD) before
// everything else: here, code that makes MEMTOP 8 KB lower, as BASIC does.
std::string with_less_memory(const std::string& xex) {
    // LDA #$1F, STA MEMTOP, LDA #$9C, STA MEMTOP+1, RTS
    const std::string lower("\xA9\x1F\x8D\xE5\x02\xA9\x9C\x8D\xE6\x02\x60", 11);
    std::vector<xex::test::Segment> segments = {
        {kStandInDos, lower}, {xex::test::kInitad, xex::test::address_bytes(kStandInDos)}};
    for (const xex::test::Segment& segment : xex::test::read_segments(xex)) {
        segments.push_back(segment);
    }
    return xex::test::binary_load_file(segments);
}

// Where the screenshot differs from the preview at `place`: every pixel of
// the screen, those outside the picture (the border, the margins) in the
// background colour.
std::string differences(const AtariScreen& screen, const BmpPicture& preview, Placement place,
                        std::uint8_t background) {
    std::string found;
    int count = 0;
    for (int y = 0; y < AtariScreen::kHeight; ++y) {
        for (int x = 0; x < AtariScreen::kWidth; ++x) {
            const int column = x - AtariScreen::kPlayfieldLeft - 2 * place.left;
            const int row = y - AtariScreen::kPlayfieldTop - place.top;
            const bool on_playfield = x >= AtariScreen::kPlayfieldLeft &&
                                      x < AtariScreen::kPlayfieldLeft + 2 * kScreenColumns &&
                                      y >= AtariScreen::kPlayfieldTop &&
                                      y < AtariScreen::kPlayfieldTop + kScreenLines;
            const bool in_picture = on_playfield && column >= 0 && column < preview.width &&
                                    row >= 0 && row < preview.height;
            const std::uint8_t expected = in_picture ? preview.index_at(column, row) : background;
            if (screen.colour(x, y) != expected && ++count <= 4) {
                found += " (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                         std::to_string(screen.colour(x, y)) + " for " + std::to_string(expected) +
                         ";";
            }
        }
    }
    return count == 0 ? "" : std::to_string(count) + " pixels differ:" + found;
}

// Screenshots until one shows the preview at `place`; a failure names what
// differed.
bool expect_preview_shown(AtariMachine& atari, const BmpPicture& preview, Placement place,
                          std::uint8_t background, const std::string& what) {
    std::string last;
    auto end = std::chrono::steady_clock::now() + kPatience;
    do {
        last = differences(atari.screenshot(), preview, place, background);
        if (last.empty()) {
            return true;
        }
    } while (std::chrono::steady_clock::now() < end);
    ADD_FAILURE() << what << ": " << last;
    return false;
}

// A GFX file of `width` x `height` of noise, no row like another (the fill
// pixels of a row's last byte 0, as picquad writes them).
std::string noisy_gfx(int width, int height, std::uint32_t seed) {
    const int row_size = (width + 3) / 4;
    std::string rows = noise(static_cast<std::size_t>(row_size * height), seed);
    const int fill = 4 * row_size - width;
    for (int row = 1; row <= height; ++row) {
        char& last = rows[static_cast<std::size_t>(row * row_size - 1)];
        last = static_cast<char>(static_cast<std::uint8_t>(last) >> (2 * fill) << (2 * fill));
    }
    return picture::test::gfx_file(static_cast<std::uint16_t>(width),
                                   static_cast<std::uint16_t>(height), rows);
}

struct Move {
    std::vector<std::string> keys;  // pressed one after the other
    std::string held;               // or a joystick direction held: the
                                    // emulator's keypad, 8 4 6 and 5 for down
    int window_row;                 // where the window is afterwards
    int window_byte;
};

struct PictureCase {
    const char* name;
    std::string gfx;
    std::vector<Move> moves;
};

// A picture narrower than the screen as high as the memory allows (its rows
// move into their lines from the last to the first), seen to its last line
// by the joystick held down.
PictureCase tallest_picture() {
    const xex::test::Runner viewer = xex::test::runner("GFXRUN");
    const int lines = (viewer.label("picture_top_64k") - viewer.label("program_end")) / 40;
    return {"Tallest", noisy_gfx(158, lines, 8), {{{}, "KP_5", lines - kScreenLines, 0}}};
}

// A case by its name, in the test's name and its messages.
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

class SelfRunningPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(SelfRunningPicture, ShowsAsItsPreviewCentredOrThroughTheWindow) {
    const PictureCase& c = GetParam();
    const BmpPicture preview = decode_preview_bmp(made_by("gfx2bmp", c.gfx));
    const std::uint8_t background = static_cast<std::uint8_t>(c.gfx[8]) & 0xFE;
    FileToRun file(made_by("gfx2xex", c.gfx));
    // A joystick held for a moment takes the window to the picture's end
    // where the emulator runs as fast as it can; keys pressed one by one
    // need the ATARI's own speed, or the OS repeats them.
    const bool held = !c.moves.empty() && !c.moves.front().held.empty();
    AtariMachine atari(AtariMachine::Options{.turbo = held});
    atari.start(file.path());
    expect_preview_shown(atari, preview, placement(c.gfx), background, "at first");
    for (const Move& move : c.moves) {
        const Placement moved = placement(c.gfx, move.window_row, move.window_byte);
        if (move.held.empty()) {
            atari.press_keys(move.keys);
        } else {
            atari.hold_key_until(move.held, std::chrono::seconds(3), [&] {
                return differences(atari.screenshot(), preview, moved, background).empty();
            });
        }
        expect_preview_shown(atari, preview, moved, background,
                             "moved to row " + std::to_string(move.window_row));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SelfRunningPicture,
    ::testing::Values(
        PictureCase{"Sunset", picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp")), {}},
        PictureCase{"SmallAndOdd", picquad_gfx(patterned_bmp(5, 7)), {}},
        PictureCase{"Wide",
                    noisy_gfx(320, 200, 9),
                    {{{"Right", "Right", "Right", "Down", "Down"}, "", 2, 3},
                     {{"Left", "Up", "Up", "Up"}, "", 0, 2}}},
        tallest_picture()),
    [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

// ESC leaves the picture where there is a DOS to go to, and only there.
TEST(SelfRunningPicture, StaysOnEscWithoutDosAndGoesToDosWhereThereIsOne) {
    const std::string gfx = picquad_gfx(patterned_bmp(320, 200));
    const BmpPicture preview = decode_preview_bmp(made_by("gfx2bmp", gfx));
    FileToRun file(made_by("gfx2xex", gfx));
    AtariMachine atari;
    atari.start(file.path());
    expect_preview_shown(atari, preview, placement(gfx), 0, "at first");
    // Still shown after ESC, and the window still moves.
    atari.press_keys({"Escape", "Right"});
    expect_preview_shown(atari, preview, placement(gfx, 0, 1), 0, "after ESC");

    atari.poke(kStandInDos, kStandIn);
    atari.poke(kDosvec, kStandInAddress);
    atari.press_key("Escape");
    atari.wait_for_screen([](const AtariScreen& screen) { return screen.colour(0, 0) == 0x36; });
}

// The lines the player has shown, up to the last that is not empty.
std::vector<std::string> used_lines(AtariMachine& atari) {
    std::vector<std::string> lines = atari.text_screen();
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

// Waits until the player has asked for a key `times` times; the lines it
// showed.
std::vector<std::string> wait_for_asking(AtariMachine& atari, int times) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (true) {
        std::vector<std::string> lines = used_lines(atari);
        if (std::count(lines.begin(), lines.end(), kPlaysAgain) >= times) {
            return lines;
        }
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "no \"" << kPlaysAgain << "\" " << times << " times";
            return lines;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

// The samples and the rate byte of the preview of a sample file.
struct Previewed {
    Samples samples;
    int rate_byte;
};
Previewed previewed(const char* preview, const std::string& file) {
    const preview::test::WavRecording recording = decode_preview_wav(made_by(preview, file));
    Previewed result{{}, static_cast<int>(recording.rate / kRateUnit)};
    for (char level : recording.levels) {
        result.samples.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(level) / 17));
    }
    return result;
}

struct SoundCase {
    const char* name;
    const char* maker;
    const char* preview;
    std::string file;
};

const std::string kDigHeader = "DIG" + std::string(16, 'n') + std::string("\x10\x27", 2);
const std::string kSmpHeader = "DIG" + std::string(13, 'n') + std::string("\x10\x27", 2);

// The longest DIG sound, at the highest rate (255 x 124 Hz).
SoundCase longest_sound() {
    const xex::test::Runner player = xex::test::runner("SMPRUN");
    const int room = player.label("samples_top_64k") - player.label("sample_memory");
    return {"Longest", "dig2xex", "dig2wav",
            kDigHeader + '\xFF' + noise(static_cast<std::size_t>(room) - kDigHeader.size() - 1, 5)};
}

void PrintTo(const SoundCase& c, std::ostream* out) { *out << c.name; }

class SelfRunningSound : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SelfRunningSound, PlaysThePreviewsSamplesAtItsRateAndAsksForAKey) {
    const SoundCase& c = GetParam();
    const Previewed meant = previewed(c.preview, c.file);
    FileToRun file(made_by(c.maker, c.file));
    AtariMachine atari(
        AtariMachine::Options{.tv = AtariMachine::TvSystem::pal, .record_pokey = true});
    atari.start(file.path());
    std::vector<std::string> said = playing(meant.samples, meant.rate_byte);
    said.push_back(kPlaysAgain);
    EXPECT_EQ(wait_for_asking(atari, 1), said);
    atari.stop();
    const std::vector<Playback> found = playbacks(atari.pokey_record());
    ASSERT_EQ(found.size(), 1u);
    expect_playback(found[0], meant.samples, meant.rate_byte, kPalLines, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, SelfRunningSound,
    ::testing::Values(
        SoundCase{"ChirpSmp", "smp2xex", "smp2wav",
                  converted("sndpack", read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav"))},
        SoundCase{"ChirpDig", "dig2xex", "dig2wav",
                  converted("sndnybl", read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav"))},
        // Every byte value, the zeros of DIG among them.
        SoundCase{"ValuesDig", "dig2xex", "dig2wav",
                  converted("sndnybl",
                            wav_of(2480, noise(300) + std::string("\x05\x0F\x00\x00\x0C", 5)))},
        // An SMP that ends before its last bytes.
        SoundCase{"EndedSmp", "smp2xex", "smp2wav",
                  kSmpHeader + std::string("\x14\x12\x34\x00\x56", 5)},
        longest_sound()),
    [](const ::testing::TestParamInfo<SoundCase>& info) { return info.param.name; });

// A key stops the sound; with no DOS a key plays it again, whole; with one
// the end of the sound goes to it.
TEST(SelfRunningSound, AKeyStopsItAnotherPlaysItAgainAndItsEndGoesToDos) {
    // 5 s at 7936 Hz.
    const std::string dig = kDigHeader + '\x40' + noise(20000, 6);
    const Previewed meant = previewed("dig2wav", dig);
    FileToRun file(made_by("dig2xex", dig));
    AtariMachine atari(
        AtariMachine::Options{.tv = AtariMachine::TvSystem::pal, .record_pokey = true});
    atari.start(file.path());
    ASSERT_TRUE(atari.wait_for_text("Playing"));
    atari.press_key("space");
    std::vector<std::string> lines = wait_for_asking(atari, 1);
    ASSERT_GE(lines.size(), 2u);
    unsigned long begun = 0;
    ASSERT_EQ(std::sscanf(lines[lines.size() - 2].c_str(), "  Stopped after %lu samples", &begun),
              1)
        << lines[lines.size() - 2];
    EXPECT_LT(begun, meant.samples.size());

    atari.press_key("space");
    wait_for_asking(atari, 2);
    atari.poke(kStandInDos, kStandIn);
    atari.poke(kDosvec, kStandInAddress);
    atari.press_key("space");
    atari.wait_for_screen([](const AtariScreen& screen) { return screen.colour(0, 0) == 0x36; },
                          std::chrono::seconds(30));
    atari.stop();

    const std::vector<Playback> found = playbacks(atari.pokey_record());
    ASSERT_EQ(found.size(), 3u);
    Samples stopped = meant.samples;
    stopped.resize(begun);
    expect_playback(found[0], stopped, meant.rate_byte, kPalLines, "stopped", true);
    expect_playback(found[1], meant.samples, meant.rate_byte, kPalLines, "again");
    expect_playback(found[2], meant.samples, meant.rate_byte, kPalLines, "before DOS");
}

// With 8 KB less memory than a 64 KB ATARI has with BASIC off (as BASIC
// leaves it), the largest picture does not fit, and says so; the longest
// sound plays its first part, as SMPPLAY plays a file too long.
TEST(SelfRunningFiles, OnAnAtariWithLessMemoryThePictureIsRefusedAndTheSoundCut) {
    constexpr int kLess = 8192;
    const PictureCase tallest = tallest_picture();
    const xex::test::Runner viewer = xex::test::runner("GFXRUN");
    const int picture_room = viewer.label("picture_top_64k") - viewer.label("program_end");
    {
        FileToRun file(with_less_memory(made_by("gfx2xex", tallest.gfx)));
        AtariMachine atari;
        atari.start(file.path());
        ASSERT_TRUE(atari.wait_for_text("Too large for memory:"));
        const std::vector<std::string> lines = used_lines(atari);
        EXPECT_EQ(lines.back(), "  " + std::to_string(40 * le16(tallest.gfx, 6)) + " bytes, " +
                                    std::to_string(picture_room - kLess) + " free");
    }

    const SoundCase longest = longest_sound();
    const Previewed meant = previewed(longest.preview, longest.file);
    FileToRun file(with_less_memory(made_by(longest.maker, longest.file)));
    AtariMachine atari(
        AtariMachine::Options{.tv = AtariMachine::TvSystem::pal, .record_pokey = true});
    atari.start(file.path());
    const std::vector<std::string> lines = wait_for_asking(atari, 1);
    Samples first = meant.samples;
    first.resize(first.size() - 2 * kLess);
    std::vector<std::string> said = playing(first, meant.rate_byte);
    said[0].replace(0, std::string("  Playing").size(), "  Playing the first");
    said.insert(said.begin(), "  Longer than free memory: cut");
    said.push_back(kPlaysAgain);
    EXPECT_EQ(lines, said);
    atari.stop();
    const std::vector<Playback> found = playbacks(atari.pokey_record());
    ASSERT_EQ(found.size(), 1u);
    expect_playback(found[0], first, meant.rate_byte, kPalLines, "the first part");
}

}  // namespace
}  // namespace suite::test
