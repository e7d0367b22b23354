// Runs the Windows programs of build/win/ under wine, for tests that compare
// them with the Linux programs as whole processes.
//
// Every run shares the tests' wineserver and its prefix in the build folder
// (tests/win/wine_server.sh, the CTest fixture "wine"), without a display and
// without wine's own messages. Standard output is a pipe or a file, never
// wine's console: wine mangles escape sequences on a terminal, so the
// console's choice of drawing is tested as a function on Linux instead.
#pragma once

#include <string>
#include <vector>

#include "process.h"

namespace suite::test {

// The path of Windows program `name` (build/win/<name>.exe).
std::string windows_program_path(const std::string& name);

// Runs Windows program `name` as run_process() runs a Linux program: with
// `arguments` in `directory`, standard input from /dev/null and standard
// output on a pipe.
ProcessResult run_on_windows(const std::string& name, const std::vector<std::string>& arguments,
                             const std::string& directory);

// The command that runs Windows program `name` with `arguments`, for tests
// that start it themselves; the environment is this process's, which the
// first call prepares.
std::vector<std::string> windows_command(const std::string& name,
                                         const std::vector<std::string>& arguments);

// `text` with every LF as CR LF: what a Windows program writes where the
// Linux one writes `text`.
std::string with_crlf(const std::string& text);

// The exit code the caller of wine sees for a Windows exit code (its low
// byte).
constexpr int seen_exit_code(unsigned long code) { return static_cast<int>(code & 0xFF); }

}  // namespace suite::test
