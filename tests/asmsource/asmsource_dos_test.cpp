// SRCQUOTE.EXE, SRCLINES.EXE and SRCBYTES.EXE in DOSBox: the same files, exit
// codes and standard output (with CR LF) as the host programs on the same
// inputs, and SRCLINES' screens as DOS shows them in text memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "attributes.h"
#include "dos_machine.h"
#include "host_comparison.h"
#include "process.h"
#include "reference_text.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;

using Runs = std::vector<TextRun>;

// `text` with `piece` written over its bytes from `at` on.
std::string with_at(std::string text, std::size_t at, const std::string& piece) {
    text.replace(at, piece.size(), piece);
    return text;
}

struct HostRun {
    ProcessResult result;
    std::string output_file;
};

// The host program in a folder holding `input` as `input_name`, writing
// `output_name`, with `first_words` before the two names.
HostRun run_on_host(const std::string& program, const std::string& input_name,
                    const std::string& input, const std::string& output_name,
                    std::vector<std::string> first_words = {}) {
    TempDir dir;
    write_file(dir / input_name, input);
    first_words.push_back(input_name);
    first_words.push_back(output_name);
    ProcessResult result = run_process(program_path(program), first_words, dir.path());
    std::string output =
        file_exists(dir / output_name) ? read_file(dir / output_name) : std::string("(none)");
    return HostRun{result, output};
}

struct Program {
    const char* dos;
    const char* host;
    bool shows_colour;  // on the console, not on standard output
};
const Program kQuote{"SRCQUOTE.EXE", "srcquote", false};
const Program kLines{"SRCLINES.EXE", "srclines", true};
const Program kBytes{"SRCBYTES.EXE", "srcbytes", false};
const Program kPrograms[] = {kQuote, kLines, kBytes};

struct Input {
    std::string what;
    std::string bytes;
};

std::vector<Input> inputs() {
    std::vector<Input> list;
    // Around the lines of 15 and 74 bytes and the input blocks of 1024.
    for (std::size_t size : {0, 1, 14, 15, 16, 73, 74, 75, 148, 1023, 1024, 1025, 2049}) {
        list.push_back({std::to_string(size) + " mixed bytes",
                        asmsource::test::mixed_bytes(size, static_cast<unsigned>(size))});
    }
    const std::string plain(2049, 'x');
    list.push_back({"CR LF across the first block boundary", with_at(plain, 1023, "\r\n")});
    list.push_back({"LF CR across the second block boundary", with_at(plain, 2047, "\n\r")});
    list.push_back({"lone CR ending the first block", with_at(plain, 1023, "\rx")});
    list.push_back({"LF-only text", "one\ntwo\n\nthree\n"});
    list.push_back({"CR-only text", "one\rtwo\r\rthree\r"});
    list.push_back({"lines of 69, 70 and 71 characters", std::string(69, 'a') + "\r\n" +
                                                             std::string(70, 'b') + "\r\n" +
                                                             std::string(71, 'c') + "\r\n"});
    list.push_back({"a line longer than the blocks", std::string(5000, 'q') + "\r\nend"});
    list.push_back({"many blocks", asmsource::test::mixed_bytes(70000, 99)});
    return list;
}

TEST(AsmSourceOnDos, ConvertsEveryInputLikeTheHost) {
    const std::vector<Input> list = inputs();
    DosMachine dos;
    std::vector<int> steps;
    DosMachine::RunOptions capture;
    capture.capture_output = true;
    capture.snapshot = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Stored upper case, typed lower case: the headers show it as typed.
        dos.put_file("IN" + std::to_string(i) + ".BIN", list[i].bytes);
        for (const Program& program : kPrograms) {
            std::string tail =
                "in" + std::to_string(i) + ".bin OUT" + std::to_string(steps.size()) + ".ASM";
            if (program.shows_colour) {
                dos.clear_screen(kGreyOnBlack);
                steps.push_back(dos.run(program.dos, tail));
            } else {
                steps.push_back(dos.run(program.dos, tail, capture));
            }
        }
    }
    dos.start();

    std::size_t next = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        for (const Program& program : kPrograms) {
            SCOPED_TRACE(list[i].what + ", " + program.dos);
            std::string output = "OUT" + std::to_string(next) + ".ASM";
            int step = steps[next++];
            HostRun host = run_on_host(program.host, "in" + std::to_string(i) + ".bin",
                                       list[i].bytes, "out.asm");
            ASSERT_EQ(host.result.exit_code, 0);
            EXPECT_EQ(dos.exit_code(step), 0);
            EXPECT_EQ(dos.file(output), host.output_file);
            if (program.shows_colour) {
                EXPECT_EQ(screen_as_host_text(dos.screen(step)), host.result.output);
            } else {
                EXPECT_EQ(dos.output(step), with_crlf(host.result.output));
            }
        }
    }
}

