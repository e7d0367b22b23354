// TO9B.EXE and FROM9B.EXE in DOSBox: the same files, exit codes and texts as
// the host programs on the same inputs, and the screens as DOS shows them
// (characters and attributes in text memory).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "attributes.h"
#include "dos_machine.h"
#include "host_comparison.h"
#include "noise.h"
#include "process.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;

using Runs = std::vector<TextRun>;

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr char kAtari = '\x9b';

// Text of short lines with every kind of line end, 155s and other bytes in
// it, `size` bytes long.
std::string mixed_text(std::size_t size, std::uint32_t seed) {
    static const char* const kPieces[] = {"\r\n", "\n\r",     "\r",  "\n", "\r\r\n",
                                          "\x9b", "\x00\xff", "abc", "de", "f"};
    std::string text;
    suite::test::NoiseSource noise(seed);
    while (text.size() < size) {
        const char* piece = kPieces[noise.below(10)];
        text.append(piece, piece[0] == 0 ? 2 : std::char_traits<char>::length(piece));
    }
    text.resize(size);
    return text;
}

// `text` with `ending` written over its bytes from `at` on.
std::string with_at(std::string text, std::size_t at, const std::string& ending) {
    // The length stays the same as long as `ending` fits before the end of the text; one that ran
    // over the end would make the text longer than the size its caller counts on.
    text.replace(at, ending.size(), ending);
    return text;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The host program in a folder that holds `input` as IN.TXT; it writes
// OUT.TXT.
HostRun run_on_host(const std::string& program, const std::vector<std::string>& words,
                    const std::string& input = "") {
    return suite::test::run_on_host(program, words, "IN.TXT", input, "OUT.TXT");
}

struct Program {
    const char* dos;
    const char* host;
};
// The order counts: `no_folder` and `same` below are indexed by it, TO9B at 0 and FROM9B at 1.
const Program kPrograms[] = {{"TO9B.EXE", "to9b"}, {"FROM9B.EXE", "from9b"}};

// `what` is a label for the trace in the first test, but the DOS file name in the second.
struct Input {
    const char* what;
    std::string bytes;
};

TEST(LineEndsOnDos, ConvertsEveryInputLikeTheHost) {
    // The programs read 1024 bytes at a time: pairs and 155s are put on
    // either side of the block boundaries.
    const std::string text_2049 = mixed_text(2049, 7);
    const Input inputs[] = {
        {"empty", ""},
        {"every kind of line end", "A\r\nB\n\rC\r\rD\n\nE\rF\nG\x9bH"},
        {"ends in a 155 read as a partner", "ab\x9b"},
        {"ends in a 155 read as a first byte", "a\x9b"},
        {"ends in a pair", "abc\r\n"},
        {"one CR", "\r"},
        {"1023 bytes, CR last", with_at(mixed_text(1023, 1), 1021, "a\r")},
        {"1024 bytes, CR LF across nothing", with_at(mixed_text(1024, 2), 1022, "\r\n")},
        {"1025 bytes, CR LF across the boundary", with_at(mixed_text(1025, 3), 1023, "\r\n")},
        {"1025 bytes, LF CR across the boundary", with_at(mixed_text(1025, 4), 1022, "x\n\r")},
        {"2049 bytes, pair across the second boundary", with_at(text_2049, 2047, "\n\r")},
        {"2049 bytes, 155s at the boundaries",
         with_at(with_at(text_2049, 1023, "\x9b\x9b"), 2047, "\x9b\x9b")},
        {"every byte value", noise(5000, 4711)},
        {"155s only: twice the size out", std::string(3000, kAtari)},
        {"more changes than 16 bits count",
         repeated(std::string{kCr, kLf}, 35000) + repeated(std::string(1, kAtari), 35000)},
        {"many blocks of text", mixed_text(100000, 9)},
    };

    // Each input converted as DOS text, and as Linux text (--lf).
    const char* const kOptions[] = {"", "--lf "};
    DosMachine dos;
    std::vector<int> steps;
    for (std::size_t i = 0; i < std::size(inputs); ++i) {
        dos.put_file("IN" + std::to_string(i) + ".TXT", inputs[i].bytes);
        for (const char* option : kOptions) {
            for (const Program& program : kPrograms) {
                dos.clear_screen(kGreyOnBlack);
                std::string output = "OUT" + std::to_string(steps.size()) + ".TXT";
                steps.push_back(dos.run(program.dos, std::string(option) + "in" +
                                                         std::to_string(i) + ".txt " + output));
            }
        }
    }
    dos.start();

    std::size_t next = 0;
    for (const Input& input : inputs) {
        for (const std::string option : kOptions) {
            for (const Program& program : kPrograms) {
                SCOPED_TRACE(std::string(input.what) + ", " + option + program.dos);
                std::string output = "OUT" + std::to_string(next) + ".TXT";
                int step = steps[next++];
                std::vector<std::string> words{"IN.TXT", "OUT.TXT"};
                if (!option.empty()) {
                    words.insert(words.begin(), "--lf");
                }
                HostRun host = run_on_host(program.host, words, input.bytes);
                ASSERT_EQ(host.result.exit_code, 0);
                EXPECT_EQ(dos.exit_code(step), 0);
                EXPECT_EQ(dos.file(output), host.output_file);
                EXPECT_EQ(screen_as_host_text(dos.screen(step)), host.result.output)
                    << dos.screen(step).dump();
            }
        }
    }
}

TEST(LineEndsOnDos, ScreensAndFailures) {
    DosMachine dos;
    dos.put_file("IN.TXT", "A\r\nB\n\rC");
    // For the full disk: more than a file buffer holds on either target, so
    // that both fail in the same write, and less, so that both fail when the
    // output is closed.
    const Input full_inputs[] = {{"BIG.TXT", mixed_text(100000, 5)},
                                 {"SMALL.TXT", mixed_text(900, 6)}};
    for (const Input& input : full_inputs) {
        dos.put_file(input.what, input.bytes);
    }
    DosMachine::RunOptions capture;
    capture.capture_output = true;

    // The cursor on the last row: every line end scrolls the screen and fills
    // the new row in the colour of the moment. One word is the usage screen,
    // --version too (only Linux and Windows take it).
    struct Usage {
        const char* program;
        const char* tail;
        int step = 0;
    } usages[] = {{"TO9B.EXE", ""},
                  {"FROM9B.EXE", "IN.TXT"},
                  {"TO9B.EXE", "A B C"},
                  {"FROM9B.EXE", "--version"}};
    for (Usage& usage : usages) {
        dos.clear_screen(kGreyOnBlue, 24);
        usage.step = dos.run(usage.program, usage.tail);
    }
    dos.clear_screen(kGreyOnBlue, 24);
    int report = dos.run("TO9B.EXE", "IN.TXT OUT.TXT");
    dos.clear_screen(kGreyOnBlue, 24);
    int back = dos.run("FROM9B.EXE", "out.txt back.txt");
    dos.clear_screen(kGreyOnBlack);
    int missing = dos.run("FROM9B.EXE", "x.txt NEW.TXT");

    dos.clear_screen(kGreyOnBlack);
    int no_folder[2];
    std::vector<int> full;
    for (int i = 0; i < 2; ++i) {
        no_folder[i] = dos.run(kPrograms[i].dos, "IN.TXT NODIR\\OUT.TXT", capture);
    }
    // An output that names the input, spelled another way: refused before
    // the input is emptied.
    int same[2];
    same[0] = dos.run("TO9B.EXE", "in.txt C:\\IN.TXT", capture);
    same[1] = dos.run("FROM9B.EXE", "IN.TXT .\\in.txt", capture);
    // One free cluster of 512 bytes, emptied again after each run.
    dos.mount_floppy('A', 1);
    for (const Program& program : kPrograms) {
        for (const Input& input : full_inputs) {
            dos.clear_screen(kGreyOnBlack);
            full.push_back(dos.run(program.dos, std::string(input.what) + " A:\\OUT.TXT", capture));
            dos.command("COPY A:\\OUT.TXT C:\\FULL" + std::to_string(full.size()) + ".TXT >NUL");
            dos.command("DEL A:\\OUT.TXT");
        }
    }
    dos.start();

    for (const Usage& usage : usages) {
        SCOPED_TRACE(std::string(usage.program) + " " + usage.tail);
        const bool to = std::string(usage.program) == "TO9B.EXE";
        ASSERT_EQ(dos.exit_code(usage.step), 0);
        ScreenSnapshot screen = dos.screen(usage.step);
        EXPECT_EQ(screen.text(18), "");
        EXPECT_EQ(screen.attribute(18, 0), kGreyOnBlue);
        EXPECT_EQ(screen.runs(19), (Runs{{kLightRedOnBlue, to ? "TO9B v1.0" : "FROM9B v1.0"}}));
        EXPECT_EQ(screen.runs(20),
                  (Runs{{kYellowOnBlue, to ? "Convert codes <13,10> to code <155>"
                                           : "Convert code <155> to codes <13,10>"}}));
        EXPECT_EQ(screen.runs(21),
                  (Runs{{kGreenOnBlue, to ? "   Usage: TO9B <infile> <outfile>"
                                          : "   Usage: FROM9B <infile> <outfile>"}}));
        EXPECT_EQ(screen.runs(22),
                  (Runs{{kGreenOnBlue,
                         to ? "          TO9B --lf <infile> <outfile>   (Linux text: LF ends a "
                              "line too)"
                            : "          FROM9B --lf <infile> <outfile>   (Linux text: 155 becomes "
                              "LF)"}}));
        // The empty line after the usage in the starting colour.
        EXPECT_EQ(screen.text(23), "");
        EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
        EXPECT_EQ(screen.attribute(24, 79), kGreyOnBlue);
        EXPECT_EQ(screen.cursor_row(), 24);
        EXPECT_EQ(screen.cursor_column(), 0);
    }
    EXPECT_FALSE(dos.has_file("A"));
    EXPECT_FALSE(dos.has_file("B"));

    for (int step : {report, back}) {
        SCOPED_TRACE(step == report ? "TO9B report" : "FROM9B report");
        ASSERT_EQ(dos.exit_code(step), 0);
        ScreenSnapshot screen = dos.screen(step);
        EXPECT_EQ(screen.text(20), "");
        EXPECT_EQ(screen.runs(21), (Runs{{kLightRedOnBlue, "Convert is successuful"}}));
        EXPECT_EQ(screen.runs(22), (Runs{{kWhiteOnBlue, "Number Of Changes: 3"}}));
        EXPECT_EQ(screen.text(23), "");
        EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
        EXPECT_EQ(screen.cursor_row(), 24);
    }
    EXPECT_EQ(dos.file("OUT.TXT"),
              "A\x9b"
              "B\x9b"
              "C\x9b");
    EXPECT_EQ(dos.file("BACK.TXT"), "A\r\nB\r\nC\r\n");

    ASSERT_EQ(dos.exit_code(missing), 0);
    EXPECT_EQ(dos.screen(missing).text(0), "");
    EXPECT_EQ(dos.screen(missing).runs(1), (Runs{{kLightRedOnBlack, "File x.txt not found"}}));
    EXPECT_EQ(dos.screen(missing).text(2), "");
    EXPECT_EQ(dos.screen(missing).cursor_row(), 3);
    EXPECT_FALSE(dos.has_file("NEW.TXT"));

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(kPrograms[i].dos);
        // The failure line alone, with CR LF; nothing on the screen.
        HostRun host = run_on_host(kPrograms[i].host, {"IN.TXT", "nodir/OUT.TXT"}, "A\r\n");
        ASSERT_EQ(host.result.exit_code, 3);
        EXPECT_EQ(dos.exit_code(no_folder[i]), 3);
        EXPECT_EQ(dos.output(no_folder[i]), with_crlf(host.result.output));
        EXPECT_EQ(dos.screen(no_folder[i]).cursor_row(), 0);
    }

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(std::string(kPrograms[i].dos) + " onto its input");
        HostRun host = run_on_host(kPrograms[i].host, {"IN.TXT", "./IN.TXT"}, "A\r\n");
        ASSERT_EQ(host.result.exit_code, 5);
        EXPECT_EQ(dos.exit_code(same[i]), 5);
        EXPECT_EQ(dos.output(same[i]), with_crlf(host.result.output));
    }
    EXPECT_EQ(dos.file("IN.TXT"), "A\r\nB\n\rC");

    std::size_t next = 0;
    for (const Program& program : kPrograms) {
        for (const Input& input : full_inputs) {
            SCOPED_TRACE(std::string(program.dos) + " " + input.what + " on a full disk");
            int step = full[next++];
            HostRun whole = run_on_host(program.host, {"IN.TXT", "OUT.TXT"}, input.bytes);
            HostRun host_full = run_on_host(program.host, {"IN.TXT", "/dev/full"}, input.bytes);
            ASSERT_EQ(host_full.result.exit_code, 101);
            ASSERT_GT(whole.output_file.size(), 512u);
            EXPECT_EQ(dos.exit_code(step), 101);
            EXPECT_EQ(dos.output(step), with_crlf(host_full.result.output));
            EXPECT_EQ(dos.screen(step).text(0), "") << "no report";
            EXPECT_EQ(dos.screen(step).cursor_row(), 0);
            // What fitted stays: the first 512 bytes of the converted text.
            EXPECT_EQ(dos.file("FULL" + std::to_string(next) + ".TXT"),
                      whole.output_file.substr(0, 512));
        }
    }
}

}  // namespace
}  // namespace suite::test
