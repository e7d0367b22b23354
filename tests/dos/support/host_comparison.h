// Helpers for comparing a DOS run with the host program on the same input.
#pragma once

#include <string>

#include "dos_machine.h"
#include "process.h"

namespace suite::test {

// The screen from the top down to the cursor's row as the host writes the
// same texts when standard output is not a terminal: UTF-8 lines with LF.
std::string screen_as_host_text(const ScreenSnapshot& screen);

// `text` with every LF turned into CR LF, as DOS ends the lines of standard
// output.
std::string with_crlf(std::string text);

// The exit code of the DOS program where the host program ended as `host`
// did: 0 where the host ends a path the program handles itself with 1 (a
// failure) or 2 (the usage screen), as DOS keeps 0 on every such path; the
// host's own code for a success and for the "Runtime error" line.
int dos_exit_code_for(const ProcessResult& host);

}  // namespace suite::test
