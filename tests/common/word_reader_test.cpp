// The command-line reader: options bound to a program's variables, the
// names after them, and the line that says what is wrong.
#include "word_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recording_console.h"

namespace suite {
namespace {

enum class Dither { diffusion, ordered, none };
constexpr Choice<Dither> kDithers[] = {
    {"diffusion", Dither::diffusion}, {"ordered", Dither::ordered}, {"none", Dither::none}};
constexpr char kDitherForm[] = "diffusion, ordered or none";

bool read_width(const char* text, int& width) {
    width = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        width = width * 10 + (*text - '0');
    }
    return *text == 0 && width > 0;
}

bool label_like(const char* text) { return text[0] >= 'A' && text[0] <= 'Z'; }

// What a converter's call gave: its options and its two names, or what is
// wrong with it and the line that says so.
struct Converter {
    bool lf = false;
    Dither dither = Dither::diffusion;
    int width = 160;
    const char* label = nullptr;
    WordsRead read;
    std::string line;
};

Converter read_converter(const std::vector<const char*>& typed) {
    Words words;
    for (const char* word : typed) {
        words.add(word);
    }
    Converter call;
    WordReader reader;
    reader.add_switch("--lf", call.lf);
    reader.add_choice("--dither=", kDithers, call.dither, kDitherForm);
    reader.add_value("--width=", read_width, call.width, "a number from 1 on");
    reader.add_text("--label=", call.label, "a label, A to Z first", label_like);
    call.read = reader.read(words, 0, 2, 2);
    test::RecordingConsole console;
    show_fault(console, call.read);
    call.line = console.plain_text();
    return call;
}

TEST(WordReader, ReadsAConvertersOptionsAndItsTwoNames) {
    const Converter call =
        read_converter({"--width=320", "--lf", "--dither=none", "--label=DATA", "in", "out"});
    ASSERT_TRUE(call.read.ok()) << call.line;
    EXPECT_TRUE(call.lf);
    EXPECT_EQ(call.dither, Dither::none);
    EXPECT_EQ(call.width, 320);
    EXPECT_STREQ(call.label, "DATA");
    ASSERT_EQ(call.read.name_count, 2);
    EXPECT_STREQ(call.read.names[0], "in");
    EXPECT_STREQ(call.read.names[1], "out");

    const Converter plain = read_converter({"in", "out"});
    ASSERT_TRUE(plain.read.ok());
    EXPECT_FALSE(plain.lf);
    EXPECT_EQ(plain.dither, Dither::diffusion);
    EXPECT_EQ(plain.width, 160);
    EXPECT_EQ(plain.label, nullptr);
}

// Two words are always the two names, whatever they look like.
TEST(WordReader, TakesTheLastWordsForTheNamesWhateverTheyLookLike) {
    for (const std::vector<const char*>& typed :
         {std::vector<const char*>{"--lf", "out"}, {"--dither=floyd", "-x"}, {"--lf", "-", "-"}}) {
        const Converter call = read_converter(typed);
        ASSERT_TRUE(call.read.ok()) << call.line;
        EXPECT_STREQ(call.read.names[0], typed[typed.size() - 2]);
        EXPECT_STREQ(call.read.names[1], typed[typed.size() - 1]);
    }
}

TEST(WordReader, SaysWhatIsWrongInOneLine) {
    using Fault = WordsRead::Fault;
    const struct Case {
        std::vector<const char*> typed;
        Fault fault;
        const char* line;
    } cases[] = {
        {{"--dither=floyd", "in", "out"},
         Fault::bad_value,
         "--dither=floyd: diffusion, ordered or none\n"},
        {{"--width=320X", "in", "out"}, Fault::bad_value, "--width=320X: a number from 1 on\n"},
        {{"--label=data", "in", "out"}, Fault::bad_value, "--label=data: a label, A to Z first\n"},
        {{"--width", "320", "in", "out"},
         Fault::no_value,
         "--width needs its value: a number from 1 on\n"},
        {{"--floyd", "in", "out"}, Fault::unknown_option, "Unknown option --floyd\n"},
        {{"--lf", "--lf", "in", "out"}, Fault::repeated, "--lf is given twice\n"},
        {{"--dither=none", "--dither=ordered", "in", "out"},
         Fault::repeated,
         "--dither is given twice\n"},
        // A wrong number of names needs no line: the usage screen says it.
        {{"in"}, Fault::names, ""},
        {{"in", "out", "more"}, Fault::names, ""},
        {{}, Fault::names, ""},
        {{"--lf"}, Fault::names, ""},
    };
    for (const Case& c : cases) {
        const Converter call = read_converter(c.typed);
        EXPECT_EQ(call.read.fault, c.fault) << c.line;
        EXPECT_EQ(call.line, c.line);
    }
}

// A program of commands: the options anywhere after the command, in any
// case, a word with the next word as its value, and any number of names.
TEST(WordReader, ReadsOptionsAnywhereInAnyCase) {
    Words words;
    for (const char* word : {"extract", "disk.atr", "A.TXT", "-c", "out", "B.TXT", "--ENHANCED"}) {
        words.add(word);
    }
    bool enhanced = false;
    const char* directory = nullptr;
    WordReader reader(WordReader::Placement::anywhere, WordReader::Case::any);
    reader.add_switch("--enhanced", enhanced);
    reader.add_next_word("-C", directory, "a folder");
    const WordsRead read = reader.read(words, 1, 1, Words::kMaxWords);
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(enhanced);
    EXPECT_STREQ(directory, "out");
    ASSERT_EQ(read.name_count, 3);
    EXPECT_STREQ(read.names[2], "B.TXT");

    Words unknown;
    for (const char* word : {"list", "-x", "disk.atr"}) {
        unknown.add(word);
    }
    EXPECT_EQ(reader.read(unknown, 1, 1, 1).fault, WordsRead::Fault::unknown_option);
    Words last;
    for (const char* word : {"extract", "disk.atr", "-C"}) {
        last.add(word);
    }
    EXPECT_EQ(reader.read(last, 1, 1, 5).fault, WordsRead::Fault::no_value);
}

}  // namespace
}  // namespace suite
