// What a WAV header's 44 bytes give to warn of, and the rates of the
// warning about the rate.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "wav_findings.h"
#include "wav_fixture.h"

namespace sound {
namespace {

using namespace formats;

using Findings = std::vector<WavFinding>;

std::string le16(std::uint16_t value) {
    return {static_cast<char>(value), static_cast<char>(value >> 8)};
}
std::string le32(std::uint32_t value) {
    return le16(static_cast<std::uint16_t>(value)) + le16(static_cast<std::uint16_t>(value >> 16));
}

// Bytes put over the header at `offset`.
struct Patch {
    std::size_t offset;
    std::string bytes;
};

Findings judged(const std::vector<Patch>& patches) {
    // The canonical header of 8-bit mono at 7936 Hz (N = 64), which the
    // patches change.
    std::uint8_t block[kWavHeaderSize];
    build_mono_8bit_wav_header(7936, 1000, block);
    for (const Patch& patch : patches) {
        std::memcpy(block + patch.offset, patch.bytes.data(), patch.bytes.size());
    }
    const WavFindings findings = judge_wav_header(block);
    return Findings(findings.items, findings.items + findings.count);
}

TEST(WavFindings, EachFaultOfTheHeaderGivesItsOwnInAFixedOrder) {
    using enum WavFinding;
    struct Case {
        const char* what;
        std::vector<Patch> patches;
        Findings findings;
    } cases[] = {
        {"canonical", {}, {}},
        {"the lowest rate, 124 Hz", {{24, le32(124)}}, {}},
        {"the highest rate, 31620 Hz", {{24, le32(31620)}}, {}},
        {"16 bits a sample", {{34, le16(16)}}, {not_8_bit}},
        {"stereo", {{22, le16(2)}}, {not_mono}},
        {"no channels", {{22, le16(0)}}, {not_mono}},
        {"float samples", {{20, le16(3)}}, {not_pcm}},
        {"a LIST chunk before the data", {{36, "LIST"}}, {other_layout}},
        {"an 18-byte format chunk",
         {{16, le32(18)}, {36, std::string("\0\0da", 4)}},
         {other_layout}},
        {"8000 Hz", {{24, le32(8000)}}, {rate}},
        {"44100 Hz", {{24, le32(44100)}}, {rate}},
        {"31744 Hz, 256 x 124: a rate byte of 0", {{24, le32(31744)}}, {rate}},
        {"32240 Hz, 260 x 124: it wraps", {{24, le32(32240)}}, {rate}},
        {"rate 0", {{24, le32(0)}}, {rate}},
        {"a negative rate", {{24, le32(static_cast<std::uint32_t>(-7936))}}, {rate}},
        {"a recorder's 16-bit stereo at 44100 Hz with tags",
         {{22, le16(2)}, {24, le32(44100)}, {34, le16(16)}, {36, "LIST"}},
         {other_layout, not_8_bit, not_mono, rate}},
        {"every fault of the fields",
         {{16, le32(18)}, {20, le16(3)}, {22, le16(2)}, {24, le32(48000)}, {34, le16(32)}},
         {other_layout, not_pcm, not_8_bit, not_mono, rate}},
        // Without "fmt " at 12 the fields are not where they are read.
        {"a JUNK chunk before the format chunk",
         {{12, "JUNK"}, {16, le32(28)}, {20, le32(0)}, {24, le32(0)}, {34, le16(0)}},
         {other_layout}},
        // Not a WAV at all: one finding, whatever the fields hold.
        {"big-endian RIFX", {{0, "RIFX"}}, {not_wav}},
        {"a RIFF of another kind, with stereo 16-bit fields",
         {{8, "AVI "}, {22, le16(2)}, {34, le16(16)}},
         {not_wav}},
        {"a JPEG's first 44 bytes", {{0, test::kJpegStart}}, {not_wav}},
        {"zeros", {{0, std::string(44, '\0')}}, {not_wav}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judged(c.patches), c.findings) << c.what;
    }
}

TEST(WavFindings, TheRatePlayedAndTheRateToMakeIt) {
    struct Case {
        std::int32_t rate, played, suited;
    } cases[] = {
        {7936, 7936, 7936},    {8000, 7936, 7936},    {22050, 21948, 21948}, {44100, 12276, 31620},
        {31620, 31620, 31620}, {31743, 31620, 31620}, {31744, 0, 31620},     {32000, 248, 31620},
        {124, 124, 124},       {123, 0, 7936},        {0, 0, 7936},          {-7936, 23808, 7936},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(played_rate(c.rate), c.played) << c.rate;
        EXPECT_EQ(suited_rate(c.rate), c.suited) << c.rate;
    }
}

}  // namespace
}  // namespace sound
