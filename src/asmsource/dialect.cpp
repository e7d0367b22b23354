/*
 * Holds the table of assembler dialects and answers the questions the generators put to it. A
 * run's words are read first, which gives the file names, the label and a dialect pointer, and
 * that pointer then goes to the writers of the header, the label line and the length equate. A
 * null pointer stands for the default form throughout, so each writer tests for it before it looks
 * into the table. The raw-byte test takes a reference instead, as it has no default form to answer
 * for.
 */
#include "dialect.h"

#include "decimal.h"
#include "word_reader.h"
#include "words.h"

namespace asmsource {

namespace {

// clang-format off
constexpr Dialect kDialects[] = {
    // name     directive   prefix quote comment also  characters bytes string label equate
    {"ca65",  " .byte ",  "",  '"', ";",  "",  0,     0,   0,     ":",  " = "},
    {"mads",  " dta ",    "c", '"', ";",  "",  65535, 0,   0,     "",   " equ "},
    {"xasm",  " dta ",    "c", '"', ";",  "",  0,     0,   0,     "",   " equ "},
    {"atasm", " .BYTE ",  "",  '"', ";",  "",  255,   0,   0,     "",   " = "},
    // A colon ends xa's ; comment, not its // one; ^ starts an escape.
    {"xa",    " .byt ",   "",  '"', "//", "^", 0,     128, 127,   "",   " = "},
};
// clang-format on

// The default form's label and equate.
constexpr char kDefaultLabelEnd[] = ":";
constexpr char kDefaultEquate[] = " EQU ";

bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The dialect `name` names; nullptr, and true, for the default form.
bool read_dialect(const char* name, const Dialect*& dialect) {
    dialect = find_dialect(name);
    // The default form's name also leaves `dialect` null, so only the result tells "db" from an
    // unknown name.
    return dialect != nullptr || suite::word_is(name, kDefaultFormName);
}

// Returns the place after the last character and writes no ending zero, so that calls chain; the
// caller ends the text.
char* put(char* out, const char* text) {
    while (*text != 0) {
        *out++ = *text++;
    }
    return out;
}

}  // namespace

const Dialect* find_dialect(const char* name) {
    for (const Dialect& dialect : kDialects) {
        if (suite::word_is(name, dialect.name)) {
            return &dialect;
        }
    }
    return nullptr;
}

// Apart from the program's name the line takes 64 characters, its ending zero included, so the 96
// of `out` leave 32 for the name.
const char* syntax_usage_line(const char* program, char* out) {
    char* at = put(out, "   or:  ");
    at = put(at, program);
    at = put(at, " ");
    at = put(at, kSyntaxWord);
    for (const Dialect& dialect : kDialects) {
        at = put(at, dialect.name);
        at = put(at, "|");
    }
    at = put(at, kDefaultFormName);
    at = put(at, " <infile> <outfile>");
    *at = 0;
    return out;
}

bool read_generator_words(const suite::Words& words, GeneratorWords& read) {
    // Cleared first, so a word that is not given leaves its field null.
    read = GeneratorWords{nullptr, nullptr, nullptr, nullptr};
    suite::WordReader reader;
    reader.add_value(kSyntaxWord, read_dialect, read.dialect, "a dialect");
    reader.add_text(kLabelWord, read.label, "a label");
    const suite::WordsRead words_read = reader.read(words, 0, 2, 2);
    if (!words_read.ok()) {
        return false;
    }
    read.input_name = words_read.names[0];
    read.output_name = words_read.names[1];
    return true;
}

bool is_label(const char* name) {
    if (!is_letter(name[0])) {
        return false;
    }
    std::size_t length = 1;
    for (; name[length] != 0; ++length) {
        const char c = name[length];
        // Reached only for a character that is not the ending zero: a name of 64 characters
        // passes, and the 65th, at index 64, refuses it. An empty name has already failed the
        // letter test.
        if (length == kLabelLengthMax || !(is_letter(c) || is_digit(c) || c == '_')) {
            return false;
        }
    }
    return true;
}

void write_label(suite::File& output, const char* label, const Dialect* dialect) {
    output.write(label);
    output.write(dialect == nullptr ? kDefaultLabelEnd : dialect->label_end);
}

void write_length(suite::File& output, const char* label, std::uint64_t length,
                  const Dialect* dialect) {
    char digits[suite::kDecimalDigitsMax];
    output.write(label);
    output.write("_len");
    output.write(dialect == nullptr ? kDefaultEquate : dialect->equate);
    output.write(reinterpret_cast<const std::uint8_t*>(digits),
                 suite::format_decimal(length, digits));
    output.write("\r\n");
}

void write_header(suite::File& output, const char* start, const char* input_name, const char* end,
                  const Dialect* dialect) {
    if (dialect == nullptr) {
        output.write(start);
        output.write(input_name);
        output.write(end);
        return;
    }
    output.write(dialect->comment);
    // Skips the ';' that `start` begins with, as the dialect's own comment sign has just been
    // written.
    output.write(start + 1);
    for (const char* at = input_name; *at != 0; ++at) {
        // Unsigned, so that bytes from 128 up compare above 126 and become ? even where char is
        // signed.
        const auto byte = static_cast<std::uint8_t>(*at);
        output.put(byte >= 32 && byte <= 126 ? byte : '?');
    }
    output.write(end);
}

bool stands_raw(const Dialect& dialect, std::uint8_t byte) {
    if (byte < 32 || byte > 126 || byte == dialect.quote) {
        return false;
    }
    // For xa the list is "^", so byte 94 is refused here although it is printable; an empty list
    // refuses nothing more.
    for (const char* other = dialect.also_not_raw; *other != 0; ++other) {
        if (byte == static_cast<std::uint8_t>(*other)) {
            return false;
        }
    }
    return true;
}

}  // namespace asmsource
