// `cmake --install` into a fresh prefix: every program, its manual page, the
// DOS programs and their floppy, the ATARI programs and the documents, and
// nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>

#include "installed.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

namespace fs = std::filesystem;

std::set<std::string> files_under(const std::string& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), root).string());
        }
    }
    return files;
}

std::set<std::string> expected_files() {
    std::set<std::string> files = {
        "share/doc/atari-pc-suite/README.md",
        "share/doc/atari-pc-suite/copyright",
        "share/doc/atari-pc-suite/changelog.gz",
    };
    for (const std::string& program : suite_programs()) {
        files.insert("bin/" + program);
        files.insert("share/man/man1/" + program + ".1.gz");
    }
    if (!dos_floppy().empty()) {
        for (const std::string& program : dos_programs()) {
            files.insert("share/atari-pc-suite/dos/" + program);
        }
        files.insert("share/atari-pc-suite/dos-floppy.img");
    }
    if (!atari_dir().empty() && fs::is_directory(atari_dir())) {
        for (const auto& entry : fs::directory_iterator(atari_dir())) {
            if (entry.path().extension() == ".XEX") {
                files.insert("share/atari-pc-suite/atari/" + entry.path().filename().string());
            }
        }
    }
    return files;
}

bool is_executable(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IXUSR) != 0;
}

TEST(Install, PutsEveryProgramWithItsManualAndTheDosAndAtariProgramsUnderThePrefix) {
    TempDir prefix;
    ProcessResult install =
        run_shell(shell_quoted(cmake_command()) + " --install " + shell_quoted(build_dir()) +
                      " --prefix " + shell_quoted(prefix.path()) + " 2>&1",
                  prefix.path());
    ASSERT_EQ(install.exit_code, 0) << install.output;

    EXPECT_EQ(files_under(prefix.path()), expected_files());
    for (const std::string& program : suite_programs()) {
        EXPECT_TRUE(is_executable(prefix / ("bin/" + program))) << program;
    }
    for (const std::string& program : dos_programs()) {
        EXPECT_FALSE(is_executable(prefix / ("share/atari-pc-suite/dos/" + program))) << program;
    }
    // The installed programs run from where they are.
    ProcessResult usage = run_process(prefix / "bin/picquad", {}, prefix.path());
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_EQ(usage.output.substr(0, 13), "PICQUAD v1.0\n");
}

}  // namespace
}  // namespace suite::test
