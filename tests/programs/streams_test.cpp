// Every program as a whole process on the streams a shell can give it: an
// input that is a named pipe (no size, read once), a standard output whose
// reader has gone, and file names holding control bytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "example_files.h"
#include "noise.h"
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
    std::vector<Conversion> all = {
        {"sndpack", example("sound/chirp.wav")},
        {"sndnybl", example("sound/chirp.wav")},
        {"to9b", example("lineends/listing.asm")},
        {"to9b", long_text('\r') + "\n"},
        {"from9b", example("lineends/hello.lst")},
        {"from9b", long_text('\x9b')},
        {"picquad", example("picture/sunset.bmp")},
        {"picquad", example("picture/badge.bmp")},
        {"pic2gfx", example("picture/sunset.bmp")},
        {"srcquote", example("asmsource/charset.bin")},
        {"srcbytes", example("asmsource/charset.bin")},
        {"srclines", example("asmsource/title.asm")},
        {"gfx2bmp", made_by("picquad", example("picture/sunset.bmp"))},
        {"smp2wav", made_by("sndpack", example("sound/chirp.wav"))},
        {"dig2wav", made_by("sndnybl", example("sound/chirp.wav"))},
    };
    if (suite::test::kXexMakersBuilt) {
        all.insert(all.end(), {
                                  {"gfx2xex", made_by("picquad", example("picture/sunset.bmp"))},
                                  {"smp2xex", made_by("sndpack", example("sound/chirp.wav"))},
                                  {"dig2xex", made_by("sndnybl", example("sound/chirp.wav"))},
                              });
    }
    return all;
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

// A descriptor left closed by the caller is never taken for one of the
// program's files: the same output file, the same exit code, with only the
// text lost where standard output is the closed one.
TEST(ProgramStreams, AClosedStandardDescriptorIsNeverTakenForAFile) {
    for (const Conversion& c : conversions()) {
        TempDir normal_run;
        write_file(normal_run / kInput, c.input);
        auto normal = run_process(program_path(c.program), {kInput, kOutput}, normal_run.path());
        for (int closed : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.program) + " with descriptor " + std::to_string(closed) +
                         " closed");
            TempDir dir;
            write_file(dir / kInput, c.input);
            auto run = suite::test::run_with_closed_descriptor(
                program_path(c.program), {kInput, kOutput}, dir.path(), closed);
            EXPECT_EQ(run.exit_code, normal.exit_code);
            EXPECT_EQ(read_file(dir / kOutput), read_file(normal_run / kOutput));
            EXPECT_EQ(run.output, closed == 1 ? "" : normal.output);
        }
    }
    // A failure line has nowhere to go either: no output is made.
    TempDir dir;
    auto missing = suite::test::run_with_closed_descriptor(program_path("srcbytes"), {"none", "o"},
                                                           dir.path(), 1);
    EXPECT_EQ(missing.exit_code, 1);
    EXPECT_FALSE(file_exists(dir / "o"));
}

// The signal that ended a program, 0 when it ended otherwise.
struct SignalledRun {
    int ending_signal;
    int exit_code;
};

// Runs `program` on a named pipe that is given `bytes` and then kept open,
// so that the program waits in its next read once it has them all; then
// sends it `signal_number`.
SignalledRun run_until_signal(const std::string& program, const std::string& directory,
                              const std::string& bytes, int signal_number) {
    const int status =
        suite::test::run_until_signal({program, kInput, kOutput}, directory, kInput, bytes,
                                      signal_number, std::chrono::milliseconds(200));
    return {WIFSIGNALED(status) ? WTERMSIG(status) : 0,
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A canonical 8-bit mono WAV of 8,000 samples a second holding `samples`.
std::string wav_of(const std::string& samples) {
    auto le32 = [](std::uint32_t value) {
        return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    };
    const auto size = static_cast<std::uint32_t>(samples.size());
    return "RIFF" + le32(size + 36) + "WAVEfmt " + le32(16) + std::string("\1\0\1\0", 4) +
           le32(8000) + le32(8000) + std::string("\1\0\x08\0", 4) + "data" + le32(size) + samples;
}

// A signal that ends a converter while it waits for more input loses
// nothing it has converted: the output holds the conversion of everything
// read, but for the few bytes that wait for what comes next (a CR for its
// partner, the rest of a DB line) and what a whole input adds at its end.
// Before, up to a whole file buffer (64 KiB) was lost.
TEST(ProgramStreams, ASignalWhileWaitingForInputKeepsEveryConvertedByte) {
    std::string text;
    for (int line = 0; text.size() < 400'000; ++line) {
        text += "  LDA #" + std::to_string(line % 256) + (line % 3 == 0 ? "\r\n" : "\n");
    }
    std::string atari_text = text;
    for (char& byte : atari_text) {
        byte = byte == '\n' ? '\x9b' : byte;
    }
    const struct Case {
        const char* program;
        std::string input;
        int signal_number;
    } cases[] = {
        {"sndpack", wav_of(suite::test::noise(400'000)), SIGINT},
        {"sndnybl", wav_of(suite::test::noise(400'000)), SIGTERM},
        {"to9b", text, SIGHUP},
        {"from9b", atari_text, SIGINT},
        {"srcquote", suite::test::noise(150'000), SIGTERM},
        {"srcbytes", suite::test::noise(100'000), SIGHUP},
        {"srclines", text, SIGINT},
    };
    constexpr std::size_t kMostHeldBack = 512;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir whole_run;
        write_file(whole_run / kInput, c.input);
        run_process(program_path(c.program), {kInput, kOutput}, whole_run.path());
        const std::string whole = read_file(whole_run / kOutput);

        TempDir dir;
        const SignalledRun run =
            run_until_signal(program_path(c.program), dir.path(), c.input, c.signal_number);
        EXPECT_EQ(run.ending_signal, c.signal_number);
        const std::string kept = read_file(dir / kOutput);
        EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << "not a start of the whole output";
        EXPECT_LE(whole.size() - kept.size(), kMostHeldBack)
            << kept.size() << " of " << whole.size() << " bytes";
    }
}

// The previews write their output beside an older file of its name: a signal
// takes the unfinished one away, and the older file stays as it was.
TEST(ProgramStreams, ASignalLeavesAPreviewsOlderOutputAsItWas) {
    const std::string dig = "DIG" + std::string(16, '\0') + std::string("\1\0\x40", 3);
    TempDir dir;
    write_file(dir / kOutput, "an older file");
    const SignalledRun run = run_until_signal(program_path("dig2wav"), dir.path(),
                                              dig + suite::test::noise(200'000), SIGTERM);
    EXPECT_EQ(run.ending_signal, SIGTERM);
    EXPECT_EQ(read_file(dir / kOutput), "an older file");
    EXPECT_EQ(suite::test::names_in(dir.path()), (std::vector<std::string>{kInput, kOutput}));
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
