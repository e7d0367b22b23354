// Runs a program of the suite as a whole process, for end-to-end tests.
#pragma once

#include <string>
#include <vector>

namespace suite::test {

struct ProcessResult {
    int exit_code;       // -1 when the process did not end normally
    std::string output;  // everything it wrote to standard output
};

// The path of a program in the build's bin directory.
std::string program_path(const std::string& name);

// Runs `program` with `arguments` in `directory`, standard output to a pipe
// (so it is not a terminal) and standard input from /dev/null.
ProcessResult run_process(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& directory);

// The same, with standard input and output on a new pseudo-terminal of
// 80 x 25; `output` is what the terminal received.
ProcessResult run_on_terminal(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& directory);

}  // namespace suite::test
