// Every program as a whole process on the streams a shell can give it: an
// input that is a named pipe (no size, read once), a standard output whose
// reader has gone, and file names holding control bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_files.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using suite::test::example;
using suite::test::FifoInput;
using suite::test::file_exists;
using suite::test::made_by;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

// ATARI text with a line end in every block of the input: from9b's blocks
// and to9b's pairs across their edges.
std::string long_text(char line_end) {
    std::string text;
    for (int line = 0; text.size() < 300'000; ++line) {
        text += "10 PRINT \"LINE " + std::to_string(line) + "\"";
        text += line_end;
    }
    return text;
}

struct Conversion {
    const char* program;
    std::string input;
};

std::vector<Conversion> conversions() {
    return {
        {"sndpack", example("sound/chirp.wav")},
        {"sndnybl", example("sound/chirp.wav")},
        {"to9b", example("lineends/listing.asm")},
        {"to9b", long_text('\r') + "\n"},
        {"from9b", example("lineends/hello.lst")},
        {"from9b", long_text('\x9b')},
        {"picquad", example("picture/sunset.bmp")},
        {"picquad", example("picture/badge.bmp")},
        {"srcquote", example("asmsource/charset.bin")},
        {"srcbytes", example("asmsource/charset.bin")},
        {"srclines", example("asmsource/title.asm")},
        {"gfx2bmp", made_by("picquad", example("picture/sunset.bmp"))},
        {"smp2wav", made_by("sndpack", example("sound/chirp.wav"))},
        {"dig2wav", made_by("sndnybl", example("sound/chirp.wav"))},
    };
}

// The same name in both runs, since some outputs carry the input's name.
constexpr char kInput[] = "input";
constexpr char kOutput[] = "output";

TEST(ProgramStreams, AnInputOnAPipeConvertsAsTheSameBytesInAFile) {
    for (const Conversion& c : conversions()) {
        SCOPED_TRACE(std::string(c.program) + ", " + std::to_string(c.input.size()) + " bytes");
        TempDir from_file;
        write_file(from_file / kInput, c.input);
        auto file_run = run_process(program_path(c.program), {kInput, kOutput}, from_file.path());

        TempDir from_pipe;
        suite::test::ProcessResult pipe_run{};
        {
            FifoInput fifo(from_pipe / kInput, c.input);
            pipe_run = run_process(program_path(c.program), {kInput, kOutput}, from_pipe.path());
        }
        EXPECT_EQ(pipe_run.exit_code, file_run.exit_code) << pipe_run.output;
        ASSERT_TRUE(file_exists(from_pipe / kOutput));
        EXPECT_EQ(read_file(from_pipe / kOutput), read_file(from_file / kOutput));
    }
}

// A console text is never worth the file: with its standard output gone, a
// program writes the same file and ends with the same exit code.
TEST(ProgramStreams, AClosedStandardOutputLosesOnlyTheText) {
    for (const Conversion& c : conversions()) {
        SCOPED_TRACE(c.program);
        TempDir shown;
        write_file(shown / kInput, c.input);
        auto normal = run_process(program_path(c.program), {kInput, kOutput}, shown.path());

        TempDir unshown;
        write_file(unshown / kInput, c.input);
        write_file(unshown / kOutput, "an older file, to be replaced");
        auto closed = suite::test::run_with_closed_output(program_path(c.program),
                                                          {kInput, kOutput}, unshown.path());
        EXPECT_EQ(closed.exit_code, normal.exit_code);
        EXPECT_EQ(read_file(unshown / kOutput), read_file(shown / kOutput));
    }
}

TEST(ProgramStreams, TheReceiverSavesWhatItGotWithItsStandardOutputGone) {
    TempDir directory;
    const std::string sent = example("lptrecv/program.lst");
    write_file(directory / "sent.lst", sent);
    auto closed = suite::test::run_with_closed_output(program_path("lptrecv_sim"), {"sent.lst"},
                                                      directory.path());
    EXPECT_EQ(closed.exit_code, 0);
    EXPECT_EQ(read_file(directory / "atari.000"), sent);
}

// A name that would set a terminal's title and ring its bell.
const std::string kControlName = "\x1b]0;T\x07";

TEST(ProgramStreams, ANameIsShownWithItsControlBytesVisibleOnATerminalOnly) {
    TempDir directory;
    struct Case {
        const char* program;
        const char* terminal_line;  // what the terminal receives, colours aside
        const char* plain_line;
    };
    for (const Case& c : {
             Case{"to9b", "File ^[]0;T^G not found", "File \x1b]0;T\x07 not found"},
             Case{"srcquote", "File ^[]0;T^G not found", "File \x1b]0;T\x07 not found"},
             Case{"sndpack", "^[]0;T^G", "\x1b]0;T\x07"},
         }) {
        SCOPED_TRACE(c.program);
        auto on_terminal = suite::test::run_on_terminal(program_path(c.program),
                                                        {kControlName, "out"}, directory.path());
        EXPECT_NE(on_terminal.output.find(c.terminal_line), std::string::npos)
            << on_terminal.output;
        EXPECT_EQ(on_terminal.output.find('\x07'), std::string::npos) << on_terminal.output;
        EXPECT_EQ(on_terminal.output.find("\x1b]"), std::string::npos) << on_terminal.output;

        auto plain = run_process(program_path(c.program), {kControlName, "out"}, directory.path());
        EXPECT_NE(plain.output.find(c.plain_line), std::string::npos) << plain.output;
    }
}

// Plain output as a terminal shows it: every LF as CR LF.
std::string as_on_a_terminal(const std::string& plain) {
    std::string shown;
    for (char byte : plain) {
        if (byte == '\n') {
            shown += '\r';
        }
        shown += byte;
    }
    return shown;
}

std::string without(std::string text, const std::string& part) {
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}

// NO_COLOR leaves the texts and the clearing of the screen; a dumb terminal
// gets the plain lines.
TEST(ProgramStreams, ATerminalWithoutColoursGetsTheSameTexts) {
    suite::test::TerminalVariables no_colour;
    no_colour.no_colour = "1";
    suite::test::TerminalVariables dumb;
    dumb.term = "dumb";
    for (const Conversion& c : conversions()) {
        SCOPED_TRACE(c.program);
        TempDir plain_run;
        write_file(plain_run / kInput, c.input);
        const std::string plain = as_on_a_terminal(
            run_process(program_path(c.program), {kInput, kOutput}, plain_run.path()).output);

        TempDir uncoloured_run;
        write_file(uncoloured_run / kInput, c.input);
        auto uncoloured = suite::test::run_on_terminal(program_path(c.program), {kInput, kOutput},
                                                       uncoloured_run.path(), no_colour);
        EXPECT_EQ(without(uncoloured.output, "\x1b[H\x1b[2J"), plain);

        TempDir dumb_run;
        write_file(dumb_run / kInput, c.input);
        auto on_dumb = suite::test::run_on_terminal(program_path(c.program), {kInput, kOutput},
                                                    dumb_run.path(), dumb);
        EXPECT_EQ(on_dumb.output, plain);
    }
}

}  // namespace
