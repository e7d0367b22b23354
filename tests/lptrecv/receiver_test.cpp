// The receiver's screen, the saving of the transfer and the whole run,
// against the simulated sender and keyboard.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "attributes.h"
#include "programs.h"
#include "receiver_screen.h"
#include "recording_console.h"
#include "saving.h"
#include "screen_expect.h"
#include "simulated_sender.h"
#include "temp_dir.h"

namespace lptrecv {
namespace {

using namespace suite::test::attributes;

using suite::Keyboard;
using suite::ModelScreen;
using suite::TextScreen;
using suite::test::file_exists;
using suite::test::read_file;
using suite::test::RecordingConsole;
using suite::test::TempDir;
using suite::test::TextRun;
using suite::test::write_file;
using test::shows;
using test::SimulatedKeyboard;
using test::SimulatedSender;
using test::times;

// Attributes: blink, background, foreground.

const std::string kWaiting =
    "Czekam na rozpocz\xA9"
    "cie transmisji ze strony ATARI...";
const std::string kAnyKey = "      Naci\x98nij Dowolny Klawisz Aby Wyj\x98\x86";

// A run in a fresh current directory.
class Receiver : public ::testing::Test {
protected:
    Receiver() : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(directory_.path());
    }
    ~Receiver() override { std::filesystem::current_path(previous_); }

