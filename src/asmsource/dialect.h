// The assembler dialects of the source generators (--syntax=NAME).
//
// Each dialect writes the bytes that the default DB form stands for, in the
// directive and the quoting of one assembler, so that its output is taken
// as it is. A byte stands raw inside a quoted string only where the
// assembler's string gives back that very byte; every other byte is written
// as its decimal number. What each assembler takes, as measured with the
// assembler itself on every byte value (and pinned by the round trips of the
// tests):
//
//     dialect  directive  string  raw in its strings, measured  limits
//     ca65     .byte      "..."   0-6 8 11 13-33 35-254         none
//     mads     dta        c"..."  0-9 11 12 14-33 35-255        65,535 characters a line
//     xasm     dta        c"..."  0-9 11 12 14-33 35-154 156-255  none
//     atasm    .BYTE      "..."   1-9 11 12 14-33 35-255        255 characters a line
//     xa       .byt       "..."   1-8 11 12 14-33 35-93 95-255  128 bytes a statement,
//                                                               127 characters a string
//
// So the bytes written raw are those all of them keep, the printable ASCII
// 32-126, less each dialect's quote and (xa) its escape ^: ca65's Atari
// character map turns 7, 9 and 12 into other bytes, xa drops 13 and cuts a
// line at 0, xasm ends a line at 155, and 127-255 are text in another code
// page to a reader. None takes a line that ends in a comma (two take it
// silently), mads and xasm read a directive in column 1 as a label and
// refuse an empty string: so every line starts with a blank, and a string
// is opened only for a byte it holds. A line that would pass a dialect's
// limit goes on in a new line of the same directive (srcquote's 74 bytes a
// line, in numbers, are about 300 characters; a long text line can be any
// length).
//
// The header lines are comments in the dialect's own form (xa's // form, as
// a colon ends its ; comment); a byte of the input's name outside the
// printable ASCII is shown as ? there, since some would be read as the end
// of the comment, or of the file (ca65 stops at 255, xasm starts a line at
// 155).
//
// Every line ends with CR LF.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file.h"
#include "words.h"

namespace asmsource {

struct Dialect {
    const char* name;           // as the --syntax= word gives it
    const char* directive;      // the start of a line of bytes, its blanks included
    const char* string_prefix;  // before a string's opening quote (c: the bytes as they are)
    std::uint8_t quote;
    const char* comment;          // starts the header line of srcquote and srcbytes
    const char* also_not_raw;     // printable bytes that must be numbers too
    std::size_t most_characters;  // on a line, CR LF aside (0: no limit)
    std::size_t most_bytes;       // that one line stands for (0: no limit)
    std::size_t most_in_string;   // characters of one string (0: no limit)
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
// the default form's comment character, ';'), the input's name and `end`;
// in a dialect, in its own comment form, and the name's bytes outside the
// printable ASCII as ?.
void write_header(suite::File& output, const char* start, const char* input_name, const char* end,
                  const Dialect* dialect);

// True when `byte` can stand raw inside a string of `dialect`.
bool stands_raw(const Dialect& dialect, std::uint8_t byte);

}  // namespace asmsource
