// The DOS floppy as the build makes it: a 1.44 MB image holding exactly the
// DOS programs and README.TXT, that one in code page 852 with CR LF.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "installed.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

constexpr std::size_t kFloppySize = 1474560;

class Floppy : public ::testing::Test {
protected:
    void SetUp() override {
        if (dos_floppy().empty()) {
            GTEST_SKIP() << "the build makes no DOS programs";
        }
        // Everything on the image, copied out with mtools.
        ProcessResult copy = run_shell(
            "MTOOLS_SKIP_CHECK=1 mcopy -n -i " + shell_quoted(dos_floppy()) + " '::*' . 2>&1",
            contents_.path());
        ASSERT_EQ(copy.exit_code, 0) << copy.output;
    }
    TempDir contents_;
};

TEST_F(Floppy, HoldsExactlyTheDosProgramsAndTheReadme) {
    EXPECT_EQ(std::filesystem::file_size(dos_floppy()), kFloppySize);
    std::set<std::string> expected = {"README.TXT"};
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(contents_.path())) {
        found.insert(entry.path().filename().string());
    }
    for (const std::string& program : dos_programs()) {
        expected.insert(program);
        EXPECT_EQ(read_file(contents_ / program), read_file(build_dir() + "/dos/" + program))
            << program;
    }
    EXPECT_EQ(found, expected);
}

TEST_F(Floppy, HasTheReadmeInCodePage852WithCrLf) {
    std::string readme = read_file(contents_ / "README.TXT");
    EXPECT_EQ(readme, dos_readme());
    // The Polish words are there, one byte a letter: "Częstotliwość".
    EXPECT_NE(readme.find("Cz\xA9stotliwo\x98\x86"), std::string::npos);
}

TEST_F(Floppy, ReadmeNamesEveryProgramOnIt) {
    std::string readme = read_file(contents_ / "README.TXT");
    for (const std::string& program : dos_programs()) {
        std::string name = "  " + program.substr(0, program.find('.')) + " ";
        EXPECT_NE(readme.find(name), std::string::npos) << program << " is not in README.TXT";
    }
}

}  // namespace
}  // namespace suite::test
