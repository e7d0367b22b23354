// The assembler dialects of the source generators (--syntax=NAME).
//
// Each dialect writes the bytes that the default DB form stands for, in the
// directive and the quoting of one assembler, so that its output is taken
// as it is. A byte stands raw inside a quoted string only where every
// assembler's string gives back that very byte; every other byte is written
// as its decimal number. What each assembler takes, as measured with the
// assembler itself (the round trips of the tests):
//
//     dialect  directive  string  bytes raw in a string      comment
//     ca65     .byte      "..."   32-126 but "               ;
//     mads     dta        c"..."  32-126 but "               ;
//     xasm     dta        c"..."  32-126 but "               ;
//     atasm    .BYTE      "..."   32-126 but "               ;
//     xa       .byt       "..."   32-126 but " and ^         ;
//
// The bytes below 32 and above 126 are left out everywhere: some
// assemblers map control bytes through the ATARI's character set (ca65's
// Atari target turns 7 into 253), end a string at byte 0, or drop CR; and
// 127-255 are read as text in the editor's code page by some. xa reads ^ in
// a string as the start of a control character.
//
// Every line ends with CR LF; no line ends with a comma.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file.h"
#include "words.h"

namespace asmsource {

struct Dialect {
    const char* name;           // as the --syntax= word gives it
    const char* directive;      // the start of a line of bytes, its blanks included
    const char* string_prefix;  // before a string's opening quote (c for the bytes as they are)
    std::uint8_t quote;
    std::uint8_t comment;      // starts the header line of srcquote and srcbytes
    const char* also_not_raw;  // printable bytes that must be numbers too
};

// The word before the two file names that names a dialect.
inline constexpr char kSyntaxWord[] = "--syntax=";
// The name of the default form, which is no dialect.
inline constexpr char kDefaultFormName[] = "db";

// The dialect of `name`, or nullptr for an unknown name (and for "db").
const Dialect* find_dialect(const char* name);

// The usage screen's line that names the option, for a program called
// `program` (upper case, as on its usage line).
// Writes "   or:  PROGRAM --syntax=ca65|...|db <infile> <outfile>" into
// `out` (room for 96 characters), without a line end; returns `out`.
const char* syntax_usage_line(const char* program, char* out);

// The words of a generator's run: two file names, or a first word
// --syntax=NAME and the two names.
struct GeneratorWords {
    const char* input_name;
    const char* output_name;
    const Dialect* dialect;  // nullptr: the default DB form
};

// False when the words are none of those, or NAME is unknown: the usage
// screen.
bool read_generator_words(const suite::Words& words, GeneratorWords& read);

// Writes a header line, an assembler comment: `start` (which begins with
// the default form's comment character, ';'), the input's name and `end`,
// in the dialect's own comment character.
void write_header(suite::File& output, const char* start, const char* input_name, const char* end,
                  const Dialect* dialect);

// True when `byte` can stand raw inside a string of `dialect`.
bool stands_raw(const Dialect& dialect, std::uint8_t byte);

}  // namespace asmsource
