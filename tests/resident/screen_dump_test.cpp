// SCRSNAP's pictures from a simulated VGA: the exact BMP, the choice of the
// file name, failures, and the interrupted program's DAC selection.
#include "screen_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "files_sim.h"
#include "vga_sim.h"

namespace resident {
namespace {

using test::DacEntry;
using test::PortAccess;
using test::SimulatedFiles;
using test::SimulatedVga;

// The header every picture starts with, byte for byte.
const std::uint8_t kHeader[54] = {
    0x42, 0x4D,              // "BM"
    0x36, 0xFE, 0x00, 0x00,  // file size 65078
    0x00, 0x00, 0x00, 0x00,  // reserved
    0x36, 0x04, 0x00, 0x00,  // pixels at 1078
    0x28, 0x00, 0x00, 0x00,  // info header of 40 bytes
    0x40, 0x01, 0x00, 0x00,  // width 320
    0xC8, 0x00, 0x00, 0x00,  // height 200, bottom row first
    0x01, 0x00,              // one plane
    0x08, 0x00,              // 8 bits per pixel
    0x00, 0x00, 0x00, 0x00,  // no compression
    0x00, 0xFA, 0x00, 0x00,  // 64000 bytes of pixels
    0x00, 0x00, 0x00, 0x00,  // horizontal resolution
    0x00, 0x00, 0x00, 0x00,  // vertical resolution
    0x00, 0x00, 0x00, 0x00,  // colours used
    0x00, 0x00, 0x00, 0x00,  // important colours
};

constexpr std::size_t kTableStart = 54;
// The 54 bytes of header plus 256 colours of 4 bytes.
constexpr std::size_t kPixelStart = 1078;

// A picture whose every row differs from every other.
void draw_test_picture(SimulatedVga& vga) {
    for (int row = 0; row < 200; ++row) {
        for (int column = 0; column < 320; ++column) {
            // The sum is cut to 8 bits. Each row starts 3 higher than the one before, modulo 256:
            // row 1 starts with 3, row 199 with 597 - 512 = 85. No two of the 200 rows start
            // alike, so a swapped or repeated row shows.
            vga.screen[row * 320 + column] = static_cast<std::uint8_t>(row * 3 + column);
        }
    }
    for (int entry = 0; entry < 256; ++entry) {
        // The order is red, green, blue, each from 0 to 63 as the DAC holds them. Entry 5 becomes
        // 5, 1, 58; blue runs against red, so exchanging the two shows in the file.
        vga.dac[entry] = {static_cast<std::uint8_t>(entry & 63),
                          static_cast<std::uint8_t>((entry >> 2) & 63),
                          static_cast<std::uint8_t>(63 - (entry & 63))};
    }
}

// Built from what the simulated VGA holds at the time of the call, so the screen and colours must
// not change between the dump and this. Times 4 brings 6-bit colours to the 8 bits of a BMP: 63
// becomes 252, not 255.
std::string expected_picture(const SimulatedVga& vga) {
    std::string bmp(reinterpret_cast<const char*>(kHeader), sizeof kHeader);
    for (const DacEntry& entry : vga.dac) {
        bmp += static_cast<char>(entry.blue * 4);
        bmp += static_cast<char>(entry.green * 4);
        bmp += static_cast<char>(entry.red * 4);
        bmp += '\0';
    }
    for (int row = 199; row >= 0; --row) {
        bmp.append(reinterpret_cast<const char*>(vga.screen.data()) + row * 320, 320);
    }
    return bmp;
}

struct ScreenDumpTest : ::testing::Test {
    ScreenDumpTest() { draw_test_picture(vga); }

    // One whole dump as the frame makes it; the name of the file written.
    std::string dump() {
        // The new file is found by comparing the names before and after. A dump that replaced an
        // existing file would add no name and return the empty string, which fails the callers'
        // comparison. The checks are EXPECT because ASSERT can't be used in a function that
        // returns a value.
        std::set<std::string> before;
        for (const auto& [name, bytes] : files.files) {
            before.insert(name);
        }
        EXPECT_TRUE(picture.write());
        EXPECT_TRUE(picture.finish());
        for (const auto& [name, bytes] : files.files) {
            if (before.count(name) == 0) {
                return name;
            }
        }
        return "";
    }

