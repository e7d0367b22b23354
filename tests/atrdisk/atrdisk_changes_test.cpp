// atrdisk changing an image as other programs and signals come: two
// commands at once on one image each keep their files, an image that is a
// link keeps its target whole through a failure and a signal, and an image
// that cannot be written back (a FIFO, a device) is refused before it is
// read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "dos2_disk.h"
#include "failure_line.h"
#include "noise.h"
#include "process.h"
#include "temp_dir.h"

namespace atrdisk::test {
namespace {

using suite::test::names_in;
using suite::test::noise;
using suite::test::ProcessResult;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::write_file;

using Clock = std::chrono::steady_clock;

// Long enough for a loaded machine of two cores to run one command.
constexpr auto kDeadline = std::chrono::seconds(30);

// Starts atrdisk with `words` (paths in them absolute), its output and
// errors appended to `log`.
pid_t start_atrdisk(const std::vector<std::string>& words, const std::string& log) {
    std::vector<std::string> command = {program_path("atrdisk")};
    command.insert(command.end(), words.begin(), words.end());
    return suite::test::spawn_process(command, suite::test::environment_with({}), log);
}

// Waits for `child` to end, for `kDeadline` at most (then it is killed):
// its wait status, or -1 when it did not end in time.
int wait_for_end(pid_t child) { return suite::test::wait_for_end_within(child, kDeadline); }

std::vector<std::string> names_on(const std::string& image) {
    std::vector<std::string> names;
    for (const DiskFile& file : read_disk(image).files) {
        names.push_back(file.name);
    }
    return names;
}

// Two programs that add a file each to one image at the same moment: the
// second waits for the first, reads the image the first wrote, and adds its
// file to it.
TEST(AtrdiskChanges, TwoCommandsAtOnceOnOneImageKeepBothFiles) {
    TempDir dir;
    const std::string image = dir / "disk.atr";
    write_file(dir / "p", noise(3000, 1));
    write_file(dir / "q", noise(3000, 2));
    const std::string log = dir / "log";
    constexpr int kPairs = 50;
    int lost = 0;
    int failed = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        write_file(image, DiskBuilder(Density::single).image());
        const pid_t first = start_atrdisk({"add", image, dir / "p"}, log);
        const pid_t second = start_atrdisk({"add", image, dir / "q"}, log);
        const int first_status = wait_for_end(first);
        const int second_status = wait_for_end(second);
        ASSERT_NE(first_status, -1) << "the first add did not end within 30 s";
        ASSERT_NE(second_status, -1) << "the second add did not end within 30 s";
        if (!WIFEXITED(first_status) || WEXITSTATUS(first_status) != 0 ||
            !WIFEXITED(second_status) || WEXITSTATUS(second_status) != 0) {
            ++failed;
        }
        std::vector<std::string> names = names_on(read_file(image));
        std::sort(names.begin(), names.end());
        if (names != std::vector<std::string>{"P", "Q"}) {
            ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "pairs of " << kPairs << " that kept only one file";
    EXPECT_EQ(failed, 0) << "pairs of " << kPairs << " with a command that failed:\n"
                         << read_file(log);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"disk.atr", "log", "p", "q"}));
}

