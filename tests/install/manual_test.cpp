// The manual pages in man/, as man shows them: no warnings, the sections a
// reader looks for, and the very texts each program shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "installed.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

// man lays the page out for 80 columns, in the UTF-8 the pages are
// written in, and indents every line of a section's text by 7 columns.
constexpr char kManEnvironment[] = "LC_ALL=C.UTF-8 MANWIDTH=80 ";
const std::string kIndent(7, ' ');

std::string manual_source(const std::string& program) {
    return source_dir() + "/man/" + program + ".1";
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

bool has_line(const std::vector<std::string>& lines, const std::string& wanted) {
    for (const std::string& line : lines) {
        if (line == wanted) {
            return true;
        }
    }
    return false;
}

class Manual : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
#ifdef SUITE_NO_MAN
        GTEST_SKIP() << "man is not installed (scripts/setup.sh installs man-db)";
#endif
    }
    // The page as man shows it on a pipe: plain text, no bold or underline.
    std::string shown() const {
        ProcessResult man = run_shell(
            std::string(kManEnvironment) + "man -l " + shell_quoted(manual_source(GetParam())),
            source_dir());
        EXPECT_EQ(man.exit_code, 0);
        return man.output;
    }
};

TEST_P(Manual, ShowsWithoutWarnings) {
    ProcessResult warnings =
        run_shell(std::string(kManEnvironment) + "man --warnings -l " +
                      shell_quoted(manual_source(GetParam())) + " 2>&1 >/dev/null",
                  source_dir());
    EXPECT_EQ(warnings.exit_code, 0);
    EXPECT_EQ(warnings.output, "");
}

TEST_P(Manual, HasTheScreensTheExitCodesAndTheFailureLinesCodes) {
    std::vector<std::string> lines = lines_of(shown());
    for (const char* heading :
         {"NAME", "SYNOPSIS", "DESCRIPTION", "SCREENS", "EXIT STATUS", "DIAGNOSTICS"}) {
        EXPECT_TRUE(has_line(lines, heading)) << heading;
    }
    EXPECT_TRUE(has_line(lines, kIndent + "Runtime error NNN at OOOO:LLLL."));
    // Every number the failure line can carry is explained, run on one line.
    std::string text;
    for (const std::string& line : lines) {
        std::istringstream words(line);
        for (std::string word; words >> word;) {
            text += word + " ";
        }
    }
    for (const char* code :
         {"2 file not found", "3 path not found", "5 access denied", "100 short read",
          "101 disk full", "203 not enough memory", "0001 open", "0002 create", "0003 read",
          "0004 write", "0008 delete", "0009 memory"}) {
        EXPECT_NE(text.find(code), std::string::npos) << code;
    }
    // A converter's own codes on Linux (atrdisk's success is a command, not
    // a conversion), and the 0 of the DOS program.
    if (GetParam() != "lptrecv") {
        const char* success =
            GetParam() == "atrdisk" ? "0 a command done in full." : "0 a conversion.";
        for (const char* code : {success, "2 the usage screen."}) {
            EXPECT_NE(text.find(code), std::string::npos) << code;
        }
        // Only a program built for DOS tells of its DOS program.
        std::string dos_name = GetParam();
        for (char& c : dos_name) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        const std::vector<std::string> on_dos = dos_programs();
        if (std::find(on_dos.begin(), on_dos.end(), dos_name + ".EXE") != on_dos.end()) {
            EXPECT_NE(text.find(".EXE on DOS ends with 0 "), std::string::npos) << dos_name;
        }
    }
}

// Every line of the usage screen stands in the manual as the program shows
// it (lptrecv takes no words and has none).
TEST_P(Manual, ShowsTheUsageScreenAsTheProgramShowsIt) {
    if (GetParam() == "lptrecv") {
        GTEST_SKIP() << "lptrecv has no usage screen";
    }
    TempDir directory;
    ProcessResult usage = run_process(program_path(GetParam()), {"a", "b", "c"}, directory.path());
    ASSERT_EQ(usage.exit_code, 2);
    std::vector<std::string> lines = lines_of(shown());
    int shown_lines = 0;
    for (const std::string& line : lines_of(usage.output)) {
        if (!line.empty()) {
            EXPECT_TRUE(has_line(lines, kIndent + line)) << "\"" << line << "\"";
            ++shown_lines;
        }
    }
    EXPECT_GE(shown_lines, 2);
}

INSTANTIATE_TEST_SUITE_P(Programs, Manual, ::testing::ValuesIn(suite_programs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace suite::test