    SimulatedVga vga;
    SimulatedFiles files;
    // Declared last because it is built on the two members above, which must exist before it and
    // outlive it.
    ScreenDump picture{vga, files};
};

TEST_F(ScreenDumpTest, WritesHeaderColourTableAndScreenBottomRowFirst) {
    // Set by hand so that one entry can be compared with literal bytes below: 32 * 4 is 0x80 and
    // 63 * 4 is 0xFC.
    vga.dac[5] = {63, 0, 32};
    ASSERT_EQ(dump(), "00000001.bmp");
    const std::string& bmp = files.files.at("00000001.bmp");
    ASSERT_EQ(bmp.size(), 65078u);
    EXPECT_EQ(bmp, expected_picture(vga));

    // The comparison above covers the whole file; these smaller ones tell which part is wrong when
    // it fails.
    EXPECT_EQ(bmp.substr(0, 54), std::string(reinterpret_cast<const char*>(kHeader), 54));
    // Red 63, green 0, blue 32 in the order blue, green, red, 0.
    EXPECT_EQ(bmp.substr(kTableStart + 5 * 4, 4), std::string("\x80\x00\xFC\x00", 4));
    // The screen's bottom row first, its top row last.
    const char* screen = reinterpret_cast<const char*>(vga.screen.data());
    EXPECT_EQ(bmp.substr(kPixelStart, 320), std::string(screen + 199 * 320, 320));
    EXPECT_EQ(bmp.substr(bmp.size() - 320), std::string(screen, 320));
}

TEST_F(ScreenDumpTest, EveryPictureHasTheSameSize) {
    ASSERT_EQ(dump(), "00000001.bmp");
    // A black screen with a black palette is the content that would shrink most if size depended
    // on it. The same ScreenDump goes on to number 2 by itself.
    std::fill(vga.screen.begin(), vga.screen.end(), 0);
    vga.dac.fill({0, 0, 0});
    ASSERT_EQ(dump(), "00000002.bmp");
    EXPECT_EQ(files.files.at("00000002.bmp").size(), 65078u);
    EXPECT_EQ(files.files.at("00000002.bmp").substr(0, 54),
              files.files.at("00000001.bmp").substr(0, 54));
}

TEST_F(ScreenDumpTest, FileIsClosedOnlyWhenTheDumpFinishes) {
    ASSERT_TRUE(picture.write());
    // write() leaves the file open with its bytes in it; closing is left to finish(), which the
    // frame calls on its own after the tone.
    EXPECT_EQ(files.open_name, "00000001.bmp");
    ASSERT_TRUE(picture.finish());
    EXPECT_TRUE(files.open_name.empty());
    EXPECT_EQ(files.files.at("00000001.bmp").size(), 65078u);
}

// Makes the names without PictureName, so the tests don't check that class against itself. Eight
// digits, ".bmp" and the final zero need 13 of the 16 characters.
std::string number_name(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%08d.bmp", number);
    return name;
}

TEST_F(ScreenDumpTest, TakesTheFirstFreeNumber) {
    struct Case {
        const char* what;
        std::vector<int> files;
        std::vector<int> other_entries;
        int limit_taken;  // every number up to this one is taken
        std::vector<std::string> names;
    } cases[] = {
        {"nothing there", {}, {}, 0, {"00000001.bmp", "00000002.bmp"}},
        {"1 to 9 present", {1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, 0, {"00000010.bmp"}},
        {"only 2 present", {2}, {}, 0, {"00000001.bmp", "00000003.bmp"}},
        {"a directory of that name", {}, {1}, 0, {"00000002.bmp"}},
        {"past the 16-bit counter", {}, {}, 32767, {"00032768.bmp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own machine, files and ScreenDump, hiding the fixture's, so numbering
        // starts at 1 again.
        SimulatedVga vga;
        SimulatedFiles files;
        for (int number : c.files) {
            files.files[number_name(number)] = "an earlier picture";
        }
        for (int number : c.other_entries) {
            files.other_entries.insert(number_name(number));
        }
        if (c.limit_taken != 0) {
            int limit = c.limit_taken;
            // A rule takes the place of 32767 file entries. atoi() stops at the dot, so
            // "00032767.bmp" gives 32767 and is taken, while 32768, one more than a signed 16-bit
            // number holds, is free. Files really made count as taken too, or a second dump would
            // find its predecessor's name free.
            files.taken = [&files, limit](const char* name) {
                return std::atoi(name) <= limit || files.files.count(name) != 0;
            };
        }
        ScreenDump picture{vga, files};
        for (const std::string& name : c.names) {
            ASSERT_TRUE(picture.write());
            // Looked at between the two calls, since finish() clears the open name.
            EXPECT_EQ(files.open_name, name);
            ASSERT_TRUE(picture.finish());
        }
        for (int number : c.files) {
            EXPECT_EQ(files.files.at(number_name(number)), "an earlier picture");
        }
    }
}

TEST_F(ScreenDumpTest, AllNamesTakenSkipsTheDump) {
    files.everything_taken = true;
    EXPECT_FALSE(picture.write());
    // The search for a name comes before anything else, so without one no file is created and no
    // VGA port touched.
    EXPECT_EQ(files.creations, 0);
    EXPECT_TRUE(vga.accesses.empty());
}

TEST_F(ScreenDumpTest, NameTakenMeanwhileIsNotReplaced) {
    // The name looks free during the search but exists when the file is created. Creating must
    // therefore refuse an existing file instead of emptying it, and the dump must move on to the
    // next number.
    files.appearing.insert("00000001.bmp");
    ASSERT_TRUE(picture.write());
    EXPECT_EQ(files.open_name, "00000002.bmp");
    ASSERT_TRUE(picture.finish());
    EXPECT_EQ(files.files.at("00000001.bmp"), "taken meanwhile");
}

TEST(PictureName, CountsInEightDecimalDigits) {
    struct Case {
        int steps;
        const char* name;
    } cases[] = {
        {0, "00000001.bmp"},     {8, "00000009.bmp"},     {9, "00000010.bmp"},
        {32766, "00032767.bmp"}, {32767, "00032768.bmp"}, {99999, "00100000.bmp"},
    };
    // A new PictureName stands at 1, so the number reached is the steps plus one: 9 steps carry
    // into the second digit and give 00000010.
    for (const Case& c : cases) {
        PictureName name;
        for (int i = 0; i < c.steps; ++i) {
            ASSERT_TRUE(name.advance());
        }
        EXPECT_STREQ(name.text(), c.name);
    }
    PictureName last;
    // From 1, 99999998 steps reach the highest number that eight digits can hold; the next
    // advance() has to report the end instead of wrapping round.
    for (int i = 0; i < 99999998; ++i) {
        last.advance();
    }
    EXPECT_STREQ(last.text(), "99999999.bmp");
    EXPECT_FALSE(last.advance()) << "no name after 99999999.bmp";
}

TEST_F(ScreenDumpTest, ReadsTheColourTableInOrderAndRestoresTheDacSelection) {
    vga.select_dac_write(0x10);
    ASSERT_EQ(dump(), "00000001.bmp");

    // Each access is: whether it is a write, the port, the value. The dump first reads the DAC's
    // state and index, here 0 for writing and 0x10, to know what to restore.
    std::vector<PortAccess> expected = {{false, 0x3C7, 0x00}, {false, 0x3C8, 0x10}};
    for (int entry = 0; entry < 256; ++entry) {
        // The dump selects every entry anew instead of relying on the DAC's stepping on, then
        // reads red, green and blue.
        expected.push_back({true, 0x3C7, static_cast<std::uint8_t>(entry)});
        expected.push_back({false, 0x3C9, vga.dac[entry].red});
        expected.push_back({false, 0x3C9, vga.dac[entry].green});
        expected.push_back({false, 0x3C9, vga.dac[entry].blue});
    }
    // The program had been writing, so the index goes back through 0x3C8; through 0x3C7 it would
    // select reading.
    expected.push_back({true, 0x3C8, 0x10});
    EXPECT_EQ(test::describe(vga.accesses), test::describe(expected));
}

TEST_F(ScreenDumpTest, InterruptedProgramGoesOnWithItsColours) {
    struct Selection {
        const char* what;
        bool reading;
        std::uint8_t entry;
        int entries_done;  // whole entries the program had read or written
    } selections[] = {
        {"about to write colours", false, 0x10, 0}, {"writing colours", false, 0x10, 3},
        {"about to read colours", true, 0x20, 0},   {"reading colours", true, 0x20, 2},
        {"reading the last entry", true, 0xFF, 0},
    };
    for (const Selection& s : selections) {
        SCOPED_TRACE(s.what);
        SimulatedVga vga;
        draw_test_picture(vga);
        SimulatedFiles files;
        ScreenDump picture{vga, files};
        if (s.reading) {
            vga.select_dac_read(s.entry);
            // Three accesses make one entry, so the dump comes between two entries. The DAC steps
            // on by itself, and the program never selects again after the dump.
            for (int i = 0; i < 3 * s.entries_done; ++i) {
                vga.in(kDacDataPort);
            }
        } else {
            vga.select_dac_write(s.entry);
            for (int i = 0; i < 3 * s.entries_done; ++i) {
                vga.out(kDacDataPort, 0x11);
            }
        }
        // Copied after the program's own writes, so the 0x11 values belong to what the dump must
        // leave alone.
        const auto colours = vga.dac;
        ASSERT_TRUE(picture.write());
        ASSERT_TRUE(picture.finish());
        EXPECT_EQ(vga.dac, colours);

        // The entry the program would have reached undisturbed: 0x10 and 3 entries written give
        // 0x13, 0x20 and 2 entries read give 0x22.
        std::uint8_t next = static_cast<std::uint8_t>(s.entry + s.entries_done);
        if (s.reading) {
            // Neighbouring entries differ in red, so a selection restored one entry too far or too
            // short is noticed here.
            EXPECT_EQ(vga.in(kDacDataPort), colours[next].red);
            EXPECT_EQ(vga.in(kDacDataPort), colours[next].green);
            EXPECT_EQ(vga.in(kDacDataPort), colours[next].blue);
        } else {
            vga.out(kDacDataPort, 1);
            vga.out(kDacDataPort, 2);
            vga.out(kDacDataPort, 3);
            EXPECT_EQ(vga.dac[next], (DacEntry{1, 2, 3}));
        }
    }
}

TEST_F(ScreenDumpTest, PictureNotWrittenIsAbandoned) {
    struct Failure {
        const char* what;
        suite::DosError create_error;
        std::size_t free_space;
        suite::DosError close_error;
    } failures[] = {
        {"access denied", suite::kAccessDenied, static_cast<std::size_t>(-1), suite::kOk},
        {"no free handle", suite::kTooManyOpenFiles, static_cast<std::size_t>(-1), suite::kOk},
        {"disk full at once", suite::kOk, 0, suite::kOk},
        {"disk full in the colour table", suite::kOk, 600, suite::kOk},
        {"disk full in the picture", suite::kOk, 30000, suite::kOk},
        {"disk full at the last bytes", suite::kOk, 65077, suite::kOk},
        {"closing fails", suite::kOk, static_cast<std::size_t>(-1), 29},
    };
    // With the free space known, a disk without room for the picture is
    // not written to at all; without it, the writes find out.
    for (bool room_known : {true, false}) {
        // A free space of -1 becomes the largest size_t, a disk that never fills. 600 bytes end
        // inside the colour table, which runs from 54 to 1078, 30000 inside the pixels, and 65077
        // is one byte short of a whole picture.
        for (const Failure& failure : failures) {
            SCOPED_TRACE(failure.what);
            SCOPED_TRACE(room_known ? "room known" : "room unknown");
            SimulatedVga vga;
            draw_test_picture(vga);
            // An index to recognise at the end: the DAC selection has to survive a failed dump as
            // well.
            vga.select_dac_write(0x42);
            SimulatedFiles files;
            files.create_error = failure.create_error;
            files.free_space = failure.free_space;
            files.close_error = failure.close_error;
            files.room_known = room_known;
            ScreenDump picture{vga, files};

            // When write() fails, finish() is not called, so write() itself has to close and
            // delete what it began. Only the closing error gets as far as finish(), which then has
            // to delete the file.
            bool made = picture.write() && picture.finish();
            EXPECT_FALSE(made);
            EXPECT_TRUE(files.files.empty()) << "no broken picture is left";
            if (room_known && failure.free_space < kPictureFileSize) {
                EXPECT_EQ(files.writes, 0);
            }
            EXPECT_TRUE(files.open_name.empty());
            // Unlike a name taken meanwhile, these errors would meet the next number too, so the
            // dump gives up after the first.
            EXPECT_LE(files.creations, 1) << "no other name is tried";
            EXPECT_EQ(vga.dac_write_index, 0x42);
            EXPECT_FALSE(vga.dac_reading);
        }
    }
}

}  // namespace
}  // namespace resident