// A second command that finds the image locked says that it waits.
TEST(AtrdiskChanges, ACommandThatFindsTheImageBeingChangedSaysItWaits) {
    TempDir dir;
    const std::string image = dir / "disk.atr";
    write_file(image, DiskBuilder(Density::single).image());
    ASSERT_EQ(::mkfifo((dir / "slow").c_str(), 0644), 0);
    // The first waits for its input on a FIFO, holding the image.
    const pid_t first = start_atrdisk({"add", image, dir / "slow"}, dir / "first");
    const int writer = ::open((dir / "slow").c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    // The first has the FIFO open, so it has the image locked: the second waits.
    write_file(dir / "q", "q");
    const pid_t second = start_atrdisk({"add", image, dir / "q"}, dir / "second");
    const std::string waits = "Disk " + image +
                              " is being changed by another program: waiting "
                              "for it.\n";
    const Clock::time_point end = Clock::now() + kDeadline;
    while (read_file(dir / "second") != waits && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(read_file(dir / "second"), waits) << "the second's line within 30 s";
    // A third that waits so is ended at once by a signal, and changes nothing.
    const pid_t third = start_atrdisk({"add", image, dir / "q"}, dir / "third");
    while (read_file(dir / "third") != waits && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(read_file(dir / "third"), waits) << "the third's line within 30 s";
    ::kill(third, SIGINT);
    const int third_status = wait_for_end(third);
    ASSERT_NE(third_status, -1) << "the third did not end within 30 s of SIGINT";
    EXPECT_TRUE(WIFSIGNALED(third_status) && WTERMSIG(third_status) == SIGINT);
    ASSERT_EQ(::write(writer, "slow", 4), 4);
    ::close(writer);
    EXPECT_EQ(wait_for_end(first), 0);
    EXPECT_EQ(wait_for_end(second), 0);
    EXPECT_EQ(read_file(dir / "second"), waits +
                                             "Added     : Q, 1 sector\n"
                                             "705 FREE SECTORS\n\n");
    EXPECT_EQ(names_on(read_file(image)), (std::vector<std::string>{"SLOW", "Q"}));
}

// An image that is a symbolic link: the file it leads to is replaced in its
// own folder and the link stays, so a failure or a signal at any moment
// leaves that file as it was or with the change, never cut short. What a
// SIGKILL leaves beside it says who made it and for what.
TEST(AtrdiskChanges, AnImageThatIsALinkKeepsItsTargetWhole) {
    TempDir dir;
    ASSERT_EQ(::mkdir((dir / "disks").c_str(), 0755), 0);
    const std::string target = dir / "disks/t.atr";
    const std::string link = dir / "l.atr";
    const std::string before = DiskBuilder(Density::single).file(0, "OLD", "old", {4}).image();
    write_file(target, before);
    ASSERT_EQ(::symlink("disks/t.atr", link.c_str()), 0);
    write_file(dir / "y", noise(20000, 3));

    // Files may grow to 50,000 bytes here: the write fails.
    const ProcessResult failed = suite::test::run_process(
        "/usr/bin/prlimit", {"--fsize=50000", program_path("atrdisk"), "add", link, dir / "y"},
        dir.path());
    EXPECT_EQ(failed.exit_code, 101);
    EXPECT_TRUE(suite::test::is_failure_line(failed.output, 101, 0x0004)) << failed.output;
    EXPECT_TRUE(read_file(target) == before) << "the link's target as it was";
    EXPECT_EQ(names_in(dir / "disks"), std::vector<std::string>{"t.atr"});

    // A whole run: the link is a link still, its target has the file.
    const Clock::time_point started = Clock::now();
    ASSERT_EQ(
        suite::test::run_process(program_path("atrdisk"), {"add", link, dir / "y"}, dir.path())
            .exit_code,
        0);
    const auto run_time = Clock::now() - started;
    struct stat status {};
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    const std::string after = read_file(target);
    EXPECT_EQ(names_on(after), (std::vector<std::string>{"OLD", "Y"}));
    EXPECT_EQ(names_in(dir / "disks"), std::vector<std::string>{"t.atr"});

    // Signals at moments spread over a whole run.
    const std::regex left_by_atrdisk(R"(\.atrdisk-t\.atr-[A-Za-z0-9]{6}\.tmp)");
    constexpr int kRuns = 150;
    for (int signal_number : {SIGKILL, SIGTERM}) {
        SCOPED_TRACE(signal_number == SIGKILL ? "SIGKILL" : "SIGTERM");
        int cut_short = 0;
        int unnamed = 0;
        int left = 0;
        for (int run = 0; run < kRuns; ++run) {
            write_file(target, before);
            const pid_t child = start_atrdisk({"add", link, dir / "y"}, dir / "log");
            std::this_thread::sleep_for(run_time * run / kRuns);
            ::kill(child, signal_number);
            ASSERT_NE(wait_for_end(child), -1) << "atrdisk did not end within 30 s of a signal";
            const std::string now = read_file(target);
            if (now != before && now != after) {
                ++cut_short;
            }
            for (const std::string& name : names_in(dir / "disks")) {
                if (name == "t.atr") {
                    continue;
                }
                ++left;
                if (!std::regex_match(name, left_by_atrdisk)) {
                    ++unnamed;
                }
                ::unlink((dir / "disks/" + name).c_str());
            }
            ASSERT_EQ(::lstat(link.c_str(), &status), 0);
            ASSERT_TRUE(S_ISLNK(status.st_mode));
        }
        EXPECT_EQ(cut_short, 0) << "runs of " << kRuns << " that left the image cut short";
        EXPECT_EQ(unnamed, 0) << "files left beside it of " << left
                              << " that do not name atrdisk and t.atr";
        if (signal_number == SIGTERM) {
            EXPECT_EQ(left, 0) << "files left beside the image by SIGTERM";
        }
    }
}

// An image that is no file on a disk cannot be written back: it is refused
// before anything is read from it, at once, where reading a FIFO no program
// writes would wait for ever.
TEST(AtrdiskChanges, AnImageThatIsNoFileOnADiskIsRefusedBeforeItIsRead) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.atr").c_str(), 0644), 0);
    write_file(dir / "q", "q");
    for (const char* command : {"add", "delete"}) {
        for (const std::string& image : {dir / "fifo.atr", std::string("/dev/null")}) {
            SCOPED_TRACE(std::string(command) + " " + image);
            const std::string log = dir / "log";
            write_file(log, "");
            const int status = wait_for_end(start_atrdisk({command, image, dir / "q"}, log));
            ASSERT_NE(status, -1) << "atrdisk did not end within 30 s";
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
            EXPECT_EQ(read_file(log),
                      "File " + image + " is no file on a disk: ATRDISK cannot write it back.\n\n");
        }
    }
}

}  // namespace
}  // namespace atrdisk::test
