// The frame that TO9B and FROM9B share: the command line, the opening of
// input and output, the messages with their colours and empty lines, and the
// closing report with the number of changes.
#pragma once

#include <cstdint>

#include "console.h"
#include "file.h"
#include "words.h"

namespace lineends {

// The texts in which the two programs differ.
struct FrameTexts {
    const char* banner;
    const char* description;
    const char* usage;
};

// Converts the whole input (open at its start) into the output (open and
// empty); returns the number of changes.
using Conversion = std::uint64_t (*)(suite::File& input, suite::File& output);

// The whole run of one converter; returns the exit code.
int run_frame(const FrameTexts& texts, Conversion conversion, const suite::Words& words,
              suite::Console& console);

}  // namespace lineends
