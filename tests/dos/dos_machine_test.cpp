// The harness itself: exit codes, screens and key presses reach the test as
// DOS saw them.
#include "dos_machine.h"

#include <gtest/gtest.h>

namespace suite::test {
namespace {

TEST(DosMachine, ExitCodesComeBackExactly) {
    const int codes[] = {0, 1, 2, 99, 100, 101, 203, 254, 255};
    DosMachine dos;
    std::vector<int> steps;
    for (int code : codes) {
        steps.push_back(dos.run("TXTSNAP.COM", "X " + std::to_string(code),
                                DosMachine::RunOptions{false, false}));
    }
    dos.start();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_EQ(dos.exit_code(steps[i]), codes[i]);
    }
}

TEST(DosMachine, ScreenHoldsEveryCellAndTheCursor) {
    DosMachine dos;
    dos.clear_screen(0x4E, 7);
    int step = dos.run("TXTSNAP.COM", "X 0");
    dos.start();
    ScreenSnapshot screen = dos.screen(step);
    for (int row = 0; row < ScreenSnapshot::kRows; ++row) {
        EXPECT_EQ(screen.text(row), "") << row;
        EXPECT_EQ(screen.attribute(row, 0), 0x4E) << row;
        EXPECT_EQ(screen.attribute(row, 79), 0x4E) << row;
    }
    EXPECT_EQ(screen.cursor_row(), 7);
    EXPECT_EQ(screen.cursor_column(), 0);
}

TEST(DosMachine, KeyboardScriptTypesIntoDosbox) {
    DosMachine dos;
    DosMachine::RunOptions no_screen{false, false};
    int bios = dos.run("TXTSNAP.COM", "K BIOS", no_screen);
    int direct = dos.run("TXTSNAP.COM", "D DIRECT", no_screen);
    dos.set_keyboard_script([](KeyboardSession& keyboard) {
        ASSERT_TRUE(keyboard.wait_for_file("BIOS.RDY"));
        keyboard.press_key("grave");
        ASSERT_TRUE(keyboard.wait_for_file("DIRECT.RDY"));
        keyboard.press_key("Escape");
    });
    dos.start();
    EXPECT_EQ(dos.exit_code(bios), 0);
    EXPECT_EQ(dos.exit_code(direct), 0);
    // The back-quote key from the BIOS: ASCII 0x60, scan code 0x29; ESC from DOS.
    EXPECT_EQ(dos.file("BIOS.KEY"), "\x60\x29");
    EXPECT_EQ(dos.file("DIRECT.KEY"), "\x1B");
}

// Blocks from DOS memory, reached through far access, in a .COM and an .EXE.
TEST(DosMachine, BlocksHoldWhatIsWrittenAcrossSegments) {
    DosMachine dos;
    DosMachine::RunOptions capture{true, false};
    int com = dos.run("BLKCOM.COM", "200", capture);
    int exe = dos.run("BLKEXE.EXE", "200", capture);
    int too_large = dos.run("BLKEXE.EXE", "400", capture);
    // Sizes near 4 GB must not wrap round to a block of a few paragraphs.
    int largest = dos.run("BLKEXE.EXE", "BYTES 4294967295", capture);
    int nearly_largest = dos.run("BLKEXE.EXE", "BYTES 4294967281", capture);
    // A .COM that DOS gives less than its 64 KB ends with 203 and touches no
    // memory beyond what it was given.
    int cramped = dos.run("LOWMEM.COM", "G40 BLKCOM.COM 1", capture);
    dos.start();
    EXPECT_EQ(dos.exit_code(com), 0);
    EXPECT_EQ(dos.exit_code(exe), 0);
    // The second block of 400 KB does not fit in conventional memory.
    EXPECT_EQ(dos.exit_code(too_large), 203);
    EXPECT_EQ(dos.output(too_large).substr(0, 25), "Runtime error 203 at 0009");
    EXPECT_EQ(dos.exit_code(largest), 203);
    EXPECT_EQ(dos.exit_code(nearly_largest), 203);
    EXPECT_EQ(dos.exit_code(cramped), 203);
    EXPECT_EQ(dos.output(cramped).substr(0, 25), "Runtime error 203 at 0009");
}

TEST(DosMachine, FullScreenDrawsIntoTextMemory) {
    DosMachine dos;
    dos.set_video_mode(0x13);
    int step = dos.run("FSCHECK.COM", "S");
    dos.start();
    ASSERT_EQ(dos.exit_code(step), 0);
    ScreenSnapshot screen = dos.screen(step);
    EXPECT_EQ(screen.runs(3),
              (std::vector<TextRun>{{0x07, "          "}, {0x0E, "yellow at 10,3"}}));
    EXPECT_EQ(screen.runs(24), (std::vector<TextRun>{{0x1F, "\xDB\xDB\xDB"}}));
    EXPECT_EQ(screen.attribute(24, 3), 0x07);
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(screen.cursor_column(), 3);
    // Colour-table entry 1 as the VGA reads it back, and the hidden cursor.
    EXPECT_EQ(dos.file("SCREEN.BIN"), std::string("\x3F\x20\x01\x20\x00", 5));
}

// A failure while the screen is taken over puts text mode 3 back before the
// failure line: the standard colour table and the normal cursor, so the DOS
// prompt that follows looks as it did.
TEST(DosMachine, AFailureInFullScreenLeavesTextMode3BeforeItsLine) {
    DosMachine dos;
    int failed = dos.run("FSCHECK.COM", "F");
    int after = dos.run("FSCHECK.COM", "P", DosMachine::RunOptions{false, false});
    dos.start();
    EXPECT_EQ(dos.exit_code(failed), 101);
    ScreenSnapshot screen = dos.screen(failed);
    EXPECT_EQ(screen.text(0).substr(0, 21), "Runtime error 101 at ");
    for (int row = 1; row < ScreenSnapshot::kRows; ++row) {
        EXPECT_EQ(screen.text(row), "") << row;
        EXPECT_EQ(screen.attribute(row, 10), 0x07) << row;
    }
    ASSERT_EQ(dos.exit_code(after), 0);
    EXPECT_EQ(dos.file("COLOURS.BIN"), std::string("\x00\x00\x2A\x06\x07", 5));
}

TEST(DosMachine, KeyboardTakesKeysUntilEscape) {
    DosMachine dos;
    int step = dos.run("FSCHECK.COM", "K", DosMachine::RunOptions{false, false});
    dos.set_keyboard_script([](KeyboardSession& keyboard) {
        ASSERT_TRUE(keyboard.wait_for_file("KEYS.RDY"));
        for (const char* key : {"a", "Left", "b", "Escape"}) {
            keyboard.press_key(key, std::chrono::milliseconds(100));
        }
    });
    dos.start();
    EXPECT_EQ(dos.exit_code(step), 0);
    // An arrow key has no character: one key with code 0.
    EXPECT_EQ(dos.file("KEYS.BIN"), std::string("a\0b\x1B", 4));
}

TEST(DosMachine, RandomNumbersStayBelowTheLimitAndTakeEveryValue) {
    DosMachine dos;
    int step = dos.run("FSCHECK.COM", "R", DosMachine::RunOptions{false, false});
    dos.start();
    ASSERT_EQ(dos.exit_code(step), 0);
    std::string numbers = dos.file("RANDOM.BIN");
    ASSERT_EQ(numbers.size(), 2000u);
    int seen[10] = {};
    for (char number : numbers) {
        ASSERT_LT(static_cast<unsigned char>(number), 10);
        ++seen[static_cast<unsigned char>(number)];
    }
    for (int count : seen) {
        EXPECT_GT(count, 100);
    }
}

}  // namespace
}  // namespace suite::test
