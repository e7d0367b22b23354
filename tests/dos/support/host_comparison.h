// Helpers for comparing a DOS run with the host program on the same input.
#pragma once

#include <string>
#include <vector>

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

// What a file that is not there reads as, in a comparison: an input not
// given, an output not made.
inline constexpr char kNoFile[] = "(no file)";

// The host program's run, and the output file it left (or kNoFile).
struct HostRun {
    ProcessResult result;
    std::string output_file;
};

// Runs host program `program` with `words` in a folder of its own that
// holds `input` as `input_name` (nothing when `input` is kNoFile).
HostRun run_on_host(const std::string& program, const std::vector<std::string>& words,
                    const std::string& input_name, const std::string& input,
                    const std::string& output_name);

// The file host converter `converter` makes of `input`.
std::string converted(const std::string& converter, const std::string& input);

// A DOS program converting one file into another.
struct ConversionCase {
    const char* what;
    const char* program;  // on the host; upper case with .EXE on DOS
    const char* input_name;
    std::string input;  // or kNoFile
};

// Runs every case on DOS, all in one batch, as "PROGRAM.EXE input OUTn" with
// OUTn the case's number and `output_extension`, and on the host with the
// same words: the exit code (as DOS gives it), the output file and the
// screen must be the host's.
void expect_dos_conversions_as_host(const std::vector<ConversionCase>& cases,
                                    const std::string& output_extension);

}  // namespace suite::test
