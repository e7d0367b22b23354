// The line-colour picture (GFL) of pic2gfx --lines: pictures built in the
// test whose files must hold the expected registers on every line, within
// the changes the viewer can make from line to line; gfx2bmp's preview of
// each line in its own colours; and the damaged files every program that
// reads pictures refuses, each with its line and no output.
#include "line_picture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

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

struct LinePicture {
    int width = 0;
    int height = 0;
    std::string bytes;
    int row_size() const { return (width + 3) / 4; }
    int value(int x, int y) const {
        const auto byte = static_cast<std::uint8_t>(bytes.at(
            17 + static_cast<std::size_t>(y * row_size()) + static_cast<std::size_t>(x / 4)));
        return byte >> (6 - 2 * (x % 4)) & 3;
    }
    int reg(int y, int value) const {
        return static_cast<std::uint8_t>(
            bytes.at(static_cast<std::size_t>(17 + row_size() * height + height * value + y)));
    }
    // What the screen shows at (x, y), as the viewer changes the registers.
    int shown(int x, int y) const {
        const int v = value(x, y);
        const bool late = x < formats::kLineChanges.first_column[v];
        return reg(late && y > 0 ? y - 1 : y, v) & 0xFE;
    }
};

LinePicture parse(const std::string& bytes) {
    LinePicture picture;
    picture.bytes = bytes;
    auto u8 = [&](std::size_t at) { return static_cast<std::uint8_t>(bytes.at(at)); };
    EXPECT_EQ(bytes.substr(0, 4), "GFL\x0F");
    picture.width = u8(4) | u8(5) << 8;
    picture.height = u8(6) | u8(7) << 8;
    const std::size_t table = 17u + static_cast<std::size_t>(picture.row_size() * picture.height);
    EXPECT_EQ(u8(8) | u8(9) << 8 | u8(10) << 16 | u8(11) << 24, static_cast<int>(table));
    EXPECT_EQ(u8(12), 4);
    EXPECT_EQ(bytes.size(), table + 4u * static_cast<std::size_t>(picture.height));
    return picture;
}

LinePicture converted(const std::string& picture, const std::vector<std::string>& options = {}) {
    TempDir dir;
    write_file(dir / "in", picture);
    std::vector<std::string> words = {"--lines"};
    words.insert(words.end(), options.begin(), options.end());
    words.insert(words.end(), {"in", "out.gfl"});
    const auto result = run_process(program_path("pic2gfx"), words, dir.path());
    EXPECT_EQ(result.exit_code, 0) << result.output;
    if (!file_exists(dir / "out.gfl")) {
        return {};
    }
    return parse(read_file(dir / "out.gfl"));
}

// From one line to the next no more registers change than the viewer can.
void expect_changes_within_limit(const LinePicture& picture) {
    for (int y = 1; y < picture.height; ++y) {
        int changed = 0;
        for (int v = 0; v < 4; ++v) {
            changed += picture.reg(y, v) != picture.reg(y - 1, v);
        }
        EXPECT_LE(changed, formats::kLineChanges.registers_a_line) << "line " << y;
    }
}

// The ATARI colour each line (of 192) of a screen-sized picture shows.
struct LineCase {
    const char* what;
    std::vector<std::uint8_t> (*colours)(int x, int y);  // up to 4 colours of line y, by x
};

TEST(LinePictures, EachLineKeepsItsOwnColoursExactly) {
    const LineCase cases[] = {
        // One colour a line, a new hue and luminance on every line.
        {"one colour a line",
         [](int, int y) { return std::vector<std::uint8_t>{static_cast<std::uint8_t>(y * 6)}; }},
        // Every even colour value, 128 of them, down the screen.
        {"a gradient over all 128 colours",
         [](int, int y) {
             return std::vector<std::uint8_t>{static_cast<std::uint8_t>((y * 128 / 192) * 2)};
         }},
    };
    for (const LineCase& line_case : cases) {
        SCOPED_TRACE(line_case.what);
        const Pixels pixels = painted(
            320, 192, [&](int x, int y) { return atari(line_case.colours(x / 2, y).at(0)); });
        const LinePicture picture = converted(bmp_file(pixels, BmpKind::rgb24));
        ASSERT_EQ(picture.width, 160);
        ASSERT_EQ(picture.height, 192);
        int wrong = 0;
        for (int y = 0; y < 192; ++y) {
            for (int x = 0; x < 160; ++x) {
                // Hue 15 shows as hue 1: the same colour, the lower value.
                wrong += !(atari(static_cast<std::uint8_t>(picture.shown(x, y))) ==
                           atari(line_case.colours(x, y).at(0)));
            }
        }
        EXPECT_EQ(wrong, 0);
        expect_changes_within_limit(picture);
    }
}

