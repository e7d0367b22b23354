// The dialects taken by the assemblers themselves: the source that srcquote,
// srcbytes and srclines write for ca65 (with ld65) and for xa assembles to
// the very bytes the input holds, or that srclines' default form stands
// for; with a label, the label names the data's first byte and its _len
// equate the data's length. An assembler that is not installed skips its cases. The assemblers
// that no Debian package holds take part where a variable names their
// executable: SUITE_MADS, SUITE_XASM, SUITE_ATASM.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "noise.h"
#include "process.h"
#include "reference_text.h"
#include "temp_dir.h"

namespace asmsource {
namespace {

using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

// The full path of `name` on the PATH, or "" when it is not there.
std::string on_path(const std::string& name) {
    const auto found = run_process("/bin/sh", {"-c", "command -v " + name}, "/");
    if (found.exit_code != 0 || found.output.empty()) {
        return "";
    }
    return found.output.substr(0, found.output.find('\n'));
}

// The executable a variable names, or "" when it names none.
std::string named_by(const char* variable) {
    const char* path = std::getenv(variable);
    return path == nullptr ? "" : path;
}

// One assembler with its usual command line for a plain binary.
struct Assembler {
    const char* dialect;
    const char* start;     // the main source's first lines
    const char* include;   // the line that includes a source file, before its name
    const char* quote;     // around the name
    const char* word;      // a directive of one 16-bit little-endian word, before its value
    const char* word_end;  // after the value
    // Assembles main.s in `dir` into main.bin; the exit code.
    int (*assemble)(const std::string& dir);
    std::string (*executable)();  // "" when it is not there
};

int assemble_with_ca65(const std::string& dir) {
    // One segment from address 0 written out as it is: the bytes alone.
    write_file(dir + "/plain.cfg",
               "MEMORY { ALL: start = $0000, size = $10000, file = %O; }\n"
               "SEGMENTS { CODE: load = ALL, type = ro; }\n");
    const auto assembled =
        run_process(on_path("ca65"), {"-t", "atari", "main.s", "-o", "main.o"}, dir);
    if (assembled.exit_code != 0) {
        return assembled.exit_code;
    }
    return run_process(on_path("ld65"), {"-C", "plain.cfg", "main.o", "-o", "main.bin"}, dir)
        .exit_code;
}

int assemble_with_xa(const std::string& dir) {
    return run_process(on_path("xa"), {"-o", "main.bin", "main.s"}, dir).exit_code;
}

int assemble_with_mads(const std::string& dir) {
    return run_process(named_by("SUITE_MADS"), {"main.s", "-o:main.bin", "-s"}, dir).exit_code;
}

int assemble_with_xasm(const std::string& dir) {
    return run_process(named_by("SUITE_XASM"), {"main.s", "-o", "main.bin", "-q"}, dir).exit_code;
}

int assemble_with_atasm(const std::string& dir) {
    return run_process(named_by("SUITE_ATASM"), {"-r", "-omain.bin", "main.s"}, dir).exit_code;
}

std::string ca65_and_ld65() { return on_path("ld65").empty() ? "" : on_path("ca65"); }
std::string xa() { return on_path("xa"); }
std::string mads() { return named_by("SUITE_MADS"); }
std::string xasm() { return named_by("SUITE_XASM"); }
std::string atasm() { return named_by("SUITE_ATASM"); }

// The raw output of mads and xasm has no binary-load header (opt h-).
const Assembler kAssemblers[] = {
    {"ca65", "", ".include ", "\"", " .word ", "", assemble_with_ca65, ca65_and_ld65},
    {"xa", "", "#include ", "\"", " .word ", "", assemble_with_xa, xa},
    {"mads", " opt h-\n org $0000\n", " icl ", "'", " dta a(", ")", assemble_with_mads, mads},
    {"xasm", " opt h-\n org $0000\n", " icl ", "'", " dta a(", ")", assemble_with_xasm, xasm},
    {"atasm", " *= $0000\n", ".include ", "\"", " .WORD ", "", assemble_with_atasm, atasm},
};

// The label of the i-th input of a labelled round trip.
std::string label_of(std::size_t i) { return "Data_" + std::to_string(i); }

// Converts each of `inputs` with `program` in `assembler`'s dialect, then
// assembles one source that includes them all in order; returns the bytes.
// Labelled, each is given its label, and after them all the source puts
// two words for each: where its label stands, from the first one, and its
// length.
std::string round_trip(const Assembler& assembler, const char* program,
                       const std::vector<std::string>& inputs, bool labelled = false) {
    TempDir dir;
    std::string main = assembler.start;
    std::string words;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const std::string in = "in" + std::to_string(i);
        const std::string out = "out" + std::to_string(i) + ".s";
        write_file(dir / in, inputs[i]);
        std::vector<std::string> arguments = {std::string("--syntax=") + assembler.dialect, in,
                                              out};
        if (labelled) {
            arguments.insert(arguments.begin() + static_cast<long>(i % 2),
                             "--label=" + label_of(i));
            words += assembler.word + label_of(i) + "-" + label_of(0) + assembler.word_end + "\n" +
                     assembler.word + label_of(i) + "_len" + assembler.word_end + "\n";
        }
        const auto run = run_process(program_path(program), arguments, dir.path());
        EXPECT_EQ(run.exit_code, 0) << program << " " << in;
        main += std::string(assembler.include) + assembler.quote + out + assembler.quote + "\n";
    }
    write_file(dir / "main.s", main + words);
    EXPECT_EQ(assembler.assemble(dir.path()), 0) << assembler.dialect << ", " << program;
    return suite::test::file_exists(dir / "main.bin") ? read_file(dir / "main.bin") : "";
}

// Equal bytes, or where they part (the bytes are too many to show).
::testing::AssertionResult same_bytes(const std::string& got, const std::string& expected) {
    if (got == expected) {
        return ::testing::AssertionSuccess();
    }
    std::size_t at = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) {
        ++at;
    }
    return ::testing::AssertionFailure()
           << got.size() << " bytes for " << expected.size() << ", the first difference at " << at;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string whole;
    for (const std::string& part : parts) {
        whole += part;
    }
    return whole;
}

