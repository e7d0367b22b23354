// The three DB emitters: worked texts, the line breaks, and the same text for
// any cutting of the input into pieces.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialect.h"
#include "dialect_emitters.h"
#include "line_emitter.h"
#include "number_emitter.h"
#include "quoted_emitter.h"
#include "reference_text.h"

namespace asmsource {
namespace {

using test::bytes_of_default_lines;
using test::mixed_bytes;
using test::reference_lines;
using test::reference_numbers;
using test::reference_quoted;

// Runs a fresh emitter over `input` handed over in pieces of the given
// lengths (the rest in one piece), each call with `room` bytes of room in a
// buffer of exactly that size, so the sanitizer build catches any text
// written past it.
template <typename Emitter>
std::string emit(const std::string& input, const std::vector<std::size_t>& pieces, std::size_t room,
                 Emitter emitter = Emitter()) {
    std::string text;
    auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
    std::size_t at = 0;
    for (std::size_t piece = 0; at < input.size(); ++piece) {
        std::size_t count =
            std::min(piece < pieces.size() ? pieces[piece] : input.size(), input.size() - at);
        for (std::size_t end = at + count; at < end;) {
            std::vector<std::uint8_t> buffer(room);
            Emitted emitted = emitter.take(bytes + at, end - at, buffer.data(), room);
            EXPECT_GT(emitted.taken, 0u) << "enough room takes a byte";
            EXPECT_LE(emitted.written, room);
            if (emitted.taken == 0) {
                return text;
            }
            text.append(buffer.begin(),
                        buffer.begin() + static_cast<std::ptrdiff_t>(emitted.written));
            at += emitted.taken;
        }
    }
    std::vector<std::uint8_t> ending(Emitter::kMostEndingText);
    text.append(ending.begin(),
                ending.begin() + static_cast<std::ptrdiff_t>(emitter.finish(ending.data())));
    return text;
}

template <typename Emitter>
std::string emit_whole(const std::string& input, Emitter emitter = Emitter()) {
    return emit<Emitter>(input, {}, (input.size() + 1) * Emitter::kMostTextPerByte, emitter);
}

// The text of the whole input at once, after checking that the same comes
// out for pieces of every size from 1 to 80, for two pieces cut at every
// point, and for text room from the least an emitter needs upwards.
template <typename Emitter>
std::string emit_checking_splits(const std::string& input, Emitter emitter = Emitter()) {
    std::string whole = emit_whole<Emitter>(input, emitter);
    std::size_t room = (input.size() + 1) * Emitter::kMostTextPerByte;
    for (std::size_t piece = 1; piece <= 80; ++piece) {
        EXPECT_EQ(
            emit<Emitter>(input, std::vector<std::size_t>(input.size(), piece), room, emitter),
            whole)
            << "pieces of " << piece;
    }
    for (std::size_t cut = 1; cut < input.size() && input.size() < 400; ++cut) {
        EXPECT_EQ(emit<Emitter>(input, {cut}, room, emitter), whole) << "cut at " << cut;
    }
    constexpr std::size_t kLeast = Emitter::kMostTextPerByte;
    for (std::size_t small : {kLeast, kLeast + 1, kLeast + 3, 2 * kLeast + 5, 3 * kLeast + 7}) {
        EXPECT_EQ(emit<Emitter>(input, {}, small, emitter), whole) << "room of " << small;
    }
    return whole;
}

std::string times(std::size_t count, char c) { return std::string(count, c); }

struct Case {
    const char* what;
    std::string input;
    std::string text;
};

TEST(QuotedEmitter, WritesRunsInQuotesAndCrLfQuoteAsNumbers) {
    const Case cases[] = {
        {"worked example", "Hi\"\r\nA\r\n", " DB \"Hi\",34,13,10,\"A\",13,10,\r\n"},
        {"73 letters, CR LF y z: the LF begins the second line", times(73, 'x') + "\r\nyz",
         " DB \"" + times(73, 'x') + "\",13,\r\n DB 10,\"yz\"\r\n"},
        {"empty input: only the ending line end", "", "\r\n"},
        {"one double quote", "\"", " DB 34,\r\n"},
        {"ends with an ordinary byte: closing quote", "\r\nab", " DB 13,10,\"ab\"\r\n"},
        {"exactly 74 ordinary bytes: one line", times(74, 'a'),
         " DB \"" + times(74, 'a') + "\"\r\n"},
        {"76 ordinary bytes: the open run closes and reopens", times(76, 'a'),
         " DB \"" + times(74, 'a') + "\"\r\n DB \"aa\"\r\n"},
        {"a line beginning with a number", times(74, 'a') + "\"b",
         " DB \"" + times(74, 'a') + "\"\r\n DB 34,\"b\"\r\n"},
        {"a line ending with a number keeps its comma", times(73, 'a') + "\rb",
         " DB \"" + times(73, 'a') + "\",13,\r\n DB \"b\"\r\n"},
        {"control codes and high bytes are copied between the quotes",
         std::string("\0\t\x1a\x7f\x80\xff", 6),
         std::string(" DB \"\0\t\x1a\x7f\x80\xff\"\r\n", 14)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emit_checking_splits<QuotedEmitter>(c.input), c.text) << c.what;
    }
}

TEST(NumberEmitter, WritesFifteenDecimalNumbersALine) {
    std::string sixteen;
    for (int value = 0; value < 17; ++value) {
        sixteen += static_cast<char>(value);
    }
    const Case cases[] = {
        {"worked example", sixteen, "\r\n DB 0,1,2,3,4,5,6,7,8,9,10,11,12,13,14\r\n DB 15,16\r\n"},
        {"empty input: only the final line end", "", "\r\n"},
        {"exactly 15 bytes: one line", times(15, 'A'),
         "\r\n DB 65,65,65,65,65,65,65,65,65,65,65,65,65,65,65\r\n"},
        {"16 bytes: a line of 15 and a line of 1", times(16, 'A'),
         "\r\n DB 65,65,65,65,65,65,65,65,65,65,65,65,65,65,65\r\n DB 65\r\n"},
        {"line ends and quotes are numbers like any other", std::string("\0\n\r\"\xff\x63\x64", 7),
         "\r\n DB 0,10,13,34,255,99,100\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emit_checking_splits<NumberEmitter>(c.input), c.text) << c.what;
    }
}

TEST(NumberEmitter, WritesEveryByteValueInDecimal) {
    std::string all;
    for (int value = 0; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    EXPECT_EQ(emit_whole<NumberEmitter>(all), reference_numbers(all));
}

std::string db_line(const std::string& line) {
    return " DB \"" + line + times(line.size() < 70 ? 70 - line.size() : 0, ' ');
}
const std::string kClose = "eol\"\r\n";
const std::string kFinal = "eol\"  ";

TEST(LineEmitter, WritesOneFixedWidthDbLinePerTextLine) {
    const Case cases[] = {
        {"worked example: 243 bytes", "ab\r\ncde\r\n",
         db_line("ab") + kClose + db_line("cde") + kClose + db_line("") + kFinal},
        {"without the last line end: 162 bytes", "ab\r\ncde",
         db_line("ab") + kClose + db_line("cde") + kFinal},
        {"empty input: one empty DB line", "", db_line("") + kFinal},
        {"70 bytes: no fill", times(70, 'a'), " DB \"" + times(70, 'a') + kFinal},
        {"69 bytes: one blank", times(69, 'a'), " DB \"" + times(69, 'a') + " " + kFinal},
        {"71 bytes: no fill, a longer line", times(71, 'a') + "\r\n",
         " DB \"" + times(71, 'a') + kClose + db_line("") + kFinal},
        {"LF CR ends a line like CR LF", "a\n\rb", db_line("a") + kClose + db_line("b") + kFinal},
        {"CR LF then LF CR: an empty line between", "a\r\n\n\rb",
         db_line("a") + kClose + db_line("") + kClose + db_line("b") + kFinal},
        {"a double quote, tab, 26 and high bytes are copied and counted", "\"\t\x1a\xc8",
         db_line("\"\t\x1a\xc8") + kFinal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emit_checking_splits<LineEmitter>(c.input), c.text) << c.what;
    }
}

TEST(LineEmitter, ALoneCrOrLfEndsALineOnItsOwn) {
    const Case cases[] = {
        {"LF only", "a\nb\n", db_line("a") + kClose + db_line("b") + kClose + db_line("") + kFinal},
        {"CR only", "a\rb", db_line("a") + kClose + db_line("b") + kFinal},
        {"CR CR: two line ends", "a\r\rb",
         db_line("a") + kClose + db_line("") + kClose + db_line("b") + kFinal},
        {"LF LF CR: a lone LF, then a pair", "a\n\n\rb",
         db_line("a") + kClose + db_line("") + kClose + db_line("b") + kFinal},
        {"CR CR LF: a lone CR, then a pair", "a\r\r\nb",
         db_line("a") + kClose + db_line("") + kClose + db_line("b") + kFinal},
        {"a lone CR at the end", "a\r", db_line("a") + kClose + db_line("") + kFinal},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(emit_checking_splits<LineEmitter>(c.input), c.text) << c.what;
    }
}

TEST(LineEmitter, CopiesLinesLongerThanASixteenBitCountWhole) {
    std::string input = times(70000, 'q') + "\r\n" + times(40000, 'r');
    EXPECT_EQ(emit<LineEmitter>(input, std::vector<std::size_t>(200, 1000), 4096),
              " DB \"" + times(70000, 'q') + kClose + " DB \"" + times(40000, 'r') + kFinal);
}

// Long mixed inputs against the texts built line by line.
TEST(Emitters, AgreeWithTheLineByLineTextsOnMixedInput) {
    for (unsigned seed = 0; seed < 4; ++seed) {
        std::string input = mixed_bytes(2049, seed);
        EXPECT_EQ(emit_checking_splits<QuotedEmitter>(input), reference_quoted(input)) << seed;
        EXPECT_EQ(emit_checking_splits<NumberEmitter>(input), reference_numbers(input)) << seed;
        EXPECT_EQ(emit_checking_splits<LineEmitter>(input), reference_lines(input)) << seed;
    }
}

// What an assembler makes of a dialect's lines, the way the assemblers were
// measured to read them: each line is the directive and items separated by
// commas, an item a decimal number or a string (its prefix, the quote, raw
// bytes, the quote). Also checks the lines' shape: CR LF at every end, no
// line that ends with a comma, `items_per_line` bytes a line but the last.
std::string assembled(const Dialect& dialect, const std::string& text, std::size_t items_per_line,
                      bool check_items = true) {
    const std::string directive = dialect.directive;
    const std::string open = std::string(dialect.string_prefix) + static_cast<char>(dialect.quote);
    std::string bytes;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            throw std::runtime_error("a line without CR LF at " + std::to_string(at));
        }
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line.empty() || line.rfind(dialect.comment, 0) == 0) {
            continue;
        }
        if (dialect.most_characters != 0) {
            EXPECT_LE(line.size(), dialect.most_characters) << line;
        }
        EXPECT_EQ(line.compare(0, directive.size(), directive), 0) << line;
        EXPECT_NE(line.back(), ',') << line;
        const std::size_t before = bytes.size();
        for (std::size_t item = directive.size(); item < line.size();) {
            if (line.compare(item, open.size(), open) == 0) {
                const std::size_t close =
                    line.find(static_cast<char>(dialect.quote), item + open.size());
                EXPECT_NE(close, std::string::npos) << line;
                for (std::size_t k = item + open.size(); k < close; ++k) {
                    EXPECT_TRUE(stands_raw(dialect, static_cast<std::uint8_t>(line[k]))) << line;
                }
                bytes += line.substr(item + open.size(), close - item - open.size());
                item = close + 1;
            } else {
                std::size_t digits = item;
                while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
                    ++digits;
                }
                EXPECT_GT(digits, item) << line;
                bytes += static_cast<char>(std::stoi(line.substr(item, digits - item)));
                item = digits;
            }
            if (item < line.size()) {
                EXPECT_EQ(line[item], ',') << line;
                ++item;
            }
        }
        if (dialect.most_bytes != 0) {
            EXPECT_LE(bytes.size() - before, dialect.most_bytes) << line;
        }
        // A dialect with limits may go on in a new line before that.
        const bool limited = dialect.most_characters != 0 || dialect.most_bytes != 0;
        if (check_items && !limited && at < text.size()) {
            EXPECT_EQ(bytes.size() - before, items_per_line) << line;
        }
    }
    return bytes;
}

