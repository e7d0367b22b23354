// Programs started with a standard handle closed (a parent closed it before
// EXEC, so it is closed in their file table too) write the same files, the
// same standard output and end with the same exit codes as when started
// normally: their screen texts and failure lines never go into a file they
// opened, and the handles left open stay where the caller had them.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "dos_machine.h"

namespace suite::test {
namespace {

struct Case {
    int closed;  // the handle closed for the program
    const char* program;
    const char* input;
    const char* output_extension;
    int exit_code;
};

const Case kCases[] = {
    // The size line on standard output, after the output is created.
    {1, "SRCQUOTE.EXE", "IN.BIN", ".ASM", 0},
    // The output created with nothing on standard output.
    {1, "SRCBYTES.EXE", "IN.BIN", ".ASM", 0},
    // The input opened first, then the output.
    {0, "TO9B.EXE", "IN.TXT", ".TXT", 0},
    {2, "TO9B.EXE", "IN.TXT", ".TXT", 0},
    // The output first, and the size line still on standard output.
    {0, "SRCQUOTE.EXE", "IN.BIN", ".ASM", 0},
    {2, "SRCQUOTE.EXE", "IN.BIN", ".ASM", 0},
};

TEST(StandardHandlesOnDos, AClosedHandleTakesNoFileOfTheProgram) {
    DosMachine dos;
    dos.put_file("IN.BIN", std::string("Hi\"\x00\xff\r\n", 7));
    dos.put_file("IN.TXT", "one\r\ntwo\r\n");
    const DosMachine::RunOptions capture{true, false};
    struct Steps {
        int normal;
        int closed;
    };
    Steps steps[std::size(kCases)];
    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& run = kCases[i];
        const std::string number = std::to_string(i);
        dos.put_program(run.program);
        const std::string normal = std::string(run.input) + " N" + number + run.output_extension;
        const std::string closed = std::string(run.input) + " C" + number + run.output_extension;
        steps[i].normal = dos.run(run.program, normal, capture);
        steps[i].closed = dos.run(
            "CLOSERUN.COM", std::to_string(run.closed) + " " + run.program + " " + closed, capture);
    }
    dos.start();

    for (std::size_t i = 0; i < std::size(kCases); ++i) {
        const Case& run = kCases[i];
        SCOPED_TRACE(std::string(run.program) + " with handle " + std::to_string(run.closed) +
                     " closed");
        const std::string number = std::to_string(i);
        EXPECT_EQ(dos.exit_code(steps[i].normal), run.exit_code);
        EXPECT_EQ(dos.exit_code(steps[i].closed), run.exit_code);
        EXPECT_EQ(dos.file("C" + number + run.output_extension),
                  dos.file("N" + number + run.output_extension));
        if (run.closed != 1) {
            // Standard output stays where the caller sent it.
            EXPECT_EQ(dos.output(steps[i].closed), dos.output(steps[i].normal));
        }
    }
}

}  // namespace
}  // namespace suite::test