    // Runs the receiver; the screen as it stands at the final wait is kept.
    int run(ReceiveStore& store) {
        keyboard_.on_key_test([this] {
            if (!at_final_wait_) {
                at_final_wait_ = screen_.model();
            }
        });
        int code = run_receiver(sender_, screen_, keyboard_, random_, console_, store);
        EXPECT_FALSE(keyboard_.had_to_end_a_wait());
        return code;
    }
    int run() {
        ReceiveStore store;
        return run(store);
    }
    // Sends `bytes` and the end marker; a key comes once they are saved.
    int receive(const std::vector<std::uint8_t>& bytes) {
        sender_.send_bytes(bytes);
        sender_.send_end_marker();
        keyboard_.press_after_transfer();
        return run();
    }
    std::vector<std::string> directory_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory_.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir directory_;
    std::filesystem::path previous_;
    SimulatedSender sender_;
    SimulatedKeyboard keyboard_{sender_};
    ModelScreen screen_;
    suite::SeededRandom random_{2024};
    RecordingConsole console_{suite::kTextModeAttribute};
    std::optional<TextScreen> at_final_wait_;
};

TEST(ReceiverScreen, TheFixedScreenHasEveryTextAtItsPlaceAndColour) {
    ModelScreen screen;
    screen.begin();
    draw_fixed_screen(screen);
    const TextScreen& model = screen.model();

    EXPECT_TRUE(shows(model, 1, 1, times(80, ' '), suite::kTextModeAttribute));
    for (unsigned row : {5u, 11u, 13u, 21u}) {
        EXPECT_TRUE(shows(model, 1, row, times(80, ' '), kGreyOnBlue)) << row;
    }
    EXPECT_TRUE(shows(model, 1, 2, times(12, ' '), kGreyOnBlue));
    EXPECT_TRUE(shows(model, 13, 2, "\xC9" + times(57, '\xCD') + "\xBB", kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 13, 3, "\xBA", kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 14, 3, " ", kGreyOnBlue));
    EXPECT_TRUE(shows(model, 15, 3, "Program odbioru transmisji z ATARI przez port LPT1 v1.0",
                      kYellowOnBlue));
    EXPECT_TRUE(shows(model, 70, 3, " ", kGreyOnBlue));
    EXPECT_TRUE(shows(model, 71, 3, "\xBA", kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 13, 4, "\xC8" + times(57, '\xCD') + "\xBC", kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 17, 12, kWaiting, kBlinkingWhiteOnBlue));
    EXPECT_TRUE(shows(model, 1, 22, times(80, '\xDC'), kRedOnBlue));
    EXPECT_TRUE(shows(model, 1, 23, times(27, ' ') + "Naci\x98nij ", kYellowOnBrown));
    EXPECT_TRUE(shows(model, 37, 23, ">>ESC<< ", kLightGreenOnBrown));
    EXPECT_TRUE(shows(model, 45, 23, "Aby Wyj\x98\x86" + times(27, ' '), kYellowOnBrown));
    EXPECT_TRUE(shows(model, 1, 24, times(80, '\xDF'), kRedOnBlack));
    EXPECT_TRUE(shows(model, 1, 25, times(80, ' '), suite::kTextModeAttribute));

    EXPECT_EQ(model.cursor_shape(), kHiddenCursor);
    EXPECT_FALSE(model.cursor_visible());
    EXPECT_EQ(model.colour(1), (suite::ColourEntry{0, 0, 0}));
    EXPECT_EQ(model.colour(2), (suite::ColourEntry{0, 42, 0}));  // the others are as they were
}

TEST(ReceiverScreen, TheFlashTakesRedGreenAndBlueFromZeroTo62) {
    struct Scripted final : suite::RandomSource {
        std::uint16_t next_below(std::uint16_t limit) override {
            limits.push_back(limit);
            return values[limits.size() - 1];
        }
        std::vector<std::uint16_t> limits;
        std::uint16_t values[3] = {62, 0, 31};
    } random;
    ModelScreen screen;
    screen.begin();
    flash_colour(screen, random);
    EXPECT_EQ(screen.model().colour(0), (suite::ColourEntry{62, 0, 31}));
    EXPECT_EQ(random.limits, (std::vector<std::uint16_t>{63, 63, 63}));
}

TEST_F(Receiver, ReportsSavesAndWaitsForAKeyThatItLeavesUnread) {
    EXPECT_EQ(receive({'H', 'e', 'l', 'l', 'o'}), 0);
    EXPECT_EQ(read_file("atari.000"), "Hello");
    ASSERT_TRUE(at_final_wait_);
    const TextScreen& model = *at_final_wait_;
    EXPECT_TRUE(
        shows(model, 20, 10, times(12, ' ') + "Koniec transmisji!" + times(15, ' '), kWhiteOnBlue));
    // What is left of "Odbieram dane z ATARI..." on both sides of the count.
    EXPECT_TRUE(shows(model, 15, 12, times(5, ' '), kBlinkingWhiteOnBlue));
    EXPECT_TRUE(shows(model, 20, 12,
                      times(10, ' ') +
                          "Odebra\x88"
                          "em bajt\xA2w: 5" +
                          times(17, ' '),
                      kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 66, 12, times(8, ' '), kBlinkingWhiteOnBlue));
    EXPECT_TRUE(shows(model, 20, 15,
                      "      Plik zapisa\x88"
                      "em jako <atari.000>" +
                          times(7, ' '),
                      kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 1, 23, times(18, ' ') + kAnyKey + times(22, ' '), kYellowOnBrown));
    EXPECT_FALSE(model.cursor_visible());

    // Colour 0 took the fifth of the random colours.
    suite::SeededRandom same{2024};
    suite::ColourEntry flash{};
    for (int byte = 0; byte < 5; ++byte) {
        flash.red = static_cast<std::uint8_t>(same.next_below(63));
        flash.green = static_cast<std::uint8_t>(same.next_below(63));
        flash.blue = static_cast<std::uint8_t>(same.next_below(63));
    }
    EXPECT_EQ(model.colour(0), flash);
    EXPECT_EQ(model.colour(1), (suite::ColourEntry{0, 0, 0}));

    EXPECT_EQ(keyboard_.keys_taken(), 0u);
    // Text mode 3 again, then the farewell.
    EXPECT_TRUE(shows(screen_.model(), 1, 12, times(80, ' '), suite::kTextModeAttribute));
    EXPECT_EQ(screen_.model().colour(1), (suite::ColourEntry{0, 0, 42}));
    EXPECT_TRUE(screen_.model().cursor_visible());
    EXPECT_EQ(console_.runs(), (std::vector<TextRun>{{0x07, "Do zobaczenia...\n"}}));
    EXPECT_EQ(sender_.read_data(), kIdleData);
}

// Text mode 3 makes the starting colour current: the cleared rows take the
// blue background and keep the starting foreground, and the farewell comes
// in the starting colour.
TEST_F(Receiver, TheStartingColourIsCurrentAfterTextMode3) {
    sender_.send_end_marker();
    keyboard_.press_after_transfer();
    keyboard_.on_key_test([this] {
        if (!at_final_wait_) {
            at_final_wait_ = screen_.model();
        }
    });
    RecordingConsole console{kYellowOnRed};
    ReceiveStore store;
    EXPECT_EQ(run_receiver(sender_, screen_, keyboard_, random_, console, store), 0);
    ASSERT_TRUE(at_final_wait_);
    for (unsigned row : {2u, 5u, 21u}) {
        EXPECT_TRUE(shows(*at_final_wait_, 1, row, times(12, ' '), kYellowOnBlue)) << row;
    }
    EXPECT_TRUE(shows(*at_final_wait_, 1, 1, times(80, ' '), suite::kTextModeAttribute));
    EXPECT_EQ(console.runs(), (std::vector<TextRun>{{kYellowOnRed, "Do zobaczenia...\n"}}));
}

TEST_F(Receiver, TheReceivingTextReplacesTheWaitingOneAtTheFirstGroup) {
    sender_.send_group(1);
    sender_.stop_in_handshake();
    keyboard_.press_at(100'000, Keyboard::kEscape);
    std::optional<TextScreen> while_receiving;
    struct Watch final : suite::Keyboard {
        Watch(SimulatedKeyboard& inner, const ModelScreen& screen, std::optional<TextScreen>& seen)
            : inner(inner), screen(screen), seen(seen) {}
        bool poll(std::uint8_t& key) override {
            bool pressed = inner.poll(key);
            if (pressed) {
                seen = screen.model();
            }
            return pressed;
        }
        bool key_available() override { return inner.key_available(); }
        SimulatedKeyboard& inner;
        const ModelScreen& screen;
        std::optional<TextScreen>& seen;
    } watch{keyboard_, screen_, while_receiving};
    ReceiveStore store;
    EXPECT_EQ(run_receiver(sender_, screen_, watch, random_, console_, store), 0);
    ASSERT_TRUE(while_receiving);
    EXPECT_TRUE(shows(*while_receiving, 15, 12,
                      times(15, ' ') + "Odbieram dane z ATARI..." + times(20, ' '),
                      kBlinkingWhiteOnBlue));
}

TEST_F(Receiver, AnEndMarkerFirstSavesAnEmptyFile) {
    EXPECT_EQ(receive({}), 0);
    EXPECT_EQ(read_file("atari.000"), "");
    EXPECT_TRUE(shows(*at_final_wait_, 30, 12,
                      "Odebra\x88"
                      "em bajt\xA2w: 0 ",
                      kWhiteOnBlue));
}

TEST_F(Receiver, ATransferBeyond65535BytesIsCountedAndSavedWhole) {
    std::vector<std::uint8_t> bytes(70'000);
    std::mt19937 generator(7);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    EXPECT_EQ(receive(bytes), 0);
    EXPECT_EQ(read_file("atari.000"), std::string(bytes.begin(), bytes.end()));
    EXPECT_TRUE(shows(*at_final_wait_, 30, 12,
                      "Odebra\x88"
                      "em bajt\xA2w: 70000 ",
                      kWhiteOnBlue));
}

TEST_F(Receiver, EscapeLeavesWithoutSavingAnything) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> sent;
    };
    for (const Case& c :
         {Case{"before the first group", {}}, Case{"during the transfer", {1, 2}}}) {
        SimulatedSender sender;
        SimulatedKeyboard keyboard{sender};
        sender.send_bytes(c.sent);
        keyboard.press_at(c.sent.size() * 4 * 18 + 500, Keyboard::kEscape);
        ModelScreen screen;
        RecordingConsole console{suite::kTextModeAttribute};
        ReceiveStore store;
        EXPECT_EQ(run_receiver(sender, screen, keyboard, random_, console, store), 0) << c.what;
        EXPECT_TRUE(directory_entries().empty()) << c.what;
        EXPECT_EQ(keyboard.key_tests(), 0u) << c.what;
        EXPECT_EQ(console.runs(), (std::vector<TextRun>{{0x07, "Do zobaczenia...\n"}})) << c.what;
        EXPECT_TRUE(shows(screen.model(), 1, 1, times(80 * 25, ' '), suite::kTextModeAttribute));
        EXPECT_EQ(sender.read_data(), kIdleData) << c.what;
    }
}

TEST_F(Receiver, TheNameIsTheFirstThatNoEntryTakes) {
    struct Case {
        const char* what;
        std::vector<std::string> taken;
        const char* saved_as;
    };
    std::vector<std::string> first_hundred;
    for (unsigned number = 0; number < 100; ++number) {
        FileName name;
        make_file_name(number, name);
        first_hundred.push_back(name);
    }
    const Case cases[] = {
        {"nothing there", {}, "atari.000"},
        {"a gap", {"atari.001"}, "atari.000"},
        {"five taken",
         {"atari.000", "atari.001", "atari.002", "atari.003", "atari.004"},
         "atari.005"},
        {"a hundred taken", first_hundred, "atari.100"},
        {"other names do not count", {"ATARI.000", "atari.00", "atari.0000"}, "atari.000"},
    };
    for (const Case& c : cases) {
        TempDir here;
        std::filesystem::current_path(here.path());
        for (const std::string& name : c.taken) {
            write_file(here / name, "old");
        }
        ReceiveStore store;
        store.add('x');
        FileName name;
        ASSERT_TRUE(save_transfer(store, name)) << c.what;
        EXPECT_STREQ(name, c.saved_as) << c.what;
        EXPECT_EQ(read_file(here / c.saved_as), "x") << c.what;
        for (const std::string& taken : c.taken) {
            EXPECT_EQ(read_file(here / taken), "old") << c.what;
        }
    }
    std::filesystem::current_path(directory_.path());
}

TEST_F(Receiver, AReadOnlyFileOrADirectoryTakesItsNameAndIsLeftAlone) {
    write_file("atari.000", "keep");
    ::chmod("atari.000", 0444);
    std::filesystem::create_directory("atari.001");
    EXPECT_EQ(receive({'n', 'e', 'w'}), 0);
    EXPECT_EQ(read_file("atari.000"), "keep");
    EXPECT_EQ(read_file("atari.002"), "new");
    EXPECT_TRUE(shows(*at_final_wait_, 47, 15, "atari.002", kWhiteOnBlue));
}

TEST_F(Receiver, WithEveryNameTakenNothingIsOverwrittenAndTheExitCodeSaysSo) {
    for (unsigned number = 0; number < 1000; ++number) {
        FileName name;
        make_file_name(number, name);
        write_file(name, "old");
    }
    EXPECT_EQ(receive({1, 2, 3}), kNoFreeNameExit);
    EXPECT_NE(kNoFreeNameExit, 0);
    EXPECT_EQ(directory_entries().size(), 1000u);
    EXPECT_EQ(read_file("atari.000"), "old");
    EXPECT_EQ(read_file("atari.999"), "old");
    EXPECT_TRUE(shows(*at_final_wait_, 20, 15,
                      "      Brak wolnej nazwy: atari.000 - atari.999 zaj\xA9te", kLightRedOnBlue));
    EXPECT_TRUE(shows(*at_final_wait_, 19, 23, kAnyKey, kYellowOnBrown));
    EXPECT_EQ(console_.runs(), (std::vector<TextRun>{{0x07, "Do zobaczenia...\n"}}));
}

TEST_F(Receiver, AFullStoreGoesOnReceivingAndShowsWhatItDropped) {
    std::vector<std::uint8_t> bytes(150);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i);
    }
    sender_.send_bytes(bytes);
    sender_.send_end_marker();
    keyboard_.press_after_transfer();
    ReceiveStore store(100);
    EXPECT_EQ(run(store), 0);
    EXPECT_TRUE(sender_.everything_sent());
    EXPECT_EQ(read_file("atari.000"), std::string(bytes.begin(), bytes.begin() + 100));
    const TextScreen& model = *at_final_wait_;
    EXPECT_TRUE(shows(model, 30, 12,
                      "Odebra\x88"
                      "em bajt\xA2w: 150 ",
                      kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 30, 13,
                      "Pomin\xA5\x88"
                      "em bajt\xA2w: 50 ",
                      kWhiteOnBlue));
    EXPECT_TRUE(shows(model, 20, 14,
                      "Brak pami\xA9"
                      "ci! Dalszych bajt\xA2w nie zapisuj\xA9.",
                      kLightRedOnBlue));
}

TEST(ReceiveStore, GrowsBlockByBlockAndReadsBackAcrossBlocks) {
    ReceiveStore store;
    const std::uint32_t count = 0x10000 * 3 + 17;  // the first block, a second of twice its size
    for (std::uint32_t i = 0; i < count; ++i) {
        ASSERT_TRUE(store.add(static_cast<std::uint8_t>(i * 7)));
    }
    EXPECT_EQ(store.stored(), count);
    EXPECT_EQ(store.dropped(), 0u);
    std::vector<std::uint8_t> back(40);
    store.read(0x10000 - 20, back.data(), back.size());
    for (std::uint32_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i], static_cast<std::uint8_t>((0x10000 - 20 + i) * 7)) << i;
    }
}

}  // namespace
}  // namespace lptrecv
