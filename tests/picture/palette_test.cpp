// The ATARI's colour table of pic2gfx and gfx2bmp: PAL's by default, NTSC's
// or a palette file of 768 bytes with --palette=; the same colour values
// chosen for what each table shows, the preview in the table chosen, and
// the words and files refused.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "atari_colours.h"
#include "picture_files.h"
#include "process.h"
#include "temp_dir.h"

namespace picture::test {
namespace {

using suite::test::file_exists;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

Colour colour_of(const formats::Rgb* table, std::uint8_t value) {
    return Colour{table[value].red, table[value].green, table[value].blue};
}

// The palette file of a table: red, green, blue of each value.
std::string palette_file(const formats::Rgb* table) {
    std::string bytes;
    for (int value = 0; value < formats::kAtariColourCount; ++value) {
        bytes += static_cast<char>(table[value].red);
        bytes += static_cast<char>(table[value].green);
        bytes += static_cast<char>(table[value].blue);
    }
    return bytes;
}

// A table of the user's own: PAL's with every hue turned one step on.
std::vector<formats::Rgb> own_table() {
    std::vector<formats::Rgb> table;
    for (int value = 0; value < formats::kAtariColourCount; ++value) {
        table.push_back(formats::kAtariColours[(value + 16) % 256]);
    }
    return table;
}

// Four colour values, one a quadrant, shown in `table`.
std::string quadrants_of(const formats::Rgb* table, const std::uint8_t (&four)[4]) {
    return bmp_file(
        painted(320, 192,
                [&](int x, int y) { return colour_of(table, four[(x >= 160) + 2 * (y >= 96)]); }),
        BmpKind::rgb24);
}

TEST(Palettes, EachTableGivesTheValuesThatShowThePicturesColours) {
    const std::vector<formats::Rgb> own = own_table();
    TempDir dir;
    write_file(dir / "own.pal", palette_file(own.data()));
    struct Table {
        const char* word;
        const formats::Rgb* table;
    };
    constexpr std::uint8_t kFour[4] = {0x00, 0x36, 0x98, 0xEE};
    for (const Table& table :
         {Table{nullptr, formats::kAtariColours}, Table{"--palette=pal", formats::kAtariColours},
          Table{"--palette=ntsc", formats::kAtariNtscColours},
          Table{"--palette=own.pal", own.data()}}) {
        SCOPED_TRACE(table.word == nullptr ? "default" : table.word);
        write_file(dir / "in.bmp", quadrants_of(table.table, kFour));
        for (const bool lines : {false, true}) {
            std::vector<std::string> words;
            if (table.word != nullptr) {
                words.push_back(table.word);
            }
            if (lines) {
                words.push_back("--lines");
            }
            words.insert(words.end(), {"in.bmp", "out.gfx"});
            const auto made = run_process(program_path("pic2gfx"), words, dir.path());
            ASSERT_EQ(made.exit_code, 0) << made.output;
            const std::string gfx = read_file(dir / "out.gfx");
            // The registers of a GFX picture; a GFL's of its first line.
            std::multiset<int> registers;
            for (int v = 0; v < 4; ++v) {
                registers.insert(static_cast<std::uint8_t>(
                    lines ? gfx.at(17 + 40 * 192 + static_cast<std::size_t>(192 * v))
                          : gfx.at(8 + static_cast<std::size_t>(v))));
            }
            // The colours the table shows for them are the picture's.
            std::multiset<int> expected;
            for (const std::uint8_t value : kFour) {
                // Of values that show the same colour the lowest is taken.
                int lowest = value;
                for (int other = 0; other < value; other += 2) {
                    if (colour_of(table.table, static_cast<std::uint8_t>(other)) ==
                        colour_of(table.table, value)) {
                        lowest = other;
                        break;
                    }
                }
                expected.insert(lowest);
            }
            if (!lines) {
                EXPECT_EQ(registers, expected);
            } else {
                // The first line shows the top two quadrants' colours.
                for (const std::uint8_t value : {kFour[0], kFour[1]}) {
                    bool found = false;
                    for (const int r : registers) {
                        found = found || colour_of(table.table, static_cast<std::uint8_t>(r)) ==
                                             colour_of(table.table, value);
                    }
                    EXPECT_TRUE(found) << int{value};
                }
            }
            // gfx2bmp's preview in the same table carries it whole.
            std::vector<std::string> preview_words;
            if (table.word != nullptr) {
                preview_words.push_back(table.word);
            }
            preview_words.insert(preview_words.end(), {"out.gfx", "out.bmp"});
            const auto preview = run_process(program_path("gfx2bmp"), preview_words, dir.path());
            ASSERT_EQ(preview.exit_code, 0) << preview.output;
            const std::string bmp = read_file(dir / "out.bmp");
            int wrong = 0;
            for (int value = 0; value < 256; ++value) {
                const std::size_t at = 54 + 4 * static_cast<std::size_t>(value);
                wrong += static_cast<std::uint8_t>(bmp.at(at)) != table.table[value].blue ||
                         static_cast<std::uint8_t>(bmp.at(at + 1)) != table.table[value].green ||
                         static_cast<std::uint8_t>(bmp.at(at + 2)) != table.table[value].red;
            }
            EXPECT_EQ(wrong, 0);
        }
    }
}

TEST(Palettes, AFileThatIsNoColourTableIsRefused) {
    TempDir dir;
    write_file(dir / "in.bmp", quadrants_of(formats::kAtariColours, {0, 2, 4, 6}));
    write_file(dir / "old.gfx", "older");
    write_file(dir / "short.pal", std::string(767, 'x'));
    write_file(dir / "long.pal", std::string(769, 'x'));
    const std::string gfx = read_file(dir / "old.gfx");
    for (const char* program : {"pic2gfx", "gfx2bmp"}) {
        SCOPED_TRACE(program);
        const std::string input = std::string(program) == "pic2gfx" ? "in.bmp" : "old.gfx";
        for (const auto& [word, line] : std::vector<std::pair<std::string, std::string>>{
                 {"--palette=short.pal", "File short.pal is not a colour table of 768 bytes.\n"},
                 {"--palette=long.pal", "File long.pal is not a colour table of 768 bytes.\n"},
                 {"--palette=none.pal", "Error by opening file : none.pal\n"}}) {
            const auto refused =
                run_process(program_path(program), {word, input, "out.file"}, dir.path());
            EXPECT_EQ(refused.exit_code, 1) << word;
            EXPECT_EQ(refused.output, line + "\n") << word;
            EXPECT_FALSE(file_exists(dir / "out.file")) << word;
        }
        // An empty name, or two tables, is a wrong word: the usage screen.
        for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
                 {"--palette=", input, "out.file"},
                 {"--palette=pal", "--palette=ntsc", input, "out.file"}}) {
            EXPECT_EQ(run_process(program_path(program), words, dir.path()).exit_code, 2);
            EXPECT_FALSE(file_exists(dir / "out.file"));
        }
    }
}

}  // namespace
}  // namespace picture::test