const char* const kDialectNames[] = {"ca65", "mads", "xasm", "atasm", "xa"};

TEST(DialectEmitters, WriteEachAssemblersDirectiveAndQuoting) {
    const std::string input = "Hi\"\r\nA" + std::string(1, '\0') + "\x9b^";
    const struct Case {
        const char* dialect;
        const char* quoted;
        const char* numbers;
    } cases[] = {
        {"ca65", " .byte \"Hi\",34,13,10,\"A\",0,155,\"^\"\r\n",
         "\r\n .byte 72,105,34,13,10,65,0,155,94\r\n"},
        {"mads", " dta c\"Hi\",34,13,10,c\"A\",0,155,c\"^\"\r\n",
         "\r\n dta 72,105,34,13,10,65,0,155,94\r\n"},
        {"xa", " .byt \"Hi\",34,13,10,\"A\",0,155,94\r\n",
         "\r\n .byt 72,105,34,13,10,65,0,155,94\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialect);
        const Dialect& dialect = *find_dialect(c.dialect);
        EXPECT_EQ(emit_whole(input, DialectItemEmitter(dialect, 74)), c.quoted);
        EXPECT_EQ(emit_whole(input, NumberEmitter(dialect.directive)), c.numbers);
    }
    const Dialect& ca65 = *find_dialect("ca65");
    // A line of 74 bytes is whole; the 75th starts the next one.
    EXPECT_EQ(emit_whole(times(74, 'a') + "\"", DialectItemEmitter(ca65, 74)),
              " .byte \"" + times(74, 'a') + "\"\r\n .byte 34\r\n");
    EXPECT_EQ(emit_whole(std::string(), DialectItemEmitter(ca65, 74)), "");
    // A text line's quote is a number; the fill and "eol" close the line.
    EXPECT_EQ(emit_whole(std::string("a\"b\nc"), DialectLineEmitter(ca65)),
              " .byte \"a\",34,\"b" + times(67, ' ') + "eol\"\r\n .byte \"c" + times(69, ' ') +
                  "eol\"\r\n");
    EXPECT_EQ(emit_whole(std::string(), DialectLineEmitter(ca65)),
              " .byte \"" + times(70, ' ') + "eol\"\r\n");
    // A line past a dialect's limit goes on in a new one: 255 characters a
    // line for atasm, 128 bytes a statement and 127 a string for xa.
    EXPECT_EQ(
        emit_whole(times(74, '\xff'), DialectItemEmitter(*find_dialect("atasm"), 74)),
        " .BYTE " +
            [] {
                std::string numbers = "255";
                for (int k = 1; k < 62; ++k) {
                    numbers += ",255";
                }
                return numbers;
            }() +
            "\r\n .BYTE 255,255,255,255,255,255,255,255,255,255,255,255\r\n");
    EXPECT_EQ(emit_whole(times(130, 'q'), DialectLineEmitter(*find_dialect("xa"))),
              " .byt \"" + times(127, 'q') + "\"\r\n .byt \"qqqeol\"\r\n");
    // The fill too: a line of 60 numbers reaches atasm's 255 characters
    // after 6 of its 10 blanks.
    std::string numbers = "200";
    for (int k = 1; k < 60; ++k) {
        numbers += ",200";
    }
    EXPECT_EQ(emit_checking_splits(times(60, '\xc8'), DialectLineEmitter(*find_dialect("atasm"))),
              " .BYTE " + numbers + ",\"" + times(6, ' ') + "\"\r\n .BYTE \"" + times(4, ' ') +
                  "eol\"\r\n");
}

TEST(DialectEmitters, NamesAreTheFiveAndTheDefaultForm) {
    for (const char* name : kDialectNames) {
        ASSERT_NE(find_dialect(name), nullptr) << name;
        EXPECT_STREQ(find_dialect(name)->name, name);
    }
    EXPECT_EQ(find_dialect("db"), nullptr);
    EXPECT_EQ(find_dialect("CA65"), nullptr);
    EXPECT_EQ(find_dialect("ca6"), nullptr);
    char line[96];
    EXPECT_STREQ(syntax_usage_line("SRCQUOTE", line),
                 "   or:  SRCQUOTE --syntax=ca65|mads|xasm|atasm|xa|db <infile> <outfile>");
}

// Every dialect gives back the input, or srclines' bytes of the default
// form, whatever the pieces the input comes in.
TEST(DialectEmitters, StandForTheBytesOfTheDefaultForm) {
    for (const char* name : kDialectNames) {
        const Dialect& dialect = *find_dialect(name);
        for (unsigned seed = 0; seed < 3; ++seed) {
            SCOPED_TRACE(std::string(name) + ", seed " + std::to_string(seed));
            const std::string input = mixed_bytes(2049, seed);
            EXPECT_EQ(assembled(dialect,
                                emit_checking_splits(input, DialectItemEmitter(dialect, 74)), 74),
                      input);
            EXPECT_EQ(assembled(dialect,
                                emit_checking_splits(input, NumberEmitter(dialect.directive)), 15),
                      input);
            EXPECT_EQ(assembled(dialect, emit_checking_splits(input, DialectLineEmitter(dialect)),
                                0, false),
                      bytes_of_default_lines(emit_whole<LineEmitter>(input)));
        }
    }
}

}  // namespace
}  // namespace asmsource