// Every byte value once (LF, CR and the quote among them), then quotes and
// a caret inside a line, the four line ends, a line longer than SRCLINES'
// fill, and a quote at the end with no line end after it.
std::string every_byte_input() {
    std::string bytes;
    for (int value = 0; value < 256; ++value) {
        bytes += static_cast<char>(value);
    }
    return bytes + "\r\nsay \"hi\" ^ \"\"\n\ra\rb\nc\r\n" + std::string(75, 'w') + "\"";
}

// Each dialect, and the default form by its name, from each program, with
// a label and without: the same file, texts and exit code as the host
// program with the same words; and a label refused, with its message and
// no file.
TEST(AsmSourceOnDos, WritesEveryDialectLikeTheHost) {
    const char* const kSyntaxNames[] = {"ca65", "mads", "xasm", "atasm", "xa", "db"};
    const std::string input = every_byte_input();
    DosMachine dos;
    dos.put_file("IN.BIN", input);
    DosMachine::RunOptions capture;
    capture.capture_output = true;
    capture.snapshot = false;
    struct Case {
        const Program& program;
        std::vector<std::string> words;
        int step;
    };
    std::vector<Case> cases;
    for (const Program& program : kPrograms) {
        std::vector<std::vector<std::string>> runs;
        for (const char* name : kSyntaxNames) {
            const std::string word = std::string("--syntax=") + name;
            runs.push_back({word});
            runs.push_back({word, "--label=Data_1"});
        }
        runs.push_back({"--label=Data"});
        runs.push_back({"--label=1st", "--syntax=ca65"});
        for (const std::vector<std::string>& words : runs) {
            std::string tail;
            for (const std::string& word : words) {
                tail += word + " ";
            }
            tail += "in.bin OUT" + std::to_string(cases.size()) + ".ASM";
            int step = 0;
            if (program.shows_colour) {
                dos.clear_screen(kGreyOnBlack);
                step = dos.run(program.dos, tail);
            } else {
                step = dos.run(program.dos, tail, capture);
            }
            cases.push_back({program, words, step});
        }
    }
    dos.start();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& run = cases[i];
        SCOPED_TRACE(std::string(run.program.dos) + " " + run.words[0] +
                     (run.words.size() > 1 ? " " + run.words[1] : ""));
        HostRun host = run_on_host(run.program.host, "in.bin", input, "out.asm", run.words);
        const bool refused = run.words[0] == "--label=1st";
        ASSERT_EQ(host.result.exit_code, refused ? 1 : 0);
        EXPECT_EQ(dos.exit_code(run.step), 0);
        const std::string output = "OUT" + std::to_string(i) + ".ASM";
        if (refused) {
            EXPECT_FALSE(dos.has_file(output));
        } else {
            EXPECT_EQ(dos.file(output), host.output_file);
        }
        if (run.program.shows_colour) {
            EXPECT_EQ(screen_as_host_text(dos.screen(run.step)), host.result.output);
        } else {
            EXPECT_EQ(dos.output(run.step), with_crlf(host.result.output));
        }
    }
}

