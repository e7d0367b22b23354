// Helpers for comparing a DOS run with the host program on the same input.
#pragma once

#include <string>

#include "dos_machine.h"

namespace suite::test {

// The screen from the top down to the cursor's row as the host writes the
// same texts when standard output is not a terminal: UTF-8 lines with LF.
std::string screen_as_host_text(const ScreenSnapshot& screen);

// `text` with every LF turned into CR LF, as DOS ends the lines of standard
// output.
std::string with_crlf(std::string text);

}  // namespace suite::test
