// LPTRECV.EXE in DOSBox. DOSBox's parallel port cannot be fed, so the
// transfer itself is checked on the host against the simulated sender; here
// the DOS side shows what it draws into text memory, how it sets the VGA,
// how ESC ends a wait that no sender ever answers, and how the store and the
// saving fare with DOS's own memory and files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "attributes.h"
#include "dos_machine.h"
#include "receiver_screen.h"
#include "text_screen.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;

// The screen's colour before the receiver starts.
constexpr std::uint8_t kStartingColour = 0x1E;

// The cells of the waiting screen as the receiver draws them on the host's
// screen model, after text mode 3 made the starting colour current: DOS must
// show the same.
suite::TextScreen host_waiting_screen() {
    ModelScreen screen;
    screen.begin();
    screen.set_attribute(kStartingColour);
    lptrecv::draw_fixed_screen(screen);
    return screen.model();
}

std::string cell_text(std::uint8_t character, std::uint8_t attribute) {
    char text[32];
    std::snprintf(text, sizeof text, "'%c' (0x%02X) in 0x%02X",
                  character >= 0x20 && character < 0x7F ? character : '?', character, attribute);
    return text;
}

// One run of the receiver that is left waiting: POLLSNAP saves the screen
// when the receiver first looks for a key, and the keyboard script presses
// ESC once that snapshot is on the drive.
class ReceiverOnDos : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        machine_ = new DosMachine;
        DosMachine& dos = *machine_;
        dos.put_program("LPTRECV.EXE");
        dos.clear_screen(kStartingColour, 7);
        cancelled_ = dos.run("POLLSNAP.COM", "WAIT LPTRECV.EXE");
        dos.set_keyboard_script([](KeyboardSession& keys) {
            ASSERT_TRUE(keys.wait_for_file("WAIT.RDY")) << "the receiver never looked for a key";
            keys.press_key("Escape");
        });
        dos.start();
    }
    static void TearDownTestSuite() {
        delete machine_;
        machine_ = nullptr;
    }

    static DosMachine* machine_;
    static int cancelled_;
};

DosMachine* ReceiverOnDos::machine_ = nullptr;
int ReceiverOnDos::cancelled_ = 0;

TEST_F(ReceiverOnDos, WaitingScreenHasEveryCellOfTheHostScreen) {
    ScreenSnapshot dos(machine_->file("WAIT.BIN"));
    suite::TextScreen host = host_waiting_screen();
    int differences = 0;
    for (int row = 0; row < ScreenSnapshot::kRows; ++row) {
        for (int column = 0; column < ScreenSnapshot::kColumns; ++column) {
            suite::Cell expected =
                host.cell(static_cast<unsigned>(column), static_cast<unsigned>(row));
            if (dos.character(row, column) != expected.character ||
                dos.attribute(row, column) != expected.attribute) {
                if (++differences <= 10) {
                    ADD_FAILURE() << "row " << row + 1 << ", column " << column + 1 << ": "
                                  << cell_text(dos.character(row, column),
                                               dos.attribute(row, column))
                                  << ", expected "
                                  << cell_text(expected.character, expected.attribute);
                }
            }
        }
    }
    EXPECT_EQ(differences, 0) << dos.dump();

    // A few texts spelt out, so a change on both sides shows too.
    EXPECT_EQ(dos.text(2).substr(14),
              "Program odbioru transmisji z ATARI przez port LPT1 v1.0 "
              "\xBA");
    EXPECT_EQ(dos.attribute(2, 14), kYellowOnBlue);
    EXPECT_EQ(dos.text(11).substr(16),
              "Czekam na rozpocz\xA9"
              "cie transmisji ze strony ATARI...");
    EXPECT_EQ(dos.attribute(11, 16), kBlinkingWhiteOnBlue);
    EXPECT_EQ(dos.text(22).substr(36, 8), ">>ESC<< ");
    EXPECT_EQ(dos.attribute(22, 36), kLightGreenOnBrown);
    EXPECT_EQ(dos.attribute(0, 0), kGreyOnBlack);
    EXPECT_EQ(dos.attribute(24, 79), kGreyOnBlack);
}

