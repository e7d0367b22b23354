// A full screen's texts as plain lines.
#include "plain_lines.h"

#include <gtest/gtest.h>

#include <string>

namespace suite {
namespace {

// The line the text `cp852` makes; empty when it makes none.
std::string line_of(const std::string& cp852) {
    PlainLines lines;
    lines.add(cp852.data(), cp852.size());
    char line[PlainLines::kLineMostWritten];
    return std::string(line, lines.end_text(line));
}

TEST(PlainLines, ATextBecomesOneUtf8LineWithoutItsOuterBlanks) {
    struct Case {
        const char* what;
        std::string cp852;
        std::string line;
    } const cases[] = {
        {"outer blanks go, inner ones stay", "  Odbi\xA2r  danych ", "Odbiór  danych\n"},
        {"a frame around a text keeps the frame", "\xBA x \xBA", "║ x ║\n"},
        {"a frame alone makes no line", "\xC9\xCD\xCD\xBB", ""},
        {"a bar of blocks makes no line", "  \xDB\xDB\xB0\xB0  ", ""},
        {"blanks alone make no line", "    ", ""},
        {"nothing makes no line", "", ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        EXPECT_EQ(line_of(each.cp852), each.line);
    }
}

TEST(PlainLines, EachTextStartsEmptyAndKeepsItsFirstBytesOnly) {
    PlainLines lines;
    char line[PlainLines::kLineMostWritten];
    lines.add("one", 3);
    lines.add(" two", 4);
    EXPECT_EQ(std::string(line, lines.end_text(line)), "one two\n");
    EXPECT_EQ(lines.end_text(line), 0u);

    std::string long_text(PlainLines::kTextRoom, 'a');
    lines.add(long_text.data(), long_text.size());
    lines.add("b", 1);
    EXPECT_EQ(std::string(line, lines.end_text(line)), long_text + "\n");
}

}  // namespace
}  // namespace suite
