// The SMP and DIG formats, the packer and the report's numbers.
#include <gtest/gtest.h>

#include <string>

#include "report.h"
#include "sample_file.h"
#include "sample_packer.h"
#include "wav_fixture.h"

namespace sound {
namespace {

using namespace formats;
using test::wav_file;

std::string header_of(const SampleFile& format, std::int32_t rate, std::int32_t size,
                      const char* name) {
    std::uint8_t out[kMaxFileHeaderSize];
    std::size_t length = build_file_header(format, WavHeader{1, rate, size}, name, out);
    return std::string(out, out + length);
}

// The whole sample part of a file, packed in blocks of `block` bytes.
std::string packed(const SampleFile& format, const std::string& data, std::size_t block) {
    SamplePacker packer(format);
    std::string out;
    std::uint8_t samples[64];
    for (std::size_t at = 0; at < data.size(); at += block) {
        std::string piece = data.substr(at, block);
        out.append(reinterpret_cast<const char*>(samples),
                   packer.pack(reinterpret_cast<const std::uint8_t*>(piece.data()), piece.size(),
                               samples));
    }
    out.append(reinterpret_cast<const char*>(samples), packer.finish(samples));
    return out;
}

TEST(SampleFile, HeaderFieldsOfBothFormats) {
    using namespace std::string_literals;
    // drum.wav: "drum" and zero bytes; length word 1000 = E8 03; 8000 / 124 = 64.
    EXPECT_EQ(header_of(kSmp, 8000, 1000, "drum.wav"),
              "DIGdrum"s + std::string(9, '\0') + "\xE8\x03\x40");
    EXPECT_EQ(header_of(kDig, 8000, 1000, "drum.wav"),
              "DIGdrum"s + std::string(12, '\0') + "\xE8\x03\x40");
    // The name keeps drive, directory and case, and is cut to the field.
    EXPECT_EQ(header_of(kSmp, 0, 0, "C:\\SND\\DRUMLOOP1.WAV").substr(3, 13), "C:\\SND\\DRUMLO");
    EXPECT_EQ(header_of(kDig, 0, 0, "C:\\SND\\DRUMLOOP1.WAV").substr(3, 16), "C:\\SND\\DRUMLOOP1");
}

TEST(SampleFile, NameFieldIsTheArgumentLessItsLastFourCharacters) {
    struct Case {
        const char* argument;
        std::string smp_field;
    } cases[] = {
        {"abc", std::string(13, '\0')},
        {"wave", std::string(13, '\0')},
        {"a.wav", "a" + std::string(12, '\0')},
        {"sound", "s" + std::string(12, '\0')},  // whatever the last four are
        {"", std::string(13, '\0')},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(header_of(kSmp, 0, 0, c.argument).substr(3, 13), c.smp_field) << c.argument;
        EXPECT_EQ(header_of(kDig, 0, 0, c.argument).substr(3, 16),
                  c.smp_field + std::string(3, '\0'))
            << c.argument;
    }
}

TEST(SampleFile, LengthWordAndRateByteWrap) {
    struct Case {
        std::int32_t rate;
        std::int32_t size;
        std::uint8_t rate_byte;
        std::uint16_t length_word;
    } cases[] = {
        {8000, 100000, 64, 34464}, {11025, 0, 88, 0}, {16000, 65535, 129, 65535},
        {22050, 65536, 177, 0},    {32000, 1, 2, 1},  {44100, -1, 99, 0xFFFF},
        {31744, 2, 0, 2},          {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::string header = header_of(kSmp, c.rate, c.size, "x.wav");
        ASSERT_EQ(header.size(), 19u);
        EXPECT_EQ(static_cast<std::uint8_t>(header[18]), c.rate_byte) << c.rate;
        EXPECT_EQ(static_cast<std::uint8_t>(header[16]) | static_cast<std::uint8_t>(header[17])
                                                              << 8,
                  c.length_word)
            << c.size;
        EXPECT_EQ(header_of(kDig, c.rate, c.size, "x.wav").substr(19), header.substr(16));
    }
}

TEST(SamplePacker, PairsOfTopNibblesInBothOrders) {
    using namespace std::string_literals;
    struct Case {
        std::string data;
        std::string smp;  // with the end byte
        std::string dig;
    } cases[] = {
        {"", "\0"s, ""},
        {"\x12\x34", "\x13\0"s, "\x31"},
        {"\x80\x80", "\x88\0"s, "\x88"},
        {"\x05\x0F", "\x01\0"s, "\0"s},
        {"\x9A", "\x90\0"s, "\x09"},
        {"\x0C", "\x01\0"s, "\0"s},
        {std::string("\xFF\x00\x00\xFF\x7E", 5), "\xF0\x0F\x70\0"s, "\x0F\xF0\x07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(packed(kSmp, c.data, 64), c.smp);
        EXPECT_EQ(packed(kDig, c.data, 64), c.dig);
    }
}

// Each rule is taken from its own field: a format with SMP's nibble order but
// DIG's zero rule and ending keeps its 0, and the other way round.
TEST(SamplePacker, EachRuleComesFromItsOwnField) {
    using namespace std::string_literals;
    SampleFile high_keeps_zero = kDig;
    high_keeps_zero.nibble_order = NibbleOrder::first_high;
    SampleFile low_avoids_zero = kSmp;
    low_avoids_zero.nibble_order = NibbleOrder::first_low;
    // 0x12 0x34 packs to 0x13 or 0x31 by the order; 0x05 0x0F to 0 in both.
    const std::string data("\x12\x34\x05\x0F", 4);
    for (std::size_t block : {1, 64}) {
        EXPECT_EQ(packed(high_keeps_zero, data, block), "\x13\0"s) << block;
        EXPECT_EQ(packed(low_avoids_zero, data, block), "\x31\x01\0"s) << block;
    }
}

TEST(SamplePacker, BlockBoundariesDoNotChangeTheSamples) {
    std::string data;
    for (int i = 0; i < 101; ++i) {
        data.push_back(static_cast<char>(i * 37));
    }
    std::string whole = packed(kSmp, data, 64);
    for (std::size_t block : {1, 2, 3, 7, 63}) {
        EXPECT_EQ(packed(kSmp, data, block), whole) << block;
        EXPECT_EQ(packed(kDig, data, block), packed(kDig, data, 64)) << block;
    }
    EXPECT_EQ(whole.size(), 51u + 1u);
}

TEST(Report, DurationIsRoundedFromTheExactQuotient) {
    struct Case {
        std::int32_t size;
        std::int32_t rate;
        const char* text;
    } cases[] = {
        {1000, 8000, " 0.13"},  // 0.125: a half goes away from zero
        {3, 200, " 0.02"},      // 0.015
        {26000, 8000, " 3.25"},
        {100000, 8000, "12.50"},
        {0, 8000, " 0.00"},
        {987654, 8000, "123.46"},  // wider than the field
        {-1, 8000, "-0.00"},       // negative, rounds to zero
        {-1000, 8000, "-0.13"},
        {1000, -8000, "-0.13"},
        {-100000, 8000, "-12.50"},
        {2147483647, 1, "2147483647.00"},
        {-2147483647 - 1, -1, "2147483648.00"},
        {1000, 0, " -.--"},  // no rate, no duration
        {0, 0, " -.--"},
    };
    for (const Case& c : cases) {
        char out[kDurationTextMax];
        EXPECT_EQ(std::string(out, format_duration(c.size, c.rate, out)), c.text)
            << c.size << " / " << c.rate;
    }
}

TEST(Report, FrequencyIsTheRateOver1024TruncatedTowardZero) {
    EXPECT_EQ(report_frequency(44100), 43);
    EXPECT_EQ(report_frequency(22050), 21);
    EXPECT_EQ(report_frequency(11025), 10);
    EXPECT_EQ(report_frequency(8000), 7);
    EXPECT_EQ(report_frequency(0), 0);
    EXPECT_EQ(report_frequency(-44100), -43);
}

}  // namespace
}  // namespace sound
