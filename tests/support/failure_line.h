// The failure line of a run, as the tests look for it:
//
//     Runtime error NNN at OOOO:LLLL.
//
// NNN and OOOO as a test gives them, LLLL (the source line) whatever it is.
#pragma once

#include <cstdio>
#include <regex>
#include <string>

namespace suite::test {

// Any operation, where a test does not care which failed.
inline constexpr int kAnyOperation = -1;

// The line as a regular expression, with its line end ("\n" on the host,
// "\r\n" on DOS).
inline std::regex failure_line(int number, int operation = kAnyOperation,
                               const std::string& line_end = "\n") {
    char fixed[64];
    if (operation == kAnyOperation) {
        std::snprintf(fixed, sizeof fixed, "Runtime error %03d at [0-9A-F]{4}:", number);
    } else {
        std::snprintf(fixed, sizeof fixed, "Runtime error %03d at %04X:", number, operation);
    }
    return std::regex(std::string(fixed) + "[0-9A-F]{4}\\." + line_end);
}

// True when `output` is the failure line and nothing else.
inline bool is_failure_line(const std::string& output, int number, int operation = kAnyOperation,
                            const std::string& line_end = "\n") {
    return std::regex_match(output, failure_line(number, operation, line_end));
}

// True when `output` ends with the failure line.
inline bool ends_with_failure_line(const std::string& output, int number,
                                   int operation = kAnyOperation,
                                   const std::string& line_end = "\n") {
    std::smatch match;
    return std::regex_search(output, match, failure_line(number, operation, line_end)) &&
           match.suffix().length() == 0;
}

}  // namespace suite::test
