#include "dialect.h"

#include "words.h"

namespace asmsource {

namespace {

// clang-format off
constexpr Dialect kDialects[] = {
    // name     directive   prefix quote comment also  characters bytes string
    {"ca65",  " .byte ",  "",  '"', ";",  "",  0,     0,   0},
    {"mads",  " dta ",    "c", '"', ";",  "",  65535, 0,   0},
    {"xasm",  " dta ",    "c", '"', ";",  "",  0,     0,   0},
    {"atasm", " .BYTE ",  "",  '"', ";",  "",  255,   0,   0},
    // A colon ends xa's ; comment, not its // one; ^ starts an escape.
    {"xa",    " .byt ",   "",  '"', "//", "^", 0,     128, 127},
};
// clang-format on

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
    read = GeneratorWords{nullptr, nullptr, nullptr};
    if (words.count() == 2) {
        read.input_name = words[0];
        read.output_name = words[1];
        return true;
    }
    if (words.count() != 3) {
        return false;
    }
    const char* name = suite::word_after(words[0], kSyntaxWord);
    if (name == nullptr) {
        return false;
    }
    read.dialect = find_dialect(name);
    if (read.dialect == nullptr && !suite::word_is(name, kDefaultFormName)) {
        return false;
    }
    read.input_name = words[1];
    read.output_name = words[2];
    return true;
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
    output.write(start + 1);
    for (const char* at = input_name; *at != 0; ++at) {
        const auto byte = static_cast<std::uint8_t>(*at);
        output.put(byte >= 32 && byte <= 126 ? byte : '?');
    }
    output.write(end);
}

bool stands_raw(const Dialect& dialect, std::uint8_t byte) {
    if (byte < 32 || byte > 126 || byte == dialect.quote) {
        return false;
    }
    for (const char* other = dialect.also_not_raw; *other != 0; ++other) {
        if (byte == static_cast<std::uint8_t>(*other)) {
            return false;
        }
    }
    return true;
}

}  // namespace asmsource
