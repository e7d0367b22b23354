// The Windows programs under wine against the Linux programs: for the same
// files and words, the same files afterwards (outputs, inputs and anything
// left behind), the same texts with CR LF line ends and the same exit codes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "example_files.h"
#include "noise.h"
#include "process.h"
#include "temp_dir.h"
#include "wine.h"

namespace suite::test {
namespace {

// What a folder holds: each entry's bytes, "(folder)" for a folder.
std::map<std::string, std::string> contents_of(const std::string& directory) {
    std::map<std::string, std::string> contents;
    for (const std::string& name : names_in(directory)) {
        struct stat status {};
        ::stat((directory + "/" + name).c_str(), &status);
        contents[name] =
            S_ISDIR(status.st_mode) ? std::string("(folder)") : read_file(directory + "/" + name);
    }
    return contents;
}

// The folder's files before a run; a name ending in "/" is an empty folder.
using Files = std::vector<std::pair<std::string, std::string>>;

void lay_out(const std::string& directory, const Files& files) {
    for (const auto& [name, bytes] : files) {
        if (name.back() == '/') {
            ::mkdir((directory + "/" + name).c_str(), 0755);
        } else {
            write_file(directory + "/" + name, bytes);
        }
    }
}

struct Comparison {
    const char* what;
    const char* program;
    Files files;
    std::vector<std::string> words;
};

// Runs `run` on Linux and on Windows, each in a folder of its own, and
// compares all that the two leave.
void expect_the_same(const Comparison& run) {
    SCOPED_TRACE(std::string(run.program) + ": " + run.what);
    TempDir linux_folder;
    TempDir windows_folder;
    lay_out(linux_folder.path(), run.files);
    lay_out(windows_folder.path(), run.files);
    const ProcessResult on_linux =
        run_process(program_path(run.program), run.words, linux_folder.path());
    const ProcessResult on_windows = run_on_windows(run.program, run.words, windows_folder.path());
    EXPECT_EQ(on_windows.exit_code, on_linux.exit_code);
    EXPECT_EQ(on_windows.output, with_crlf(on_linux.output));
    EXPECT_EQ(contents_of(windows_folder.path()), contents_of(linux_folder.path()));
}

std::string with_byte(std::string bytes, std::size_t at, char value) {
    bytes[at] = value;
    return bytes;
}

TEST(WindowsPrograms, EveryConversionGivesTheLinuxFilesTextsAndExitCode) {
    const std::string wav = example("sound/chirp.wav");
    const std::string bmp = example("picture/sunset.bmp");
    const std::string binary = example("asmsource/charset.bin");
    const std::string source = example("asmsource/title.asm");
    const std::string pc_text = example("lineends/listing.asm");
    const std::string atari_text = example("lineends/hello.lst");
    const std::string linux_text = "10 PRINT \"A\"\n20 GOTO 10\n\n";
    const std::string older = "an older file";
    const std::string not_of_any = "A plain text, and not a file of any of the converters.";
    const Comparison runs[] = {
        {"the report and the samples", "sndpack", {{"chirp.wav", wav}}, {"chirp.wav", "chirp.smp"}},
        {"a name beyond ASCII, in the header as typed",
         "sndnybl",
         {{"g\xC5\x82o\xC5\x9Bny.wav", wav}},
         {"g\xC5\x82o\xC5\x9Bny.wav", "\xC5\xBC\xC3\xB3\xC5\x82w.dig"}},
        {"16-bit stereo: the warnings",
         "sndpack",
         {{"song.wav", with_byte(with_byte(wav, 22, 2), 34, 16)}},
         {"song.wav", "song.smp"}},
        {"a header cut short: the failure line",
         "sndpack",
         {{"short.wav", wav.substr(0, 43)}},
         {"short.wav", "short.smp"}},
        {"a full disk", "sndnybl", {{"in.wav", wav}}, {"in.wav", "/dev/full"}},
        {"the input named as the output", "sndnybl", {{"x.wav", wav}}, {"x.wav", "./x.wav"}},
        {"PC text", "to9b", {{"listing.asm", pc_text}}, {"listing.asm", "listing.txt"}},
        {"Linux text", "to9b", {{"in", linux_text}}, {"--lf", "in", "out"}},
        {"a missing input", "to9b", {}, {"none", "out"}},
        {"an output in a folder that does not exist", "to9b", {{"in", pc_text}}, {"in", "no/out"}},
        {"ATARI text", "from9b", {{"hello.lst", atari_text}}, {"hello.lst", "hello.txt"}},
        {"ATARI text to Linux text", "from9b", {{"in", atari_text}}, {"--lf", "in", "out"}},
        {"an output that is a folder", "from9b", {{"in", atari_text}, {"out/", ""}}, {"in", "out"}},
        {"a picture", "picquad", {{"sunset.bmp", bmp}}, {"sunset.bmp", "sunset.gfx"}},
        {"another picture",
         "picquad",
         {{"badge.bmp", example("picture/badge.bmp")}},
         {"badge.bmp", "badge.gfx"}},
        {"24 bits a pixel: refused", "picquad", {{"in", with_byte(bmp, 28, 24)}}, {"in", "out"}},
        {"DB lines", "srcquote", {{"charset.bin", binary}}, {"charset.bin", "charset.asm"}},
        {"ca65's lines", "srcquote", {{"in.bin", binary}}, {"--syntax=ca65", "in.bin", "out.s"}},
        {"an output in a folder that does not exist", "srcquote", {{"in", binary}}, {"in", "no/o"}},
        {"numbers", "srcbytes", {{"charset.bin", binary}}, {"charset.bin", "charset.asm"}},
        {"xa's numbers", "srcbytes", {{"in.bin", binary}}, {"--syntax=xa", "in.bin", "out.s"}},
        {"a missing input: the failure line", "srcbytes", {}, {"none", "out"}},
        {"a label",
         "srcbytes",
         {{"in.bin", binary}},
         {"--label=Data", "--syntax=xa", "in.bin", "o.s"}},
        {"a word that is no label", "srclines", {{"in", source}}, {"--label=a-b", "in", "out"}},
        {"fixed lines", "srclines", {{"title.asm", source}}, {"title.asm", "title.tas"}},
        {"mads' lines", "srclines", {{"in", source}}, {"--syntax=mads", "in", "out"}},
        {"an unknown dialect", "srclines", {{"in", source}}, {"--syntax=none", "in", "out"}},
        {"a picture shown", "gfx2bmp", {{"in.gfx", made_by("picquad", bmp)}}, {"in.gfx", "in.bmp"}},
        {"a line-colour picture for NTSC",
         "pic2gfx",
         {{"sunset.bmp", bmp}},
         {"--lines", "--palette=ntsc", "sunset.bmp", "sunset.gfl"}},
        {"a picture shown in NTSC's colours",
         "gfx2bmp",
         {{"in.gfx", made_by("picquad", bmp)}},
         {"--palette=ntsc", "in.gfx", "in.bmp"}},
        {"not a GFX file: the older output stays",
         "gfx2bmp",
         {{"in", not_of_any}, {"out", older}},
         {"in", "out"}},
        {"samples played, over an older file",
         "smp2wav",
         {{"in.smp", made_by("sndpack", wav)}, {"out.wav", older}},
         {"in.smp", "out.wav"}},
        {"samples played", "dig2wav", {{"in.dig", made_by("sndnybl", wav)}}, {"in.dig", "out.wav"}},
        {"an SMP file: refused", "dig2wav", {{"in.smp", made_by("sndpack", wav)}}, {"in.smp", "o"}},
        {"a DIG file: refused", "smp2wav", {{"in.dig", made_by("sndnybl", wav)}}, {"in.dig", "o"}},
        {"a full disk", "dig2wav", {{"in.dig", made_by("sndnybl", wav)}}, {"in.dig", "/dev/full"}},
    };
    for (const Comparison& run : runs) {
        expect_the_same(run);
    }
}

// Every Windows program, also one added later: its usage screen, a call of
// one word and of three, and --version.
TEST(WindowsPrograms, EveryProgramShowsItsUsageAndVersionAsOnLinux) {
    std::istringstream list(SUITE_WIN_PROGRAM_LIST);
    int programs = 0;
    for (std::string program; std::getline(list, program, ',');) {
        ++programs;
        for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
                 {}, {"one"}, {"one", "two", "three"}, {"--version"}}) {
            expect_the_same({"usage", program.c_str(), {}, words});
        }
    }
    EXPECT_GT(programs, 0);
}

