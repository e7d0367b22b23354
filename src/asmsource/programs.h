// The main sequences of the three assembler source generators:
//
//     SRCQUOTE  any file  -> DB lines of quoted strings and numbers, 74 bytes a line
//     SRCLINES  a text    -> a TAS file, one DB line of 70 characters per text line
//     SRCBYTES  any file  -> DB lines of decimal numbers, 15 bytes a line
//
// Each takes the command-line words (SRCLINES also the console) and returns
// the exit code; SRCQUOTE and SRCBYTES show their plain lines on standard
// output and never take the text screen.
#pragma once

#include "console.h"
#include "words.h"

namespace asmsource {

namespace srcquote {
int run(const suite::Words& words);
}

namespace srclines {
int run(const suite::Words& words, suite::Console& console);
}

namespace srcbytes {
int run(const suite::Words& words);
}

}  // namespace asmsource
