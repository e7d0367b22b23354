// One transfer end to end on real code at both ends: the ATARI's sender,
// LPTSEND in sim65, through the cable's lines into the PC's receiver, which
// saves the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "atari_bridge.h"
#include "noise.h"
#include "programs.h"
#include "recording_console.h"
#include "screen_expect.h"
#include "simulated_sender.h"
#include "temp_dir.h"

namespace lptrecv {
namespace {

using suite::ModelScreen;
using suite::TextScreen;
using suite::test::read_file;
using suite::test::RecordingConsole;
using suite::test::TempDir;
using suite::test::TextRun;
using suite::test::write_file;
using test::AtariBridge;
using test::shows;
using test::SimulatedKeyboard;
using test::times;

constexpr std::uint8_t kWhiteOnBlue = 0x1F;
const std::string kFullBar = times(32, '#');

std::string random_bytes(std::size_t count, unsigned seed) {
    return suite::test::noise(count, seed);
}

std::string every_byte_value() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

AtariBridge::Options with(const std::function<void(AtariBridge::Options&)>& change) {
    AtariBridge::Options options;
    change(options);
    return options;
}

// An ATARI text: lines end in 155.
const std::string kText =
    "10 REM LPTSEND\x9B"
    "20 PRINT \"HELLO, PC\"\x9B"
    "30 GOTO 20\x9B";

// The receiver in a fresh current directory, against the sender in sim65.
class SenderToReceiver : public ::testing::Test {
protected:
    SenderToReceiver() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory_.path());
    }
    ~SenderToReceiver() override { std::filesystem::current_path(previous_); }

    // Writes the file the ATARI sends (outside the receiver's directory).
    std::string sent_file(const std::string& bytes) {
        std::string path = sent_ / "SENT.BIN";
        write_file(path, bytes);
        return path;
    }

    // The receiver's whole run; the screen as it stands at the final wait
    // is kept.
    int receive(AtariBridge& bridge, SimulatedKeyboard& keyboard) {
        keyboard.on_key_test([this] {
            if (!at_final_wait_) {
                at_final_wait_ = screen_.model();
            }
        });
        ReceiveStore store;
        return run_receiver(bridge, screen_, keyboard, random_, console_, store);
    }

    ::testing::AssertionResult saved(const std::string& bytes) {
        if (!at_final_wait_) {
            return ::testing::AssertionFailure() << "the receiver never waited for the last key";
        }
        std::string count = std::to_string(bytes.size());
        auto report =
            shows(*at_final_wait_, 20, 12,
                  times(10, ' ') + "Odebra\x88" + "em bajt\xA2w: " + count + times(17, ' '),
                  kWhiteOnBlue);
        if (!report) {
            return report;
        }
        auto name = shows(*at_final_wait_, 20, 15,
                          "      Plik zapisa\x88"
                          "em jako <atari.000>" +
                              times(7, ' '),
                          kWhiteOnBlue);
        if (!name) {
            return name;
        }
        if (read_file("atari.000") != bytes) {
            return ::testing::AssertionFailure() << "atari.000 is not the file sent";
        }
        return ::testing::AssertionSuccess();
    }

    TempDir directory_;
    TempDir sent_;
    std::filesystem::path previous_;
    ModelScreen screen_;
    suite::SeededRandom random_{2024};
    RecordingConsole console_{suite::kTextModeAttribute};
    std::optional<TextScreen> at_final_wait_;
};

TEST_F(SenderToReceiver, EveryFileArrivesWholeWithItsCountOnBothScreens) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The sender in sim65 reads 1 KB at a time: the random bytes take the
    // way of a file larger than the ATARI's free memory.
    const Case cases[] = {
        {"empty", ""},
        {"one byte", "\x5A"},
        {"every byte value", every_byte_value()},
        {"random bytes", random_bytes(3000, 11)},
        {"a text", kText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir here;
        std::filesystem::current_path(here.path());
        at_final_wait_.reset();
        AtariBridge bridge(sent_file(c.bytes));
        SimulatedKeyboard keyboard(bridge);
        keyboard.press_after_transfer();
        EXPECT_EQ(receive(bridge, keyboard), 0);
        AtariBridge::Ending ending = bridge.finish();
        EXPECT_EQ(ending.exit_code, 0);
        EXPECT_TRUE(saved(c.bytes));
        EXPECT_EQ(bridge.handshakes(), c.bytes.size() * 4 + 1);
        EXPECT_EQ(bridge.end_phase_writes(), 1u);
        EXPECT_EQ(bridge.select_rises_with_new_data(), 0u);
        EXPECT_EQ(ending.count, std::to_string(c.bytes.size()));
        EXPECT_EQ(ending.bar, kFullBar);
        EXPECT_EQ(ending.notice, "ESC or BREAK stops");
        EXPECT_FALSE(bridge.lines_driven());
        EXPECT_FALSE(keyboard.had_to_end_a_wait());
    }
    std::filesystem::current_path(directory_.path());
}

