// The Windows programs under wine keep every file as the Linux ones do:
// two atrdisk commands at once on one image each keep their file (the lock
// of LockFileEx), an image that is a link stays a link, and a read-only
// output is refused before anything is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "process.h"
#include "temp_dir.h"
#include "wine.h"

namespace {

using suite::test::ProcessResult;
using suite::test::read_file;
using suite::test::run_on_windows;
using suite::test::TempDir;
using suite::test::write_file;

using Clock = std::chrono::steady_clock;

// wine starts a program in about half a second on a loaded machine; this
// is long enough for many.
constexpr auto kDeadline = std::chrono::seconds(60);

// Starts `command` in `directory`, its output appended to `log`.
pid_t start_in(const std::vector<std::string>& command, const std::string& directory,
               const std::string& log) {
    const std::vector<char*> argv = suite::test::string_pointers(command);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null_device = ::open("/dev/null", O_RDWR);
        const int output = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(null_device, STDIN_FILENO);
        ::dup2(output, STDOUT_FILENO);
        if (::chdir(directory.c_str()) == 0) {
            ::execvp(argv[0], argv.data());
        }
        ::_exit(127);
    }
    return child;
}

// Its exit code, or -1 when it did not end within kDeadline (it is killed).
int exit_code_of(pid_t child) {
    const int status = suite::test::wait_for_end_within(child, kDeadline);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The names of the files on the image, as atrdisk lists them.
std::string listed_names(const std::string& directory, const std::string& image) {
    const ProcessResult listed = run_on_windows("atrdisk", {"list", image}, directory);
    std::string names;
    std::size_t at = 0;
    while ((at = listed.output.find("\r\n  ", at)) != std::string::npos) {
        at += 4;
        names += listed.output.substr(at, listed.output.find(' ', at) - at) + " ";
    }
    return names;
}

TEST(WindowsPrograms, TwoChangesAtOnceALinkAndAReadOnlyOutputLoseNothing) {
    TempDir dir;
    write_file(dir / "p", "p");
    write_file(dir / "q", "q");
    constexpr int kPairs = 10;
    int lost = 0;
    for (int pair = 0; pair < kPairs; ++pair) {
        ::unlink((dir / "disk.atr").c_str());
        const ProcessResult created = run_on_windows("atrdisk", {"create", "disk.atr"}, dir.path());
        ASSERT_EQ(created.exit_code, 0) << created.output;
        const pid_t first =
            start_in(suite::test::windows_command("atrdisk", {"add", "disk.atr", "p"}), dir.path(),
                     dir / "log");
        const pid_t second =
            start_in(suite::test::windows_command("atrdisk", {"add", "disk.atr", "q"}), dir.path(),
                     dir / "log");
        ASSERT_EQ(exit_code_of(first), 0) << "the first add, within 60 s:\n"
                                          << read_file(dir / "log");
        ASSERT_EQ(exit_code_of(second), 0) << "the second add, within 60 s:\n"
                                           << read_file(dir / "log");
        const std::string names = listed_names(dir.path(), "disk.atr");
        if (names != "P Q " && names != "Q P ") {
            ++lost;
        }
    }
    EXPECT_EQ(lost, 0) << "pairs of " << kPairs << " that kept only one file";

    // A link of Linux, which wine does not show as a link: its target is
    // replaced, and the link stays.
    ASSERT_EQ(::symlink("disk.atr", (dir / "link.atr").c_str()), 0);
    ASSERT_EQ(run_on_windows("atrdisk", {"delete", "link.atr", "p"}, dir.path()).exit_code, 0);
    struct stat status {};
    ASSERT_EQ(::lstat((dir / "link.atr").c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(listed_names(dir.path(), "disk.atr"), "Q ");

    // A read-only image, which wine shows with the read-only attribute.
    const std::string image = read_file(dir / "disk.atr");
    ::chmod((dir / "disk.atr").c_str(), 0444);
    const ProcessResult refused = run_on_windows("atrdisk", {"add", "disk.atr", "p"}, dir.path());
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output, "Error by creating file : disk.atr\r\n\r\n");
    EXPECT_TRUE(read_file(dir / "disk.atr") == image) << "the image as it was";
}

}  // namespace
