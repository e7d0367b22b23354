// What becomes of an output file that a program may not write, that waits
// for a reader, or that is to outlive a power cut: a read-only output is
// refused by every program before anything is written, a folder that takes
// no new file is named as the reason, a signal ends a program that waits
// to hand its output over, and a new file is on the disk before it takes
// its name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "example_files.h"
#include "failure_line.h"
#include "noise.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using suite::test::example;
using suite::test::made_by;
using suite::test::ProcessResult;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::write_file;

using Clock = std::chrono::steady_clock;

// Long enough for a loaded machine of two cores to start a program and end it.
constexpr auto kDeadline = std::chrono::seconds(30);

// Runs `program` as a user the file modes hold: the test's own, or, when
// the test runs as root (whom no mode stops), the user nobody, in a folder
// everyone may enter.
ProcessResult run_as_user(const std::string& program, const std::vector<std::string>& words,
                          const TempDir& dir) {
    if (::geteuid() != 0) {
        return suite::test::run_process(program_path(program), words, dir.path());
    }
    ::chmod(dir.path().c_str(), 0777);
    std::vector<std::string> command = {"--reuid=65534", "--regid=65534", "--clear-groups",
                                        program_path(program)};
    command.insert(command.end(), words.begin(), words.end());
    return suite::test::run_process("/usr/bin/setpriv", command, dir.path());
}

struct Writer {
    const char* program;
    std::string input;
};

// Every program that writes its output beside an older file, and the two
// that write it in place for comparison.
std::vector<Writer> writers() {
    const std::string bmp = example("picture/sunset.bmp");
    const std::string wav = example("sound/chirp.wav");
    std::vector<Writer> all = {
        {"to9b", "a line\r\n"},
        {"sndpack", wav},
        {"gfx2bmp", made_by("picquad", bmp)},
        {"smp2wav", made_by("sndpack", wav)},
        {"dig2wav", made_by("sndnybl", wav)},
        {"pic2gfx", bmp},
    };
    if (suite::test::kXexMakersBuilt) {
        all.push_back({"gfx2xex", made_by("picquad", bmp)});
        all.push_back({"smp2xex", made_by("sndpack", wav)});
        all.push_back({"dig2xex", made_by("sndnybl", wav)});
    }
    return all;
}

// An empty disk image of single density with one file, "OLD" (a DOS 2
// disk as atrdisk makes it).
std::string disk_with_old_file(const TempDir& dir) {
    write_file(dir / "old", "old");
    suite::test::run_process(program_path("atrdisk"), {"create", "made.atr", "old"}, dir.path());
    const std::string image = read_file(dir / "made.atr");
    ::unlink((dir / "made.atr").c_str());
    ::unlink((dir / "old").c_str());
    return image;
}

// A read-only output is the user's word that it stays: every program
// refuses it before it writes anything, as to9b refuses it (access denied,
// DOS error 5), whether it would write in place or beside.
TEST(Outputs, AReadOnlyOutputIsRefusedAndKept) {
    for (const Writer& writer : writers()) {
        SCOPED_TRACE(writer.program);
        TempDir dir;
        write_file(dir / "in", writer.input);
        write_file(dir / "out", "the user's own file");
        ::chmod((dir / "out").c_str(), 0444);
        const ProcessResult run = run_as_user(writer.program, {"in", "out"}, dir);
        if (std::string(writer.program) == "to9b") {
            EXPECT_EQ(run.exit_code, 5);
            EXPECT_TRUE(suite::test::is_failure_line(run.output, 5)) << run.output;
        } else {
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_NE(run.output.find("Error by creating file : out\n"), std::string::npos)
                << run.output;
        }
        EXPECT_EQ(read_file(dir / "out"), "the user's own file");
        EXPECT_EQ(suite::test::names_in(dir.path()), (std::vector<std::string>{"in", "out"}));
    }
    // atrdisk's add and delete, on a read-only image.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"add", "ro.atr", "in"}, {"delete", "ro.atr", "old"}}) {
        SCOPED_TRACE(words[0]);
        TempDir dir;
        const std::string image = disk_with_old_file(dir);
        write_file(dir / "ro.atr", image);
        write_file(dir / "in", "in");
        ::chmod((dir / "ro.atr").c_str(), 0444);
        const ProcessResult run = run_as_user("atrdisk", words, dir);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, "Error by creating file : ro.atr\n\n");
        EXPECT_TRUE(read_file(dir / "ro.atr") == image) << "the image as it was";
    }
}