// The Windows exit code of a program that Ctrl-C ended, as wine passes it
// on: STATUS_CONTROL_C_EXIT, as the system's own handler ends a program.
constexpr int kEndedByCtrlC = seen_exit_code(0xC000013A);

// Runs Windows program `program` on a named pipe that is given `bytes` and
// then kept open, so that the program waits in its next read once it has
// them all; then presses Ctrl-C (wine hands a SIGINT to the program's
// console handler as Ctrl-C). Its exit code.
int run_until_ctrl_c(const std::string& program, const std::string& directory,
                     const std::string& bytes) {
    // The last block is converted and written out; the program waits again.
    const int status =
        suite::test::run_until_signal(windows_command(program, {"in", "out"}), directory, "in",
                                      bytes, SIGINT, std::chrono::milliseconds(300));
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Ctrl-C ends a converter that waits for more input with every byte it has
// converted in its output, as a signal does on Linux (but for the few bytes
// that wait for what comes next and what a whole input adds at its end),
// and leaves a preview's older output as it was.
TEST(WindowsPrograms, CtrlCWhileWaitingForInputKeepsEveryConvertedByte) {
    std::string text;
    for (int line = 0; text.size() < 300'000; ++line) {
        text += "  LDA #" + std::to_string(line % 256) + "\r\n";
    }
    const struct Case {
        const char* program;
        std::string input;
    } cases[] = {
        {"sndpack", example("sound/chirp.wav") + noise(300'000)},
        {"to9b", text},
        {"srcquote", noise(100'000)},
        {"srclines", text},
    };
    constexpr std::size_t kMostHeldBack = 512;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        TempDir whole_run;
        write_file(whole_run / "in", c.input);
        run_process(program_path(c.program), {"in", "out"}, whole_run.path());
        const std::string whole = read_file(whole_run / "out");

        TempDir dir;
        EXPECT_EQ(run_until_ctrl_c(c.program, dir.path(), c.input), kEndedByCtrlC);
        const std::string kept = read_file(dir / "out");
        EXPECT_EQ(whole.compare(0, kept.size(), kept), 0) << "not a start of the whole output";
        EXPECT_LE(whole.size() - kept.size(), kMostHeldBack)
            << kept.size() << " of " << whole.size() << " bytes";
    }

    TempDir dir;
    write_file(dir / "out", "an older file");
    const std::string dig = "DIG" + std::string(16, '\0') + std::string("\1\0\x40", 3);
    EXPECT_EQ(run_until_ctrl_c("dig2wav", dir.path(), dig + noise(200'000)), kEndedByCtrlC);
    EXPECT_EQ(read_file(dir / "out"), "an older file");
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in", "out"}));
}

}  // namespace
}  // namespace suite::test