TEST_F(SenderToReceiver, DataLinesThatBounceAfterEveryChangeStillGiveTheFile) {
    // 3 reads end within the phase's eleven; 16 reach into the six reads
    // that must agree.
    const std::string bytes = random_bytes(1000, 5);
    for (unsigned bounce : {3u, 16u}) {
        SCOPED_TRACE(bounce);
        TempDir here;
        std::filesystem::current_path(here.path());
        at_final_wait_.reset();
        AtariBridge bridge(sent_file(bytes),
                           with([&](AtariBridge::Options& o) { o.bounce_reads = bounce; }));
        SimulatedKeyboard keyboard(bridge);
        keyboard.press_after_transfer();
        EXPECT_EQ(receive(bridge, keyboard), 0);
        EXPECT_EQ(bridge.finish().exit_code, 0);
        EXPECT_TRUE(saved(bytes));
        EXPECT_GT(bridge.bounced_reads(), bytes.size());
    }
    std::filesystem::current_path(directory_.path());
}

// ESC on the ATARI lets the lines float high, which the receiver takes for
// an end marker that is never answered: it waits, and only ESC on the PC
// ends it, without a file.
TEST_F(SenderToReceiver, EscapeOnTheAtariLeavesThePcWaitingForItsOwnEscape) {
    AtariBridge bridge(sent_file(kText),
                       with([](AtariBridge::Options& o) { o.stop_after_handshakes = 40; }));
    SimulatedKeyboard keyboard(bridge);
    keyboard.press_at(200'000, suite::Keyboard::kEscape);
    EXPECT_EQ(receive(bridge, keyboard), 0);
    AtariBridge::Ending ending = bridge.finish();
    EXPECT_EQ(ending.exit_code, 1);
    EXPECT_EQ(ending.count, "10");
    EXPECT_FALSE(bridge.lines_driven());
    EXPECT_GE(bridge.status_reads(), 200'000u);
    EXPECT_EQ(bridge.read_data(), kIdleData);
    EXPECT_FALSE(at_final_wait_);
    EXPECT_TRUE(std::filesystem::is_empty(directory_.path()));
    EXPECT_EQ(console_.runs(), (std::vector<TextRun>{{0x07, "Do zobaczenia...\n"}}));
}

// A receiver that holds D4 low at the start (it took the floating lines for
// an end marker) gets nothing but phase 0x00, and the ATARI's screen says
// to start it again; once D4 is high the file goes.
TEST_F(SenderToReceiver, WhileD4IsLowAtTheStartTheSenderWaitsAndSaysSo) {
    const std::string path = sent_file("\x01\x02");
    {
        AtariBridge bridge(path, with([](AtariBridge::Options& o) { o.first_data = 0x00; }));
        for (int read = 0; read < 1000; ++read) {
            ASSERT_EQ(bridge.read_status() & kPhaseMask, 0) << read;
        }
        EXPECT_TRUE(bridge.lines_driven());
        AtariBridge::Ending ending = bridge.finish();
        EXPECT_EQ(ending.exit_code, 1);
        EXPECT_EQ(ending.count, "0");
        EXPECT_EQ(ending.notice, "PC not ready: (re)start lptrecv");
    }
    AtariBridge bridge(path, with([](AtariBridge::Options& o) { o.first_data = 0x00; }));
    EXPECT_EQ(bridge.read_status() & kPhaseMask, 0);
    SimulatedKeyboard keyboard(bridge);
    keyboard.press_after_transfer();
    EXPECT_EQ(receive(bridge, keyboard), 0);
    AtariBridge::Ending ending = bridge.finish();
    EXPECT_EQ(ending.exit_code, 0);
    EXPECT_TRUE(saved("\x01\x02"));
    EXPECT_EQ(ending.notice, "ESC or BREAK stops");
}

// A file larger than the sender's buffer is read again as it is sent; gone
// by then, the sender stops before its first group and lets the lines go.
TEST_F(SenderToReceiver, AFileGoneBeforeItIsReadAgainStopsTheSenderAndNothingIsSaved) {
    const std::string path = sent_file(random_bytes(3000, 3));
    AtariBridge bridge(path);
    std::filesystem::remove(path);
    SimulatedKeyboard keyboard(bridge);
    keyboard.press_at(100'000, suite::Keyboard::kEscape);
    EXPECT_EQ(receive(bridge, keyboard), 0);
    AtariBridge::Ending ending = bridge.finish();
    EXPECT_EQ(ending.exit_code, 2);
    EXPECT_EQ(ending.count, "0");
    EXPECT_EQ(bridge.handshakes(), 0u);
    EXPECT_FALSE(bridge.lines_driven());
    EXPECT_TRUE(std::filesystem::is_empty(directory_.path()));
}

TEST(AtariBridge, ASenderThatCannotReadTheFileEndsWithoutTouchingTheLines) {
    AtariBridge bridge("/nonexistent/SENT.BIN");
    EXPECT_EQ(bridge.finish().exit_code, 2);
    EXPECT_FALSE(bridge.lines_driven());
    EXPECT_EQ(bridge.line_writes(), 0u);
}

}  // namespace
}  // namespace lptrecv
