// The frame that TO9B and FROM9B share: the messages with their colours and
// empty lines. Each program's run (to9b.cpp, from9b.cpp) goes through the
// same steps with its own texts and its own conversion:
//
//     usage          not exactly two words
//     not found      the input cannot be opened; no output is created
//     create         the output, or the failure line with the system's reason
//     convert        the whole input; reads and writes are checked
//     close          the input, then the output
//     report         the number of changes
#pragma once

#include <cstdint>

#include "console.h"

namespace lineends {

// The texts in which the two programs differ.
struct FrameTexts {
    const char* banner;
    const char* description;
    const char* usage;
};

void show_usage(const FrameTexts& texts, suite::Console& console);
// "File NAME not found", for an input that cannot be opened.
void show_not_found(const char* name, suite::Console& console);
// "Convert is successuful" and the number of changes.
void show_report(std::uint64_t change_count, suite::Console& console);

}  // namespace lineends
