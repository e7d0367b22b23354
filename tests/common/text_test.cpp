// Words, decimal numbers, code page 852 and the failure line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp852.h"
#include "decimal.h"
#include "failure.h"
#include "words.h"

namespace suite {
namespace {

std::vector<std::string> split(const std::string& tail) {
    std::vector<char> storage(tail.size() + 1);
    Words words;
    split_command_tail(tail.data(), tail.size(), storage.data(), words);
    std::vector<std::string> result;
    for (int i = 0; i < words.count(); ++i) {
        result.emplace_back(words[i]);
    }
    return result;
}

TEST(Words, CommandTailSplitsAtBlanksAndControlCharacters) {
    struct Case {
        std::string tail;
        std::vector<std::string> words;
    } cases[] = {
        {"", {}},
        {"   \t\r", {}},
        {" drum.wav drum.smp\r", {"drum.wav", "drum.smp"}},
        {"\tA\x01"
         "b\x1F"
         "C:\\SND\\X.WAV  ",
         {"A", "b", "C:\\SND\\X.WAV"}},
        {"\"quoted word\"", {"\"quoted", "word\""}},  // no quoting
        {"\x80\xFF", {"\x80\xFF"}},                   // bytes above 127 belong to words
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split(c.tail), c.words) << "tail: " << c.tail;
    }
}

TEST(Words, WordsPastTheLimitAreStillCounted) {
    Words words;
    for (int i = 0; i < Words::kMaxWords + 3; ++i) {
        words.add("x");
    }
    EXPECT_EQ(words.count(), Words::kMaxWords + 3);
    // A loop up to count() reads empty words past the kept ones.
    EXPECT_STREQ(words[Words::kMaxWords - 1], "x");
    EXPECT_STREQ(words[Words::kMaxWords + 2], "");
    EXPECT_STREQ(words[-1], "");
}

TEST(Decimal, NoLeadingBlanksOrZerosAndASign) {
    struct Case {
        std::int64_t value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {100000, "100000"},
        {INT64_MIN, "-9223372036854775808"},
        {INT64_MAX, "9223372036854775807"},
    };
    for (const Case& c : cases) {
        char out[kDecimalDigitsMax];
        EXPECT_EQ(std::string(out, format_decimal(c.value, out)), c.text);
    }
    char out[kDecimalDigitsMax];
    EXPECT_EQ(std::string(out, format_decimal(UINT64_MAX, out)), "18446744073709551615");
}

TEST(Cp852, PolishLettersBoxDrawingAndAscii) {
    struct Case {
        std::uint8_t byte;
        const char* utf8;
    } cases[] = {
        {'A', "A"},  {0xA9, "ę"}, {0x98, "ś"},      {0x86, "ć"}, {0xA2, "ó"},
        {0x88, "ł"}, {0xBD, "Ż"}, {0xC9, "╔"},      {0xCD, "═"}, {0xDB, "█"},
        {0xDC, "▄"}, {0xDF, "▀"}, {0xFF, "\u00A0"},
    };
    for (const Case& c : cases) {
        char out[4];
        EXPECT_EQ(std::string(out, cp852_to_utf8(c.byte, out)), c.utf8) << int{c.byte};
    }
}

TEST(FailureLine, ThreeDigitsOperationAndLineInHexadecimal) {
    char out[40];
    EXPECT_EQ(std::string(out, format_failure_line(100, Operation::read, 0x7C, out)),
              "Runtime error 100 at 0003:007C.\n");
    EXPECT_EQ(std::string(out, format_failure_line(2, Operation::open, 0xFFFF, out)),
              "Runtime error 002 at 0001:FFFF.\n");
}

}  // namespace
}  // namespace suite