TEST(AsmSourceOnDos, ScreensAndFailures) {
    DosMachine dos;
    dos.put_file("IN.BIN", "Hi\"\r\nA\r\n");
    // For the full disk: more text than a file buffer holds on either
    // target, so that both fail in the same write, and text of 513 to 1023
    // bytes, so that both fail when the last of it is stored.
    struct FullDisk {
        const Program& program;
        const char* name;
        std::string input;
        int step = 0;
    } full_disk[] = {
        {kQuote, "BIG.BIN", asmsource::test::mixed_bytes(100000, 3)},
        {kLines, "BIG.BIN", asmsource::test::mixed_bytes(100000, 3)},
        {kBytes, "BIG.BIN", asmsource::test::mixed_bytes(100000, 3)},
        {kQuote, "QUOTE.BIN", asmsource::test::mixed_bytes(400, 4)},
        {kLines, "LINES.BIN", "line\r\nline\r\nline\r\nline\r\nline\r\nline\r\nline\r\nline\r\n"},
        {kBytes, "BYTES.BIN", asmsource::test::mixed_bytes(150, 5)},
    };
    for (const FullDisk& run : full_disk) {
        dos.put_file(run.name, run.input);
    }
    DosMachine::RunOptions capture;
    capture.capture_output = true;

    // Usage for 0, 1 and 3 words, for an unknown dialect and for a dialect
    // with three words after it; SRCLINES' from the last row, so that every
    // line end scrolls and fills the new row in the colour of the moment.
    const char* const kWrongTails[] = {"", "IN.BIN", "A B C", "--syntax=nosuch A B",
                                       "--syntax=ca65 A B C"};
    std::vector<int> usage_steps;
    for (const Program& program : kPrograms) {
        for (const char* tail : kWrongTails) {
            if (program.shows_colour) {
                dos.clear_screen(kGreyOnBlue, 24);
                usage_steps.push_back(dos.run(program.dos, tail));
            } else {
                usage_steps.push_back(dos.run(program.dos, tail, capture));
            }
        }
    }

    // SRCLINES' success in its colour; SRCQUOTE's size line without
    // redirection, through DOS onto the screen; the name in the header as
    // typed, with its drive and folder.
    dos.make_folder("SUB");
    dos.put_file("SUB/IN.BIN", "ab");
    dos.clear_screen(kGreyOnBlue, 24);
    int lines_done = dos.run("SRCLINES.EXE", "C:\\Sub\\in.bin DONE.TAS");
    dos.clear_screen(kGreyOnBlack, 3);
    int quote_on_screen = dos.run("SRCQUOTE.EXE", "C:\\Sub\\in.bin DONE.ASM");
    int bytes_path = dos.run("SRCBYTES.EXE", "C:\\SUB\\IN.BIN DONE.INC", capture);
    const std::string long_name = std::string(100, 'n') + ".bin";
    int quote_long_missing = dos.run("SRCQUOTE.EXE", long_name + " Q2.ASM", capture);

    // A missing input, over an older output and with none; an output in a
    // missing folder, an input in one.
    const std::string older = "an older output\r\n";
    dos.put_file("Q.ASM", older);
    dos.put_file("B.ASM", older);
    dos.put_file("L.TAS", older);
    dos.clear_screen(kGreyOnBlack);
    int quote_missing = dos.run("SRCQUOTE.EXE", "x.bin Q.ASM", capture);
    int bytes_missing = dos.run("SRCBYTES.EXE", "x.bin B.ASM", capture);
    int bytes_missing_new = dos.run("SRCBYTES.EXE", "x.bin B3.ASM", capture);
    dos.clear_screen(kGreyOnBlue, 2);
    int lines_missing = dos.run("SRCLINES.EXE", "x.asm L.TAS");
    dos.clear_screen(kGreyOnBlack);
    int quote_no_folder = dos.run("SRCQUOTE.EXE", "IN.BIN NODIR\\Q.ASM", capture);
    int bytes_no_folder = dos.run("SRCBYTES.EXE", "IN.BIN NODIR\\B.ASM", capture);
    int bytes_input_no_folder = dos.run("SRCBYTES.EXE", "NODIR\\IN.BIN B2.ASM", capture);
    dos.clear_screen(kGreyOnBlack);
    int lines_no_folder = dos.run("SRCLINES.EXE", "IN.BIN NODIR\\L.TAS");

    // An output that names the input, spelled another way.
    const std::string same = "Hi\"\r\nA\r\n";
    dos.put_file("SAME.BIN", same);
    int quote_same = dos.run("SRCQUOTE.EXE", "same.bin C:\\SAME.BIN", capture);
    int bytes_same = dos.run("SRCBYTES.EXE", "SAME.BIN .\\same.bin", capture);
    dos.clear_screen(kGreyOnBlack);
    int lines_same = dos.run("SRCLINES.EXE", "same.bin C:\\Same.Bin");

    // SRCQUOTE and SRCBYTES show only plain lines: a graphics screen stays
    // as it is, whatever the path.
    dos.set_video_mode(0x13);
    DosMachine::RunOptions capture_only = capture;
    capture_only.snapshot = false;
    int quote_graphics_usage = dos.run("SRCQUOTE.EXE", "", capture_only);
    int quote_graphics_done = dos.run("SRCQUOTE.EXE", "IN.BIN G.ASM", capture_only);
    int bytes_graphics_usage = dos.run("SRCBYTES.EXE", "", capture_only);
    int bytes_graphics_done = dos.run("SRCBYTES.EXE", "IN.BIN G.INC", capture_only);
    int graphics_mode = dos.video_mode();
    dos.set_video_mode(0x03);

    // A full disk: one free cluster of 512 bytes, emptied again after each.
    dos.mount_floppy('A', 1);
    for (FullDisk& run : full_disk) {
        dos.clear_screen(kGreyOnBlack);
        run.step = dos.run(run.program.dos, std::string(run.name) + " A:\\OUT.ASM", capture);
        dos.command("COPY A:\\OUT.ASM C:\\FULL" + std::to_string(run.step) + ".ASM >NUL");
        dos.command("DEL A:\\OUT.ASM");
    }
    dos.start();

    std::size_t next = 0;
    for (const Program& program : kPrograms) {
        for (const char* tail : kWrongTails) {
            SCOPED_TRACE(std::string(program.dos) + " " + tail);
            int step = usage_steps[next++];
            ASSERT_EQ(dos.exit_code(step), 0);
            if (!program.shows_colour) {
                TempDir dir;
                ProcessResult host = run_process(program_path(program.host), {}, dir.path());
                EXPECT_EQ(dos.output(step), with_crlf(host.output));
                continue;
            }
            ScreenSnapshot screen = dos.screen(step);
            EXPECT_EQ(screen.runs(17), (Runs{{kLightRedOnBlue, "SRCLINES v1.0"}}));
            EXPECT_EQ(screen.runs(18),
                      (Runs{{kLightRedOnBlue, "Convert *.ASM file into *.TAS file"}}));
            EXPECT_EQ(screen.text(19), "");
            EXPECT_EQ(screen.attribute(19, 0), kLightRedOnBlue);
            EXPECT_EQ(screen.runs(20),
                      (Runs{{kYellowOnBlue, "Use:  SRCLINES  file.asm file.tas"}}));
            EXPECT_EQ(screen.runs(21), (Runs{{kYellowOnBlue,
                                              "   or:  SRCLINES "
                                              "--syntax=ca65|mads|xasm|atasm|xa|db <infile> "
                                              "<outfile>"}}));
            // Two empty lines: the first still yellow, the second in the
            // starting colour.
            EXPECT_EQ(screen.attribute(22, 0), kYellowOnBlue);
            EXPECT_EQ(screen.attribute(23, 79), kYellowOnBlue);
            EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
            EXPECT_EQ(screen.cursor_row(), 24);
            EXPECT_EQ(screen.cursor_column(), 0);
        }
    }
    for (const char* name : {"A", "B", "C"}) {
        EXPECT_FALSE(dos.has_file(name)) << name;
    }

    // SRCQUOTE says so; SRCBYTES shows the failure line of the host and
    // ends with 2 (the host with 1); neither touches an older output.
    EXPECT_EQ(dos.exit_code(quote_missing), 0);
    EXPECT_EQ(dos.output(quote_missing), "File x.bin not found\r\n");
    EXPECT_EQ(dos.file("Q.ASM"), older);
    TempDir empty;
    ProcessResult host_missing =
        run_process(program_path("srcbytes"), {"x.bin", "B.ASM"}, empty.path());
    ASSERT_EQ(host_missing.exit_code, 1);
    for (int step : {bytes_missing, bytes_missing_new}) {
        EXPECT_EQ(dos.exit_code(step), 2);
        EXPECT_EQ(dos.output(step), with_crlf(host_missing.output));
    }
    EXPECT_EQ(dos.file("B.ASM"), older);
    EXPECT_FALSE(dos.has_file("B3.ASM"));

    // SRCLINES names the file in light red, then an empty line in the
    // starting colour; it creates nothing.
    EXPECT_EQ(dos.exit_code(lines_missing), 0);
    ScreenSnapshot screen = dos.screen(lines_missing);
    EXPECT_EQ(screen.runs(2), (Runs{{kLightRedOnBlue, "Error by opening file : x.asm"}}));
    EXPECT_EQ(screen.text(3), "");
    EXPECT_EQ(screen.cursor_row(), 4);
    EXPECT_EQ(dos.file("L.TAS"), older);

    ASSERT_EQ(dos.exit_code(lines_done), 0);
    screen = dos.screen(lines_done);
    EXPECT_EQ(screen.runs(22), (Runs{{kGreenOnBlue, "Convert: O.K."}}));
    EXPECT_EQ(screen.attribute(23, 0), kGreenOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(dos.file("DONE.TAS"), asmsource::test::reference_lines("ab"));

    ASSERT_EQ(dos.exit_code(quote_on_screen), 0);
    screen = dos.screen(quote_on_screen);
    EXPECT_EQ(screen.text(3), "File size in bytes: 2");
    EXPECT_EQ(screen.cursor_row(), 4);
    EXPECT_EQ(screen.cursor_column(), 0);
    EXPECT_EQ(dos.file("DONE.ASM"),
              ";(*----- File created with SRCQUOTE from file C:\\Sub\\in.bin. -----*)\r\n\r\n"
              " DB \"ab\"\r\n");
    ASSERT_EQ(dos.exit_code(bytes_path), 0);
    EXPECT_EQ(dos.output(bytes_path), "");
    EXPECT_EQ(dos.file("DONE.INC"),
              "; (*----- File created with SRCBYTES from file C:\\SUB\\IN.BIN. -----*)\r\n"
              "\r\n DB 97,98\r\n");

    // Longer than the line buffer of standard output: written in pieces.
    EXPECT_EQ(dos.exit_code(quote_long_missing), 0);
    EXPECT_EQ(dos.output(quote_long_missing), "File " + long_name + " not found\r\n");
    EXPECT_FALSE(dos.has_file("Q2.ASM"));

    for (int step : {quote_no_folder, bytes_no_folder, bytes_input_no_folder}) {
        EXPECT_EQ(dos.exit_code(step), 3);
    }
    {
        TempDir dir;
        write_file(dir / "IN.BIN", "x");
        ProcessResult quote =
            run_process(program_path("srcquote"), {"IN.BIN", "no/Q.ASM"}, dir.path());
        ProcessResult bytes =
            run_process(program_path("srcbytes"), {"IN.BIN", "no/B.ASM"}, dir.path());
        ProcessResult input =
            run_process(program_path("srcbytes"), {"no/IN.BIN", "B2.ASM"}, dir.path());
        EXPECT_EQ(dos.output(quote_no_folder), with_crlf(quote.output));
        EXPECT_EQ(dos.output(bytes_no_folder), with_crlf(bytes.output));
        EXPECT_EQ(dos.output(bytes_input_no_folder), with_crlf(input.output));
        EXPECT_FALSE(dos.has_file("B2.ASM"));
    }
    EXPECT_EQ(dos.exit_code(lines_no_folder), 0);
    EXPECT_EQ(dos.screen(lines_no_folder).runs(0),
              (Runs{{kLightRedOnBlack, "Error by creating file : NODIR\\L.TAS"}}));
    EXPECT_EQ(dos.screen(lines_no_folder).cursor_row(), 2);

    {
        TempDir dir;
        write_file(dir / "SAME.BIN", same);
        ProcessResult quote =
            run_process(program_path("srcquote"), {"SAME.BIN", "./SAME.BIN"}, dir.path());
        ProcessResult bytes =
            run_process(program_path("srcbytes"), {"SAME.BIN", "./SAME.BIN"}, dir.path());
        ASSERT_EQ(quote.exit_code, 5);
        ASSERT_EQ(bytes.exit_code, 5);
        EXPECT_EQ(dos.exit_code(quote_same), 5);
        EXPECT_EQ(dos.output(quote_same), with_crlf(quote.output));
        EXPECT_EQ(dos.exit_code(bytes_same), 5);
        EXPECT_EQ(dos.output(bytes_same), with_crlf(bytes.output));
        EXPECT_EQ(dos.exit_code(lines_same), 0);
        EXPECT_EQ(dos.screen(lines_same).runs(0),
                  (Runs{{kLightRedOnBlack, "Error by creating file : C:\\Same.Bin"}}));
        EXPECT_EQ(dos.file("SAME.BIN"), same);
    }

    for (int step :
         {quote_graphics_usage, quote_graphics_done, bytes_graphics_usage, bytes_graphics_done}) {
        EXPECT_EQ(dos.exit_code(step), 0);
    }
    EXPECT_EQ(dos.output(quote_graphics_done), "File size in bytes: 8\r\n");
    EXPECT_EQ(dos.exit_code(graphics_mode), 0x13);

    for (const FullDisk& run : full_disk) {
        SCOPED_TRACE(std::string(run.program.dos) + " " + run.name + " on a full disk");
        const int step = run.step;
        HostRun whole = run_on_host(run.program.host, run.name, run.input, "OUT.ASM");
        HostRun full = run_on_host(run.program.host, run.name, run.input, "/dev/full");
        ASSERT_EQ(full.result.exit_code, 101);
        ASSERT_GT(whole.output_file.size(), 512u);
        if (run.input.size() < 1000) {
            ASSERT_LT(whole.output_file.size(), 1024u);
        }
        EXPECT_EQ(dos.exit_code(step), 101);
        // SRCQUOTE's size line, then the failure line; no "Convert: O.K.".
        EXPECT_EQ(dos.output(step), with_crlf(full.result.output));
        EXPECT_EQ(dos.screen(step).text(0), "");
        EXPECT_EQ(dos.screen(step).cursor_row(), 0);
        // What fitted stays: the first 512 bytes of the text.
        EXPECT_EQ(dos.file("FULL" + std::to_string(step) + ".ASM"),
                  whole.output_file.substr(0, 512));
    }
}

}  // namespace
}  // namespace suite::test
