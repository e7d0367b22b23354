// The frame that TO9B and FROM9B share: one run with each program's texts
// and conversion (to9b.cpp, from9b.cpp), in these steps:
//
//     usage          not two words, or three with --lf first
//     not found      the input cannot be opened; no output is created
//     create         the output, or the failure line with the system's reason
//     convert        the whole input; reads and writes are checked
//     close          the input, then the output
//     report         the number of changes
#pragma once

#include <cstdint>

#include "console.h"
#include "file.h"
#include "line_ends.h"
#include "words.h"

namespace lineends {

// The texts in which the two programs differ.
struct FrameTexts {
    const char* banner;
    const char* description;
    const char* usage;
    const char* linux_usage;  // the line that names --lf, after the usage line
};

// The word before the two file names that asks for Linux text (LF line ends).
inline constexpr char kLinuxTextWord[] = "--lf";

// Converts the whole input (open at its start) into the output (open and
// empty), the PC side's line ends those of `text`; returns the number of
// changes.
using Conversion = std::uint64_t (*)(suite::File& input, suite::File& output, PcText text);

// The whole run of one converter, in the steps above; returns the exit code.
int run_frame(const FrameTexts& texts, Conversion conversion, const suite::Words& words,
              suite::Console& console);

}  // namespace lineends
