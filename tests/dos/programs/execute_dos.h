// Running a child program from a test helper (int 21h function 4B00h).
#pragma once

#include <cstdint>

#include "words.h"

namespace suite::dos {

// A command tail as EXEC takes it: its length byte, at most 126 characters
// and a CR.
using CommandTail = std::uint8_t[1 + 126 + 1];

// The tail of `words` from word `first` on, each word after one blank.
void make_tail(const Words& words, int first, CommandTail& tail);

// Runs the program `name` with the command tail `tail` (its length byte, the
// text and a CR) and our environment; false when DOS cannot start it.
bool execute(const char* name, const std::uint8_t* tail);

// The exit code of the child that ended last.
std::uint8_t child_exit_code();

}  // namespace suite::dos