// Four different colours on each line, in four columns, and other four on
// the next: every register changes from line to line.
TEST(LinePictures, FourNewColoursEveryLineEachWhereItIs) {
    auto colour = [](int column, int y) {
        return static_cast<std::uint8_t>(((column * 4 + y % 3) * 0x10 + (y % 2) * 8 + column * 2) &
                                         0xFE);
    };
    const Pixels pixels = painted(320, 192, [&](int x, int y) { return atari(colour(x / 80, y)); });
    const LinePicture picture = converted(bmp_file(pixels, BmpKind::rgb24));
    ASSERT_EQ(picture.height, 192);
    expect_changes_within_limit(picture);
    int wrong = 0;
    for (int y = 0; y < 192; ++y) {
        std::set<int> registers;
        for (int v = 0; v < 4; ++v) {
            registers.insert(picture.reg(y, v) & 0xFE);
        }
        for (int x = 0; x < 160; ++x) {
            wrong += !(atari(static_cast<std::uint8_t>(picture.shown(x, y))) ==
                       atari(colour(x / 40, y)));
        }
        EXPECT_EQ(registers.size(), 4u) << "line " << y;
    }
    EXPECT_EQ(wrong, 0);
}

TEST(LinePictures, OddSizesAndTheLargestGfxshowHolds) {
    const Pixels flat = painted(8, 8, [](int, int) { return atari(0x46); });
    for (const auto& [size, width, height] :
         std::vector<std::tuple<std::string, int, int>>{{"--size=5x7", 5, 7},
                                                        {"--size=160x1", 160, 1},
                                                        {"--size=161x3", 161, 3},
                                                        {"--size=160x737", 160, 737}}) {
        SCOPED_TRACE(size);
        const LinePicture picture = converted(bmp_file(flat, BmpKind::rgb24), {size});
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        // The picture's lines show its colour; the margins, value 0, black.
        int shown_colour = 0;
        for (int y = 0; y < height && shown_colour == 0; ++y) {
            shown_colour = picture.shown(width / 2, y);
        }
        EXPECT_EQ(shown_colour, 0x46);
        expect_changes_within_limit(picture);
    }
    // A line takes 40 bytes and 4 registers in GFXSHOW's 32,444.
    TempDir dir;
    write_file(dir / "in.bmp", bmp_file(flat, BmpKind::rgb24));
    const auto refused = run_process(
        program_path("pic2gfx"), {"--lines", "--size=160x738", "in.bmp", "out.gfl"}, dir.path());
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output,
              "A picture of 160 x 738 takes 32472 bytes on the ATARI; GFXSHOW has 32444.\n\n");
    EXPECT_FALSE(file_exists(dir / "out.gfl"));
}

