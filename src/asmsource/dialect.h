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
//
// A label (--label=NAME) names the data for the source that includes it: a
// line of NAME before the data, in column 1 as a label is written in the
// dialect (ca65 and the default form with a colon), and after it an equate
// of NAME_len, the number of bytes the data stands for:
//
//     dialect  before   after
//     ca65     NAME:    NAME_len = 3
//     mads     NAME     NAME_len equ 3
//     xasm     NAME     NAME_len equ 3
//     atasm    NAME     NAME_len = 3
//     xa       NAME     NAME_len = 3
//     db       NAME:    NAME_len EQU 3
//
// NAME is a letter, then letters, digits and _, which every one of them
// takes as a label, and nothing else: so it cannot bring other text into
// the source.
#pragma once

#include <cstddef>
#include <cstdint>

#include "file.h"
#include "words.h"

namespace asmsource {

struct Dialect {
    const char* name;           // as the --syntax= word gives it
    const char* directive;      // the start of a line of bytes, its blanks included (up to 7)
    const char* string_prefix;  // before a string's opening quote (c: the bytes as they are;
                                // up to 2)
    std::uint8_t quote;
    const char* comment;          // starts the header line of srcquote and srcbytes
    const char* also_not_raw;     // printable bytes that must be numbers too
    std::size_t most_characters;  // on a line, CR LF aside (0: no limit)
    std::size_t most_bytes;       // that one line stands for (0: no limit)
    std::size_t most_in_string;   // characters of one string (0: no limit)
    const char* label_end;        // after a label's name in column 1
    const char* equate;           // between an equate's name and its value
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

// The word before the two file names that names the data.
inline constexpr char kLabelWord[] = "--label=";
// The longest label taken.
inline constexpr std::size_t kLabelLengthMax = 64;

// The words of a generator's run: two file names, after them words of
// --syntax=NAME and --label=NAME, each at most once, in either order.
struct GeneratorWords {
    const char* input_name;
    const char* output_name;
    const Dialect* dialect;  // nullptr: the default DB form
    const char* label;       // as given after --label=, nullptr without it
};

// False when the words are none of those, or the dialect's NAME is unknown:
// the usage screen. The label is taken as it is given: is_label() says
// whether it can be one.
bool read_generator_words(const suite::Words& words, GeneratorWords& read);

// True for a letter, then letters, digits and _, up to kLabelLengthMax.
bool is_label(const char* name);

// The message of a --label= word that is_label() refuses, before the word.
inline constexpr char kNotALabel[] = "Not a label (a letter, then letters, digits or _): ";

// The line that names the data, without its line end.
void write_label(suite::File& output, const char* label, const Dialect* dialect);
// The equate of label_len, `length` bytes (with its CR LF).
void write_length(suite::File& output, const char* label, std::uint64_t length,
                  const Dialect* dialect);

// Writes a header line, an assembler comment: `start` (which begins with
// the default form's comment character, ';'), the input's name and `end`;
// in a dialect, in its own comment form, and the name's bytes outside the
// printable ASCII as ?.
void write_header(suite::File& output, const char* start, const char* input_name, const char* end,
                  const Dialect* dialect);

// True when `byte` can stand raw inside a string of `dialect`.
bool stands_raw(const Dialect& dialect, std::uint8_t byte);

}  // namespace asmsource
