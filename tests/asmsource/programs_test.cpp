// The three executables end to end: files, standard output and exit codes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "failure_line.h"
#include "process.h"
#include "reference_text.h"
#include "temp_dir.h"

namespace asmsource {
namespace {

using suite::test::FifoInput;
using suite::test::file_exists;
using suite::test::ProcessResult;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

const std::string kQuoteHeader = ";(*----- File created with SRCQUOTE from file ";
const std::string kBytesHeader = "; (*----- File created with SRCBYTES from file ";
const std::string kHeaderEnd = ". -----*)\r\n";

bool is_empty_directory(const std::string& path) {
    return run_process("/bin/ls", {"-A", path}, "/").output.empty();
}

// The failure line alone, or after `before`.
void expect_failure_line(const std::string& output, int number, const std::string& before = "") {
    const bool starts_with_before = output.compare(0, before.size(), before) == 0;
    EXPECT_TRUE(starts_with_before &&
                suite::test::is_failure_line(output.substr(before.size()), number))
        << output;
}

TEST(Programs, UsageForAnyOtherNumberOfArgumentsTouchesNoFile) {
    const std::string quote_usage =
        "Binary file to ASM/TP ASM source converter by Quorrin.\n"
        "   Usage: SRCQUOTE <infile> <outfile>\n"
        "   or:  SRCQUOTE --syntax=ca65|mads|xasm|atasm|xa|db <infile> <outfile>\n";
    const std::string bytes_usage =
        "Binary file to ASM/TP BASM source converter bye Zelmot.\n"
        "   Usage: SRCBYTES <infile> <outfile>\n"
        "   or:  SRCBYTES --syntax=ca65|mads|xasm|atasm|xa|db <infile> <outfile>\n";
    const std::string lines_usage =
        "SRCLINES v1.0\nConvert *.ASM file into *.TAS file\n\n"
        "Use:  SRCLINES  file.asm file.tas\n"
        "   or:  SRCLINES --syntax=ca65|mads|xasm|atasm|xa|db <infile> <outfile>\n\n\n";
    struct Case {
        const char* program;
        const std::string& usage;
    } cases[] = {{"srcquote", quote_usage}, {"srcbytes", bytes_usage}, {"srclines", lines_usage}};
    // Three words are the usage screen unless the first names a dialect; a
    // dialect takes exactly two file names after it.
    const std::vector<std::string> kWrongWords[] = {
        {},
        {"in"},
        {"in", "out", "more"},
        {"--syntax=nosuch", "in", "out"},
        {"--syntax=ca65", "in", "out", "more"},
        {"--label=a", "in", "out", "more"},
        {"--label=a", "--label=b", "in", "out"},
        {"--syntax=ca65", "--syntax=xa", "in", "out"},
        {"--syntax=ca65", "--label=a", "--label=a", "in", "out"},
    };
    for (const Case& c : cases) {
        for (const std::vector<std::string>& arguments : kWrongWords) {
            SCOPED_TRACE(std::string(c.program) + " with " + std::to_string(arguments.size()) +
                         " words" + (arguments.empty() ? "" : ", the first " + arguments[0]));
            TempDir dir;
            auto result = run_process(program_path(c.program), arguments, dir.path());
            EXPECT_EQ(result.exit_code, 2);
            EXPECT_EQ(result.output, c.usage);
            EXPECT_TRUE(is_empty_directory(dir.path()));
        }
    }
}

TEST(Programs, SrclinesShowsItsColoursOnATerminal) {
    TempDir dir;
    auto result = suite::test::run_on_terminal(program_path("srclines"), {}, dir.path());
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.output,
              "\x1b[0;91mSRCLINES v1.0\r\nConvert *.ASM file into *.TAS file\r\n\r\n"
              "\x1b[0;93mUse:  SRCLINES  file.asm file.tas\r\n"
              "   or:  SRCLINES --syntax=ca65|mads|xasm|atasm|xa|db <infile> <outfile>\r\n\r\n"
              "\x1b[0m\r\n");
}

// Sizes around the lines of 15 and 74 bytes and the input blocks of 1024.
const std::size_t kSizes[] = {0, 1, 14, 15, 16, 73, 74, 75, 148, 1023, 1024, 1025, 2049};

TEST(Programs, SrcquoteConvertsEveryByteAcrossBlockBoundaries) {
    for (std::size_t size : kSizes) {
        TempDir dir;
        std::string input = test::mixed_bytes(size, static_cast<unsigned>(size));
        write_file(dir / "IN.BIN", input);
        write_file(dir / "out.asm", std::string(5000, 'z'));  // emptied first
        auto result = run_process(program_path("srcquote"), {"IN.BIN", "out.asm"}, dir.path());
        EXPECT_EQ(result.exit_code, 0) << size;
        EXPECT_EQ(result.output, "File size in bytes: " + std::to_string(size) + "\n");
        EXPECT_EQ(read_file(dir / "out.asm"),
                  kQuoteHeader + "IN.BIN" + kHeaderEnd + "\r\n" + test::reference_quoted(input))
            << size;
    }
}

// A FIFO has no size before it is read: SRCQUOTE shows the bytes it read,
// once they have ended, and writes what the same bytes in a file give.
TEST(Programs, SrcquoteShowsTheBytesReadFromAPipe) {
    for (std::size_t size : {0, 2049, 300000}) {
        SCOPED_TRACE(size);
        const std::string input = test::mixed_bytes(size, static_cast<unsigned>(size));
        TempDir dir;
        ProcessResult result;
        {
            FifoInput fifo(dir / "IN.BIN", input);
            result = run_process(program_path("srcquote"), {"IN.BIN", "out.asm"}, dir.path());
        }
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(result.output, "File size in bytes: " + std::to_string(size) + "\n");
        EXPECT_TRUE(read_file(dir / "out.asm") ==
                    kQuoteHeader + "IN.BIN" + kHeaderEnd + "\r\n" + test::reference_quoted(input));
    }
}

TEST(Programs, SrcbytesConvertsEveryByteAcrossBlockBoundaries) {
    for (std::size_t size : kSizes) {
        TempDir dir;
        std::string input = test::mixed_bytes(size, static_cast<unsigned>(size));
        write_file(dir / "in.bin", input);
        write_file(dir / "out.asm", std::string(5000, 'z'));
        auto result = run_process(program_path("srcbytes"), {"./in.bin", "out.asm"}, dir.path());
        EXPECT_EQ(result.exit_code, 0) << size;
        EXPECT_EQ(result.output, "") << "nothing is shown on success";
        EXPECT_EQ(read_file(dir / "out.asm"),
                  kBytesHeader + "./in.bin" + kHeaderEnd + test::reference_numbers(input))
            << size;
    }
}

TEST(Programs, SrclinesConvertsEveryLineAcrossBlockBoundaries) {
    for (std::size_t size : kSizes) {
        TempDir dir;
        std::string input = test::mixed_bytes(size, static_cast<unsigned>(size));
        write_file(dir / "in.asm", input);
        write_file(dir / "out.tas", std::string(500000, 'z'));
        auto result = run_process(program_path("srclines"), {"in.asm", "out.tas"}, dir.path());
        EXPECT_EQ(result.exit_code, 0) << size;
        EXPECT_EQ(result.output, "Convert: O.K.\n\n");
        EXPECT_EQ(read_file(dir / "out.tas"), test::reference_lines(input)) << size;
    }
}

// --syntax=db names the default form: the same file and the same texts as
// the two file names alone.
TEST(Programs, SyntaxDbWritesWhatTheTwoNamesAloneWrite) {
    const std::string input = test::mixed_bytes(2049, 17);
    for (const char* program : {"srcquote", "srcbytes", "srclines"}) {
        SCOPED_TRACE(program);
        TempDir dir;
        write_file(dir / "in.bin", input);
        auto plain = run_process(program_path(program), {"in.bin", "plain.asm"}, dir.path());
        auto db =
            run_process(program_path(program), {"--syntax=db", "in.bin", "db.asm"}, dir.path());
        ASSERT_EQ(plain.exit_code, 0);
        EXPECT_EQ(db.exit_code, 0);
        EXPECT_EQ(db.output, plain.output);
        EXPECT_EQ(read_file(dir / "db.asm"), read_file(dir / "plain.asm"));
    }
}

// Two words are the two file names, whatever the first looks like: the
// default form of a file called --syntax=ca65.
TEST(Programs, TwoWordsAreTheFileNamesEvenWhenTheFirstNamesADialect) {
    const std::string name = "--syntax=ca65";
    const std::string input = "Hi\"\r\nA";
    const struct {
        const char* program;
        std::string text;
    } cases[] = {
        {"srcquote", kQuoteHeader + name + kHeaderEnd + "\r\n" + test::reference_quoted(input)},
        {"srcbytes", kBytesHeader + name + kHeaderEnd + test::reference_numbers(input)},
        {"srclines", test::reference_lines(input)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir dir;
        write_file(dir / name, input);
        auto result = run_process(program_path(c.program), {name, "out"}, dir.path());
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(read_file(dir / "out"), c.text);
    }
}

// A mistyped input name touches no output: an older file of the output's
// name stays as it was, and none is made where there was none. SRCBYTES
// shows the failure line with the system's reason but ends as on any
// failure it handles.
// A label names the data with a line of its own before it, and its length
// with an equate after it, in the default form as in a dialect, and the
// word may stand before or after --syntax=.
TEST(Programs, ALabelNamesTheDataAndItsLength) {
    const std::string input = "Hi\"\r\nA";
    const std::string lines =
        " DB \"Hi\"" + std::string(67, ' ') + "eol\"\r\n DB \"A" + std::string(69, ' ');
    const struct Case {
        const char* program;
        std::vector<std::string> words;
        std::string input;
        std::string text;
    } cases[] = {
        {"srcquote",
         {"--label=Data", "in", "out"},
         input,
         kQuoteHeader + "in" + kHeaderEnd + "\r\nData:\r\n DB \"Hi\",34,13,10,\"A\"\r\n" +
             "Data_len EQU 6\r\n"},
        {"srcquote",
         {"--label=Data", "in", "out"},
         "",
         kQuoteHeader + "in" + kHeaderEnd + "\r\nData:\r\n\r\nData_len EQU 0\r\n"},
        {"srcbytes",
         {"--label=x_1", "in", "out"},
         input,
         kBytesHeader + "in" + kHeaderEnd + "\r\nx_1:\r\n DB 72,105,34,13,10,65\r\n" +
             "x_1_len EQU 6\r\n"},
        {"srcbytes",
         {"--label=x_1", "in", "out"},
         "",
         kBytesHeader + "in" + kHeaderEnd + "\r\nx_1:\r\nx_1_len EQU 0\r\n"},
        {"srclines",
         {"--label=T", "in", "out"},
         input,
         "T:\r\n" + lines + "eol\"  \r\nT_len EQU 146\r\n"},
        // A line longer than the fill stands for all its bytes.
        {"srclines",
         {"--label=T", "in", "out"},
         std::string(75, 'w'),
         "T:\r\n DB \"" + std::string(75, 'w') + "eol\"  \r\nT_len EQU 78\r\n"},
        {"srcquote",
         {"--syntax=ca65", "--label=Data", "in", "out"},
         input,
         ";(*----- File created with SRCQUOTE from file in" + kHeaderEnd +
             "\r\nData:\r\n .byte \"Hi\",34,13,10,\"A\"\r\nData_len = 6\r\n"},
        {"srcbytes",
         {"--label=Data", "--syntax=mads", "in", "out"},
         input,
         "; (*----- File created with SRCBYTES from file in" + kHeaderEnd +
             "\r\nData\r\n dta 72,105,34,13,10,65\r\nData_len equ 6\r\n"},
        {"srcbytes",
         {"--syntax=xasm", "--label=Data", "in", "out"},
         "",
         "; (*----- File created with SRCBYTES from file in" + kHeaderEnd +
             "\r\nData\r\nData_len equ 0\r\n"},
        {"srclines",
         {"--syntax=atasm", "--label=T", "in", "out"},
         "A",
         "T\r\n .BYTE \"A" + std::string(69, ' ') + "eol\"\r\nT_len = 73\r\n"},
        {"srclines",
         {"--label=T", "--syntax=xa", "in", "out"},
         "A",
         "T\r\n .byt \"A" + std::string(69, ' ') + "eol\"\r\nT_len = 73\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.words[0] + " " + c.words[1] + ", " +
                     std::to_string(c.input.size()) + " bytes");
        TempDir dir;
        write_file(dir / "in", c.input);
        auto result = run_process(program_path(c.program), c.words, dir.path());
        EXPECT_EQ(result.exit_code, 0);
        EXPECT_EQ(read_file(dir / "out"), c.text);
    }
}

// A label that is not a letter and then letters, digits and _ (up to 64) is
// refused before any file is touched, so that no other text can come into
// the source through it.
TEST(Programs, AWordThatIsNoLabelIsRefusedBeforeAnyFile) {
    const std::string longest = "L" + std::string(63, '9');
    const std::string not_labels[] = {
        "", "1abc", "_under", "a-b", "a;b", "a:b", "a=b", "x\"y", "a\rb", "\xC5\x82", longest + "9",
    };
    const std::string older = "an older output";
    for (const char* program : {"srcquote", "srcbytes", "srclines"}) {
        for (const std::string& label : not_labels) {
            SCOPED_TRACE(std::string(program) + " --label=" + label);
            TempDir dir;
            write_file(dir / "in", "abc");
            write_file(dir / "out", older);
            auto result =
                run_process(program_path(program),
                            {"--syntax=ca65", "--label=" + label, "in", "out"}, dir.path());
            EXPECT_EQ(result.exit_code, 1);
            EXPECT_EQ(result.output, "Not a label (a letter, then letters, digits or _): " + label +
                                         (std::string(program) == "srclines" ? "\n\n" : "\n"));
            EXPECT_EQ(read_file(dir / "out"), older);
        }
        TempDir dir;
        write_file(dir / "in", "abc");
        auto result =
            run_process(program_path(program), {"--label=" + longest, "in", "out"}, dir.path());
        EXPECT_EQ(result.exit_code, 0) << program;
        EXPECT_NE(read_file(dir / "out").find(longest + "_len EQU "), std::string::npos);
    }
}

TEST(Programs, InputThatCannotBeOpenedLeavesTheOutputAsItWas) {
    // A name long enough that its header would not fit a small buffer.
    const std::string long_name = std::string(200, 'n') + ".bin";
    const std::string older = "an older output\r\n";
    struct Case {
        std::string input;  // as typed
        int error;          // SRCBYTES' reason
    } cases[] = {{"missing.bin", 2}, {long_name, 2}, {"no/in.bin", 3}, {"folder", 5}};
    for (const Case& c : cases) {
        for (bool with_older : {true, false}) {
            SCOPED_TRACE(c.input + (with_older ? ", an older output" : ", no output"));
            TempDir dir;
            ::mkdir((dir / "folder").c_str(), 0755);
            if (with_older) {
                for (const char* name : {"q.asm", "b.asm", "l.tas"}) {
                    write_file(dir / name, older);
                }
            }
            const auto expect_as_it_was = [&](const char* name) {
                if (with_older) {
                    EXPECT_EQ(read_file(dir / name), older) << name;
                } else {
                    EXPECT_FALSE(file_exists(dir / name)) << name;
                }
            };
            auto quote = run_process(program_path("srcquote"), {c.input, "q.asm"}, dir.path());
            EXPECT_EQ(quote.exit_code, 1);
            EXPECT_EQ(quote.output, "File " + c.input + " not found\n");
            expect_as_it_was("q.asm");

            auto bytes = run_process(program_path("srcbytes"), {"--syntax=ca65", c.input, "b.asm"},
                                     dir.path());
            EXPECT_EQ(bytes.exit_code, 1);
            expect_failure_line(bytes.output, c.error);
            expect_as_it_was("b.asm");

            auto lines = run_process(program_path("srclines"), {c.input, "l.tas"}, dir.path());
            EXPECT_EQ(lines.exit_code, 1);
            EXPECT_EQ(lines.output, "Error by opening file : " + c.input + "\n\n");
            expect_as_it_was("l.tas");
        }
    }
}

TEST(Programs, OutputInAMissingDirectory) {
    TempDir dir;
    write_file(dir / "in.bin", "abc\r\n");
    for (const char* program : {"srcquote", "srcbytes"}) {
        auto result = run_process(program_path(program), {"in.bin", "no/out.asm"}, dir.path());
        EXPECT_EQ(result.exit_code, 3) << program;
        expect_failure_line(result.output, 3);
    }
    auto lines = run_process(program_path("srclines"), {"in.bin", "no/out.tas"}, dir.path());
    EXPECT_EQ(lines.exit_code, 1);
    EXPECT_EQ(lines.output, "Error by creating file : no/out.tas\n\n");
}

TEST(Programs, FullDiskEndsWithError101) {
    TempDir dir;
    write_file(dir / "in.bin", "Hi\"\r\nA\r\n");
    auto quote = run_process(program_path("srcquote"), {"in.bin", "/dev/full"}, dir.path());
    EXPECT_EQ(quote.exit_code, 101);
    expect_failure_line(quote.output, 101, "File size in bytes: 8\n");

    auto bytes = run_process(program_path("srcbytes"), {"in.bin", "/dev/full"}, dir.path());
    EXPECT_EQ(bytes.exit_code, 101);
    expect_failure_line(bytes.output, 101);

    auto lines = run_process(program_path("srclines"), {"in.bin", "/dev/full"}, dir.path());
    EXPECT_EQ(lines.exit_code, 101);
    expect_failure_line(lines.output, 101);  // and no "Convert: O.K."
}

TEST(Programs, OutputNamingTheInputLeavesTheInputWhole) {
    TempDir dir;
    const std::string input = "Hi\"\r\nA\r\n";
    write_file(dir / "in.bin", input);
    for (const char* program : {"srcquote", "srcbytes"}) {
        auto result = run_process(program_path(program), {"in.bin", "./in.bin"}, dir.path());
        EXPECT_EQ(result.exit_code, 5) << program;
        expect_failure_line(result.output, 5);
        EXPECT_EQ(read_file(dir / "in.bin"), input) << program;
    }
    auto lines = run_process(program_path("srclines"), {"in.bin", "./in.bin"}, dir.path());
    EXPECT_EQ(lines.output, "Error by creating file : ./in.bin\n\n");
    EXPECT_EQ(read_file(dir / "in.bin"), input);
}

}  // namespace
}  // namespace asmsource