// gfx2bmp shows each line in its own registers.
TEST(LinePictures, ThePreviewShowsEveryLineInItsColours) {
    const Pixels photo = painted(320, 192, [](int x, int y) {
        return Colour{static_cast<std::uint8_t>(x * 255 / 319), static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>((x + y) % 256)};
    });
    TempDir dir;
    write_file(dir / "in.bmp", bmp_file(photo, BmpKind::rgb24));
    ASSERT_EQ(
        run_process(program_path("pic2gfx"), {"--lines", "in.bmp", "p.gfl"}, dir.path()).exit_code,
        0);
    const auto result = run_process(program_path("gfx2bmp"), {"p.gfl", "p.bmp"}, dir.path());
    ASSERT_EQ(result.exit_code, 0) << result.output;
    const LinePicture picture = parse(read_file(dir / "p.gfl"));
    const std::string bmp = read_file(dir / "p.bmp");
    const std::size_t pixels = 54 + 1024;
    ASSERT_EQ(bmp.size(), pixels + 320u * 192u);
    int wrong = 0;
    for (int y = 0; y < 192; ++y) {
        for (int x = 0; x < 320; ++x) {
            const auto index = static_cast<std::uint8_t>(
                bmp.at(pixels + static_cast<std::size_t>((191 - y) * 320 + x)));
            wrong += index != picture.shown(x / 2, y);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// A GFL header of `width` x `height`, its table offset and registers a
// line as given, then `rest`.
std::string header(int width, int height, std::uint32_t table, int registers) {
    std::string bytes = "GFL\x0F";
    bytes += static_cast<char>(width & 0xFF);
    bytes += static_cast<char>(width >> 8);
    bytes += static_cast<char>(height & 0xFF);
    bytes += static_cast<char>(height >> 8);
    for (int k = 0; k < 4; ++k) {
        bytes += static_cast<char>(table >> (8 * k) & 0xFF);
    }
    bytes += static_cast<char>(registers);
    bytes += std::string(4, '\0');
    return bytes;
}

TEST(LinePictures, DamagedFilesAreRefusedByEveryProgramWithTheirLine) {
    // 8 x 2: rows of 2 bytes, the table at 17 + 4 = 21, 8 bytes long.
    const std::string rows(4, '\x1B');
    const std::string table(8, '\x46');
    struct Damaged {
        const char* what;
        std::string bytes;
        const char* gfx2bmp;  // the ending of gfx2bmp's line
    };
    const Damaged damaged[] = {
        {"a header cut short", header(8, 2, 21, 4).substr(0, 10), " is too short."},
        {"rows cut short", header(8, 2, 21, 4) + rows.substr(0, 3), " is too short."},
        {"a table cut short", header(8, 2, 21, 4) + rows + table.substr(0, 7), " is too short."},
        {"a height that lies", header(8, 3, 23, 4) + rows + table, " is too short."},
        {"a table past the pixels", header(8, 2, 25, 4) + rows + table,
         " is a damaged GFL file: its line table is not right after its rows."},
        {"a table inside the pixels", header(8, 2, 19, 4) + rows + table,
         " is a damaged GFL file: its line table is not right after its rows."},
        {"three registers a line", header(8, 2, 21, 3) + rows + table,
         " is a damaged GFL file: its lines do not hold 4 registers."},
    };
    for (const Damaged& file : damaged) {
        SCOPED_TRACE(file.what);
        TempDir dir;
        write_file(dir / "p.gfl", file.bytes);
        const auto preview = run_process(program_path("gfx2bmp"), {"p.gfl", "p.bmp"}, dir.path());
        EXPECT_EQ(preview.exit_code, 1);
        EXPECT_EQ(preview.output, std::string("File p.gfl") + file.gfx2bmp + "\n\n");
        EXPECT_FALSE(file_exists(dir / "p.bmp"));
        // A program that does not show the kind says so, whatever the rest.
        if (file.bytes.size() >= 54) {
            const auto quad = run_process(program_path("picquad"), {"p.gfl", "p.gfx"}, dir.path());
            EXPECT_EQ(quad.exit_code, 1);
            EXPECT_EQ(quad.output, "File p.gfl is a line-colour picture (GFL), not a BMP.\n\n");
            EXPECT_FALSE(file_exists(dir / "p.gfx"));
        }
        if (file_exists(program_path("gfx2xex"))) {
            const auto xex = run_process(program_path("gfx2xex"), {"p.gfl", "p.xex"}, dir.path());
            EXPECT_EQ(xex.exit_code, 1);
            EXPECT_EQ(xex.output, std::string("File p.gfl") + file.gfx2bmp + "\n\n");
            EXPECT_FALSE(file_exists(dir / "p.xex"));
        }
    }
    // A whole one, padded past the 54 bytes of a BMP header, is refused by
    // picquad too.
    TempDir dir;
    write_file(dir / "big.gfl",
               header(160, 2, 17 + 80, 4) + std::string(80, '\x08') + std::string(8, '\x46'));
    const auto quad = run_process(program_path("picquad"), {"big.gfl", "big.gfx"}, dir.path());
    EXPECT_EQ(quad.exit_code, 1);
    EXPECT_EQ(quad.output, "File big.gfl is a line-colour picture (GFL), not a BMP.\n\n");
    EXPECT_FALSE(file_exists(dir / "big.gfx"));
    EXPECT_EQ(run_process(program_path("gfx2bmp"), {"big.gfl", "big.bmp"}, dir.path()).exit_code,
              0);
}

}  // namespace
}  // namespace picture::test