std::string word_of(std::size_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

// What a labelled round trip of `parts` gives, each of them standing for
// as many bytes as `lengths` says.
std::string labelled(const std::string& bytes, const std::vector<std::size_t>& lengths) {
    std::string words;
    std::size_t at = 0;
    for (std::size_t length : lengths) {
        words += word_of(at) + word_of(length);
        at += length;
    }
    return bytes + words;
}

std::vector<std::size_t> lengths_of(const std::vector<std::string>& parts) {
    std::vector<std::size_t> lengths;
    for (const std::string& part : parts) {
        lengths.push_back(part.size());
    }
    return lengths;
}

// Every length from 0 to 300 (quotes, line ends and the other bytes that
// cannot stand in a string at every place of a line), every byte value, and
// files of 64 KB.
std::vector<std::string> binaries() {
    std::vector<std::string> inputs;
    for (unsigned length = 0; length <= 300; ++length) {
        inputs.push_back(test::mixed_bytes(length, length));
    }
    std::string every_value;
    for (int value = 0; value < 256; ++value) {
        every_value += static_cast<char>(value);
    }
    inputs.push_back(every_value);
    return inputs;
}

TEST(Assemblers, TakeSrcquoteAndSrcbytesAndGiveBackTheInput) {
    const std::vector<std::string> small = binaries();
    const std::vector<std::string> large = {suite::test::noise(65536, 64), std::string(65536, '"')};
    for (const Assembler& assembler : kAssemblers) {
        if (assembler.executable().empty()) {
            continue;
        }
        for (const char* program : {"srcquote", "srcbytes"}) {
            SCOPED_TRACE(std::string(assembler.dialect) + ", " + program);
            EXPECT_TRUE(same_bytes(round_trip(assembler, program, small), joined(small)));
            EXPECT_TRUE(same_bytes(round_trip(assembler, program, small, true),
                                   labelled(joined(small), lengths_of(small))));
            for (const std::string& input : large) {
                EXPECT_TRUE(same_bytes(round_trip(assembler, program, {input}), input));
            }
        }
    }
}

// Texts of lines of every length from 0 to 80 (and a longer one), of
// blanks, quotes and every byte value but the line ends, ended in every
// way; the bytes are those that the default form's lines stand for.
TEST(Assemblers, TakeSrclinesAndGiveBackTheDefaultFormsBytes) {
    const char* const kEnds[] = {"\r\n", "\n", "\r", "\n\r"};
    std::vector<std::string> texts;
    std::string text;
    suite::test::NoiseSource noise(80);
    for (std::size_t length = 0; length <= 81; ++length) {
        for (std::size_t k = 0; k < length; ++k) {
            const std::uint32_t pick = noise.below(8);
            char byte = pick == 0 ? '"' : pick == 1 ? ' ' : static_cast<char>(noise.next());
            text += byte == '\r' || byte == '\n' ? 'x' : byte;
        }
        text += kEnds[length % 4];
        if (length % 20 == 0) {
            texts.push_back(text);
            text.clear();
        }
    }
    texts.push_back(text + std::string(200, 'q'));
    texts.push_back("");
    std::vector<std::string> expected;
    for (const std::string& input : texts) {
        TempDir dir;
        write_file(dir / "in", input);
        run_process(program_path("srclines"), {"in", "out"}, dir.path());
        expected.push_back(test::bytes_of_default_lines(read_file(dir / "out")));
    }
    for (const Assembler& assembler : kAssemblers) {
        if (assembler.executable().empty()) {
            continue;
        }
        SCOPED_TRACE(assembler.dialect);
        EXPECT_TRUE(same_bytes(round_trip(assembler, "srclines", texts), joined(expected)));
        EXPECT_TRUE(same_bytes(round_trip(assembler, "srclines", texts, true),
                               labelled(joined(expected), lengths_of(expected))));
    }
}

}  // namespace
}  // namespace asmsource
