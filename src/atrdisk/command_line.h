// The words of atrdisk's command line: the command (in any case: DOS users
// type in upper case), its options anywhere after it, then the image and
// the names of files. One table holds every command: its word, what carries
// it out, how many names it takes, its options and its line of the usage
// screen.
#pragma once

#include "console.h"
#include "request.h"
#include "word_reader.h"
#include "words.h"

namespace atrdisk {

using Command = int (*)(const Request& request, suite::Console& console);

// The command the words ask for, with `request` filled in; null when they
// make no request, with `read` saying what is wrong (see word_reader.h).
Command read_request(const suite::Words& words, Request& request, suite::WordsRead& read);

void show_usage(suite::Console& console);

}  // namespace atrdisk
