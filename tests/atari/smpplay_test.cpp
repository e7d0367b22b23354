// SMPPLAY in atari800: SMP and DIG files made by the real sndpack and
// sndnybl play through POKEY channel 1 as the converters mean them. In the
// POKEY record (one line a scan line) AUDC1 holds $10 + each sample of the
// recording in the format's order, each for the scan lines its rate gives,
// ending where the format ends; the screen says what plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "atari_machine.h"
#include "smpplay_playback.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

constexpr std::uint16_t kColor2 = 0x2C6;       // the editor's background colour
constexpr std::uint16_t kDosvec = 0x0A;        // DOS's entry
constexpr std::uint16_t kStandInDos = 0x0600;  // a free page

std::string wav_data(const std::string& wav) { return wav.substr(44); }

// Both converters keep the top four bits of each byte and pair a last lone
// byte with 0.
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

// Bytes from a fixed sequence, none below 0x10, so that no SMP pair packs
// to 0 (which SNDPACK turns into 1).
std::string noise(std::size_t size, std::uint32_t seed) {
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes.push_back(static_cast<char>(0x10 + (seed >> 16) % 0xF0));
    }
    return bytes;
}

std::string example_wav() { return read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav"); }

// A recording at 1240 Hz (rate byte 10) of an odd number of bytes.
std::string odd_wav() { return wav_of(1240, "\x10\x32\x54\x76\x98\xBA\xDC"); }

// 22,050 and 31,620 Hz: rate bytes 177 and 255, the highest.
std::string fast_wav() { return wav_of(22050, noise(3000, 1)); }
std::string fastest_wav() { return wav_of(31620, noise(3000, 2)); }

TEST(Smpplay, PlaysConvertedFilesAtTheirRateOnPal) {
    const std::string chirp = example_wav();
    const std::string odd = odd_wav();
    // Pairs of bytes below 0x10 pack into DIG bytes of 0, which play too.
    const std::string zeros_wav = wav_of(2480, "\x80\x05\x0F\x07\x03\x90\xF0\x00\x00\x40");
    // An SMP whose fourth sample byte is 0: it ends there, before the rest.
    const std::string early_data = noise(12, 3);
    std::string early = converted("sndpack", wav_of(2480, early_data));
    early[19 + 3] = 0;

    std::vector<SampleCase> cases = {
        played("CHIRP.SMP", "sndpack", chirp, top_nibbles(wav_data(chirp)), 64),
        played("CHIRP.DIG", "sndnybl", chirp, top_nibbles(wav_data(chirp)), 64),
        played("ODD.SMP", "sndpack", odd, top_nibbles(wav_data(odd)), 10),
        played("ODD.DIG", "sndnybl", odd, top_nibbles(wav_data(odd)), 10),
        played("ZEROS.DIG", "sndnybl", zeros_wav, top_nibbles(wav_data(zeros_wav)), 20),
        {"EARLY.SMP", early, top_nibbles(early_data.substr(0, 6)), 20,
         playing(top_nibbles(early_data.substr(0, 6)), 20)},
        played("FAST.DIG", "sndnybl", fast_wav(), top_nibbles(wav_data(fast_wav())), 177),
        played("FASTEST.SMP", "sndpack", fastest_wav(), top_nibbles(wav_data(fastest_wav())), 255),
        refused("SLOW.SMP", converted("sndpack", wav_of(123, "\x12\x34")),
                "Rate 0, nothing to play: H:SLOW.SMP"),
        refused("CHIRP.WAV", chirp, "Not .SMP or .DIG: H:CHIRP.WAV"),
        refused("NONE.DIG", "", "File too short: H:NONE.DIG"),
        refused("EMPTY.SMP", converted("sndpack", wav_of(8000, "")), "No samples: H:EMPTY.SMP"),
        refused("PICTURE.DIG", std::string("GFX\x0F") + std::string(40, '\x55'),
                "Not a sample file: H:PICTURE.DIG"),
    };
    play_all(AtariMachine::TvSystem::pal, kPalLines, cases);
}

TEST(Smpplay, PlaysAtTheSameRatesOnNtsc) {
    const std::string chirp = example_wav();
    const std::string odd = odd_wav();
    play_all(AtariMachine::TvSystem::ntsc, kNtscLines,
             {
                 played("CHIRP.DIG", "sndnybl", chirp, top_nibbles(wav_data(chirp)), 64),
                 played("ODD.SMP", "sndpack", odd, top_nibbles(wav_data(odd)), 10),
                 played("FASTEST.SMP", "sndpack", fastest_wav(),
                        top_nibbles(wav_data(fastest_wav())), 255),
             });
}

// A file longer than the free memory plays its first part and says so; a
// key stops it; the screen and POKEY are back as they were. A missing file
// is only a message, and RETURN alone goes to DOS.
TEST(Smpplay, LongFileIsCutAKeyStopsItTheScreenComesBackAndReturnLeaves) {
    AtariMachine atari(
        AtariMachine::Options{.tv = AtariMachine::TvSystem::pal, .record_pokey = true});
    const std::string data = noise(80000, 4);  // 40,000 sample bytes, more than memory
    atari.put_file("LONG.DIG", converted("sndnybl", wav_of(8000, data)));
    atari.start("SMPPLAY.XEX");
    ASSERT_TRUE(atari.wait_for_text(kSmpplayPrompt)) << atari.log();

    atari.type("H:NOSUCH.SMP\n");
    EXPECT_EQ(answer_to(atari, "H:NOSUCH.SMP"),
              std::vector<std::string>{"  File not found: H:NOSUCH.SMP"});

    atari.type("H:LONG.DIG\n");
    ASSERT_TRUE(atari.wait_for_text("Playing the first", std::chrono::seconds(30)));
    atari.press_key("space");
    std::vector<std::string> answer = answer_to(atari, "H:LONG.DIG");
    ASSERT_EQ(answer.size(), 4u) << ::testing::PrintToString(answer);
    EXPECT_EQ(answer[0], "  Longer than free memory: cut");
    unsigned long first = 0;
    unsigned long begun = 0;
    ASSERT_EQ(std::sscanf(answer[1].c_str(), "  Playing the first %lu samples", &first), 1);
    EXPECT_GT(first, 60000u);  // the program leaves some 33 KB
    EXPECT_LT(first, data.size());
    ASSERT_EQ(std::sscanf(answer[3].c_str(), "  Stopped after %lu samples", &begun), 1);
    EXPECT_LT(begun, first);

    // The screen shows the editor again, not the border colour of DMA off.
    const std::uint8_t background = static_cast<std::uint8_t>(atari.memory(kColor2, 1)[0]);
    EXPECT_EQ(atari.screenshot().playfield_colour(80, 96), background);

    // RETURN alone jumps to DOS through DOSVEC: here a stand-in for DOS that
    // turns the border to $36.
    atari.poke(kStandInDos, std::string("\xA9\x36\x8D\xC8\x02\x4C\x05\x06", 8));
    atari.poke(kDosvec, std::string("\x00\x06", 2));
    atari.type("\n");
    atari.wait_for_screen([](const AtariScreen& screen) { return screen.colour(0, 0) == 0x36; });

    atari.stop();
    std::vector<Playback> found = playbacks(atari.pokey_record());
    ASSERT_EQ(found.size(), 1u);
    Samples samples = top_nibbles(data);
    samples.resize(begun);
    expect_playback(found[0], samples, 64, kPalLines, "LONG.DIG", true);
}

}  // namespace
}  // namespace suite::test