TEST_F(ReceiverOnDos, WaitingScreenHidesTheCursorAndBlackensColourOne) {
    std::string vga = machine_->file("WAIT.VGA");
    ASSERT_EQ(vga.size(), 2u + 16 * 3);
    auto byte = [&vga](std::size_t at) { return static_cast<std::uint8_t>(vga[at]); };
    EXPECT_EQ(byte(0) << 8 | byte(1), lptrecv::kHiddenCursor);
    // Entry 1 (blue) is black; entry 0 flashes only with received bytes, and
    // the others are as text mode 3 sets them.
    auto entry = [&byte](int index) {
        return std::to_string(byte(2 + 3 * index)) + "," + std::to_string(byte(3 + 3 * index)) +
               "," + std::to_string(byte(4 + 3 * index));
    };
    EXPECT_EQ(entry(1), "0,0,0");
    EXPECT_EQ(entry(0), "0,0,0");
    EXPECT_EQ(entry(2), "0,42,0");
    EXPECT_EQ(entry(7), "42,42,42");
}

// Text mode 3 clears the screen in light grey on black; the farewell comes
// in the colour the receiver found under the cursor.
TEST_F(ReceiverOnDos, EscapeBeforeTheFirstGroupSavesNothingAndSaysFarewell) {
    EXPECT_EQ(machine_->exit_code(cancelled_), 0);
    ScreenSnapshot after = machine_->screen(cancelled_);
    EXPECT_EQ(after.runs(0), (std::vector<TextRun>{{kStartingColour, "Do zobaczenia..."}}));
    for (int row = 0; row < ScreenSnapshot::kRows; ++row) {
        for (int column = row == 0 ? 16 : 0; column < ScreenSnapshot::kColumns; ++column) {
            ASSERT_EQ(after.character(row, column), ' ') << after.dump();
            ASSERT_EQ(after.attribute(row, column), kGreyOnBlack) << row << "," << column;
        }
    }
    EXPECT_EQ(after.cursor_row(), 1);
    EXPECT_EQ(after.cursor_column(), 0);
    for (const char* name : {"ATARI.000", "atari.000"}) {
        EXPECT_FALSE(machine_->has_file(name));
    }
}

// The pattern LPTSAVE stores at `offset`.
std::string saved_pattern(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t at = 0; at < count; ++at) {
        bytes[at] = static_cast<char>(at ^ (at >> 8) ^ (at >> 16));
    }
    return bytes;
}

// The receiver's store and saving with DOS's own memory and files: LPTSAVE
// fills a store as the receiver does and saves it.
TEST(ReceiverSavingOnDos, TakesTheFirstFreeNameAndSavesMoreThan64KbWhole) {
    DosMachine dos;
    for (int number = 0; number < 5; ++number) {
        dos.put_file("ATARI.00" + std::to_string(number), "old " + std::to_string(number));
    }
    dos.make_folder("ATARI.005");
    DosMachine::RunOptions output{true, false};
    int large = dos.run("LPTSAVE.EXE", "70000", output);
    int beyond_memory = dos.run("LPTSAVE.EXE", "1000000", output);
    dos.start();

    EXPECT_EQ(dos.exit_code(large), 0);
    EXPECT_EQ(dos.output(large), "70000 0 atari.006");
    EXPECT_TRUE(dos.file("ATARI.006") == saved_pattern(70000));
    for (int number = 0; number < 5; ++number) {
        EXPECT_EQ(dos.file("ATARI.00" + std::to_string(number)), "old " + std::to_string(number));
    }

    // DOS runs out of memory long before a megabyte: what the store holds is
    // saved, and the rest is counted.
    EXPECT_EQ(dos.exit_code(beyond_memory), 0);
    unsigned long stored = 0;
    unsigned long dropped = 0;
    char name[16] = {};
    ASSERT_EQ(
        std::sscanf(dos.output(beyond_memory).c_str(), "%lu %lu %15s", &stored, &dropped, name), 3)
        << dos.output(beyond_memory);
    EXPECT_STREQ(name, "atari.007");
    EXPECT_GT(stored, 300000u);
    EXPECT_LT(stored, 1000000u);
    EXPECT_EQ(stored + dropped, 1000000u);
    EXPECT_TRUE(dos.file("ATARI.007") == saved_pattern(stored));
}

TEST(ReceiverSavingOnDos, WithEveryNameTakenNothingIsWritten) {
    DosMachine dos;
    for (int number = 0; number < 1000; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "ATARI.%03d", number);
        dos.put_file(name, "");
    }
    int run = dos.run("LPTSAVE.EXE", "10", DosMachine::RunOptions{true, false});
    dos.start();
    EXPECT_EQ(dos.exit_code(run), 3);
    EXPECT_EQ(dos.output(run), "10 0 -");
    EXPECT_EQ(dos.file("ATARI.999"), "");
}

}  // namespace
}  // namespace suite::test