// A file the user may write, in a folder that takes no new file: the new
// one cannot be written beside it, and the line says that the folder is why.
TEST(Outputs, AFolderThatTakesNoNewFileIsNamedAsTheReason) {
    struct Case {
        const char* program;
        std::vector<std::string> words;
        std::string old_bytes;
    };
    TempDir dir;
    const std::string image = disk_with_old_file(dir);
    write_file(dir / "in.gfx", made_by("picquad", example("picture/sunset.bmp")));
    write_file(dir / "in", "in");
    const Case cases[] = {
        {"gfx2bmp", {"in.gfx", "ro/out"}, "the user's own file"},
        {"atrdisk", {"add", "ro/out", "in"}, image},
    };
    ASSERT_EQ(::mkdir((dir / "ro").c_str(), 0755), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        ::chmod((dir / "ro").c_str(), 0755);
        write_file(dir / "ro/out", c.old_bytes);
        ::chmod((dir / "ro/out").c_str(), 0666);
        ::chmod((dir / "ro").c_str(), 0555);
        const ProcessResult run = run_as_user(c.program, c.words, dir);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_NE(run.output.find("File ro/out cannot be replaced: its folder takes no new file, "
                                  "and the new one is written beside it.\n"),
                  std::string::npos)
            << run.output;
        EXPECT_TRUE(read_file(dir / "ro/out") == c.old_bytes) << "the file as it was";
    }
    ::chmod((dir / "ro").c_str(), 0755);
}

// The state of process `pid` as /proc shows it ('S' while it sleeps in a
// system call), or 0 once it has gone.
char state_of(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t end = line.rfind(')');
    return end == std::string::npos || end + 2 >= line.size() ? 0 : line[end + 2];
}

// Waits for `child` to end, for kDeadline at most (then it is killed): its
// wait status, or -1 when it did not end in time.
int wait_for_end(pid_t child) { return suite::test::wait_for_end_within(child, kDeadline); }

// A program that waits to hand its output over (a FIFO that nobody opens
// yet, or one whose reader takes nothing) ends at once on a signal, as it
// does while it waits for input.
TEST(Outputs, ASignalEndsAProgramThatWaitsForItsOutputsReader) {
    TempDir dir;
    std::string text;
    while (text.size() < 1'000'000) {
        text += "10 PRINT \"A LINE\"\r\n";
    }
    write_file(dir / "in", text);
    struct Case {
        const char* what;
        bool reader;  // the test holds the FIFO open for reading, and reads nothing
        int signal_number;
    } cases[] = {
        {"in the opening of a FIFO nobody reads", false, SIGINT},
        {"in a write to a FIFO whose reader takes nothing", true, SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string fifo = dir / (c.reader ? "read" : "unread");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        const int reader = c.reader ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
        const pid_t child =
            suite::test::spawn_process({program_path("to9b"), dir / "in", fifo},
                                       suite::test::environment_with({}), dir / "log");
        // It waits: asleep, and (with a reader) with the FIFO full.
        const Clock::time_point end = Clock::now() + kDeadline;
        const int capacity = reader >= 0 ? ::fcntl(reader, F_GETPIPE_SZ) : 0;
        while (Clock::now() < end) {
            int held = 0;
            if (reader >= 0) {
                ::ioctl(reader, FIONREAD, &held);
            }
            if (state_of(child) == 'S' && held == capacity) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_EQ(state_of(child), 'S') << "to9b waiting on its output within 30 s";
        ::kill(child, c.signal_number);
        const int status = wait_for_end(child);
        if (reader >= 0) {
            ::close(reader);
        }
        ASSERT_NE(status, -1) << "to9b did not end within 30 s of the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal_number);
    }
}

// A new file written beside an older one is handed to the disk before it
// takes the older one's name, and the folder after it: a power cut then
// leaves one or the other whole, never an empty file.
TEST(Outputs, ANewFileIsOnTheDiskBeforeItTakesItsName) {
    if (::access("/usr/bin/strace", X_OK) != 0) {
        GTEST_SKIP() << "strace, which shows the order of the system calls, is not installed";
    }
    TempDir dir;
    write_file(dir / "in.gfx", made_by("picquad", example("picture/sunset.bmp")));
    write_file(dir / "out.bmp", "an older file");
    const ProcessResult run =
        suite::test::run_process("/usr/bin/strace",
                                 {"-o", dir / "calls",
                                  // A leak check cannot run under strace.
                                  "-E", "ASAN_OPTIONS=detect_leaks=0", "-e",
                                  "trace=fsync,fdatasync,rename,renameat,renameat2",
                                  program_path("gfx2bmp"), "in.gfx", "out.bmp"},
                                 dir.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    std::vector<std::string> calls;
    std::ifstream trace(dir / "calls");
    for (std::string line; std::getline(trace, line);) {
        if (line.find("fsync(") != std::string::npos || line.find("rename") != std::string::npos) {
            calls.push_back(line.substr(0, line.find('(')));
        }
    }
    ASSERT_EQ(calls.size(), 3u) << "fsync, rename, fsync; the calls were "
                                << read_file(dir / "calls");
    EXPECT_TRUE(calls[0] == "fsync" || calls[0] == "fdatasync") << calls[0];
    EXPECT_NE(calls[1].find("rename"), std::string::npos) << calls[1];
    EXPECT_TRUE(calls[2] == "fsync" || calls[2] == "fdatasync") << calls[2];
}

}  // namespace
