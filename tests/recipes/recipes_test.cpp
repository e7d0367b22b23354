// The README's recipes for inputs that suit the converters, and its way of a
// text to a disk image and back, run as the README gives them: each code block that follows a "<!--
// recipe: NAME -->" line in README.md, in a folder holding the input it starts from, with Debian's
// tools and the suite's programs on the PATH. What each makes is then
// checked byte by byte and handed to the converter it is for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "bmp_header.h"
#include "bytes.h"
#include "process.h"
#include "temp_dir.h"

namespace {

using suite::test::ProcessResult;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::write_file;

struct Recipe {
    std::string language;  // the code block's: sh or python
    std::string code;
};

// The code block after the recipe's marker line.
Recipe readme_recipe(const std::string& name) {
    const std::string readme = read_file(SUITE_README);
    const std::string marker = "<!-- recipe: " + name + " -->\n";
    std::size_t at = readme.find(marker);
    if (at == std::string::npos) {
        ADD_FAILURE() << "README.md has no recipe " << name;
        return {};
    }
    std::size_t fence = readme.find("```", at + marker.size());
    std::size_t language_end = readme.find('\n', fence);
    std::size_t end = readme.find("\n```", language_end);
    return {readme.substr(fence + 3, language_end - fence - 3),
            readme.substr(language_end + 1, end - language_end)};
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The PATH of a Debian machine with the suite built: the suite's programs,
// then Debian's (a python3 or convert earlier on this machine's PATH may be
// another one), then the rest.
std::string recipe_path() {
    const char* path = std::getenv("PATH");
    return std::string(SUITE_BIN_DIR) + ":/usr/bin:/bin:" + (path ? path : "");
}

ProcessResult run_in(const std::string& directory, const std::string& command) {
    return suite::test::run_process(
        "/bin/sh", {"-c", "PATH=" + quoted(recipe_path()) + "; export PATH; " + command + " 2>&1"},
        directory);
}

bool has_tool(const std::string& check) {
    TempDir directory;
    return run_in(directory.path(), check + " >/dev/null").exit_code == 0;
}

ProcessResult run_recipe(const std::string& name, const std::string& directory) {
    Recipe recipe = readme_recipe(name);
    if (recipe.language == "python") {
        write_file(directory + "/recipe.py", recipe.code);
        return run_in(directory, "python3 recipe.py");
    }
    EXPECT_EQ(recipe.language, "sh") << name;
    write_file(directory + "/recipe.sh", recipe.code);
    return run_in(directory, "sh -e recipe.sh");
}

std::string le(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>(value >> (8 * i)));
    }
    return out;
}

const std::uint8_t* bytes_of(const std::string& text) {
    return reinterpret_cast<const std::uint8_t*>(text.data());
}

// ---- Sound ---------------------------------------------------------------

// Half a second of a 440 Hz tone as a recorder or editor might save it:
// 16-bit stereo at 44100 Hz, with a LIST chunk before the data, everything
// that makes the converters pack noise.
std::string recording() {
    constexpr int kRate = 44100;
    std::string samples;
    for (int i = 0; i < kRate / 2; ++i) {
        auto value = static_cast<std::int16_t>(20000 * std::sin(2 * M_PI * 440 * i / kRate));
        samples +=
            le(static_cast<std::uint16_t>(value), 2) + le(static_cast<std::uint16_t>(value), 2);
    }
    std::string info = "INFOISFT" + le(6, 4) + std::string("Lavf5\0", 6);
    std::string body = "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(kRate, 4) +
                       le(kRate * 4, 4) + le(4, 2) + le(16, 2) + "LIST" + le(info.size(), 4) +
                       info + "data" + le(samples.size(), 4) + samples;
    return "RIFF" + le(body.size(), 4) + body;
}

TEST(SoundRecipe, MakesACanonical8BitMonoWavAtARateTheAtariPlays) {
    if (!has_tool("command -v sox")) {
        GTEST_SKIP() << "sox is not installed (scripts/setup.sh installs it)";
    }
    TempDir directory;
    write_file(directory / "recording.wav", recording());
    ProcessResult run = run_recipe("sound", directory.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;

    // The plain 44-byte header, the data right behind it: the offsets the
    // converters read hold what they stand for.
    std::string wav = read_file(directory / "voice.wav");
    ASSERT_GT(wav.size(), 44u);
    const std::uint8_t* bytes = bytes_of(wav);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(suite::read_le32(bytes, 16), 16u);         // the fmt chunk's size
    EXPECT_EQ(suite::read_le16(bytes, 20), 1u);          // PCM
    EXPECT_EQ(suite::read_le16(bytes, 22), 1u);          // mono
    EXPECT_EQ(suite::read_le32(bytes, 24), 64u * 124u);  // 7936 Hz
    EXPECT_EQ(suite::read_le16(bytes, 34), 8u);          // bits per sample
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(suite::read_le32(bytes, 40), wav.size() - 44);
    // Half a second, and the tone at full scale: the top 4 bits carry it.
    EXPECT_NEAR(static_cast<double>(wav.size() - 44), 7936 / 2.0, 8);
    auto [low, high] = std::minmax_element(wav.begin() + 44, wav.end(), [](char a, char b) {
        return static_cast<std::uint8_t>(a) < static_cast<std::uint8_t>(b);
    });
    EXPECT_LT(static_cast<std::uint8_t>(*low), 0x10);
    EXPECT_GE(static_cast<std::uint8_t>(*high), 0xF0);

    // The recording as it came: sndpack warns of its four faults (the LIST
    // chunk, 16 bits, stereo, 44100 Hz); each warning stands in the README's
    // table word for word, and the option it names is one the recipe gives.
    ProcessResult warned = run_in(directory.path(), "sndpack recording.wav recording.smp");
    ASSERT_EQ(warned.exit_code, 0);
    const std::string readme = read_file(SUITE_README);
    const std::string recipe = readme_recipe("sound").code;
    std::size_t warnings = 0;
    for (std::size_t at = warned.output.find("Warning: "); at != std::string::npos;
         at = warned.output.find("Warning: ", at + 1)) {
        ++warnings;
        const std::size_t end = warned.output.find('\n', at);
        const std::string line = warned.output.substr(at, end - at);
        EXPECT_NE(readme.find("| `" + line + "` |"), std::string::npos) << line;
        std::size_t option = warned.output.find("(sox -", at);
        if (option < end) {
            const std::string flag = warned.output.substr(option + 5, 3);  // such as "-b "
            EXPECT_NE(recipe.find(" " + flag), std::string::npos) << flag;
        }
    }
    EXPECT_EQ(warnings, 4u) << warned.output;

    // sndpack, as the README runs it next: no warning; the rate byte is 64,
    // so the ATARI plays 64 x 124 = 7936 Hz.
    ProcessResult sndpack = run_in(directory.path(), "sndpack voice.wav voice.smp");
    ASSERT_EQ(sndpack.exit_code, 0);
    EXPECT_EQ(sndpack.output.find("Warning"), std::string::npos) << sndpack.output;
    std::string smp = read_file(directory / "voice.smp");
    ASSERT_EQ(smp.size(), 19 + (wav.size() - 44 + 1) / 2 + 1);
    EXPECT_EQ(static_cast<std::uint8_t>(smp[18]), 64);
}

// ---- Pictures ------------------------------------------------------------

// The four colours the picture recipes choose, as red, green, blue: those
// the ATARI's colour table shows for picquad's registers 0, 18, 20 and 22.
const std::set<std::uint32_t> kFourColours = {0x040404, 0x431300, 0x5B2C00, 0x77480B};

// A 400 x 300 photo of four bands, each near one of the four colours, as a
// JPEG (made from a 24-bit BMP by ImageMagick).
void write_photo(const TempDir& directory) {
    constexpr int kWidth = 400;
    constexpr int kHeight = 300;
    const std::uint32_t bands[] = {0x040404, 0x431300, 0x5B2C00, 0x77480B};
    std::string pixels;
    for (int stored = 0; stored < kHeight; ++stored) {
        std::uint32_t colour = bands[(kHeight - 1 - stored) * 4 / kHeight];
        for (int x = 0; x < kWidth; ++x) {
            pixels += static_cast<char>(colour & 0xFF);
            pixels += static_cast<char>(colour >> 8 & 0xFF);
            pixels += static_cast<char>(colour >> 16);
        }
    }
    std::string bmp = "BM" + le(54 + pixels.size(), 4) + le(0, 4) + le(54, 4) + le(40, 4) +
                      le(kWidth, 4) + le(kHeight, 4) + le(1, 2) + le(24, 2) + le(0, 4) +
                      le(pixels.size(), 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4) +
                      pixels;
    write_file(directory / "photo.bmp", bmp);
    ProcessResult jpeg = run_in(directory.path(), "convert photo.bmp photo.jpg");
    ASSERT_EQ(jpeg.exit_code, 0) << jpeg.output;
}

// picture.bmp as the recipe leaves it: an uncompressed 8-bit BMP of the
// photo squeezed to half its width within 320 x 192, in the four colours
// and no other; then picquad gives each of them a GFX colour of its own.
void check_picture(const TempDir& directory, int width = 128, int height = 192,
                   const std::set<std::uint32_t>& expected = kFourColours) {
    std::string bmp = read_file(directory / "picture.bmp");
    ASSERT_GE(bmp.size(), formats::kBmpHeaderSize);
    formats::BmpLayout layout{};
    ASSERT_EQ(formats::decode_bmp_header(bytes_of(bmp), layout), formats::BmpVerdict::ok);
    // 400 x 300 fits 320 x 192 as 256 x 192, then half as wide.
    EXPECT_EQ(layout.width, width);
    EXPECT_EQ(layout.height, height);
    ASSERT_GE(bmp.size(), formats::bmp_end_of_picture(layout));

    auto colour_of = [&](std::uint8_t index) {
        std::size_t entry = formats::colour_table_offset(layout) + 4u * index;
        return std::uint32_t{bytes_of(bmp)[entry + 2]} << 16 | bytes_of(bmp)[entry + 1] << 8 |
               bytes_of(bmp)[entry];
    };
    ProcessResult picquad = run_in(directory.path(), "picquad picture.bmp picture.gfx");
    ASSERT_EQ(picquad.exit_code, 0);
    ASSERT_EQ(picquad.output, "OK!\n\n");
    std::string gfx = read_file(directory / "picture.gfx");
    ASSERT_EQ(gfx.size(), 17u + (layout.width + 3u) / 4 * layout.height);

    std::set<std::uint32_t> colours;
    std::map<std::uint32_t, int> value_of_colour;
    std::map<int, std::uint32_t> colour_of_value;
    for (std::uint32_t stored = 0; stored < layout.height; ++stored) {
        std::uint32_t row = formats::picture_row(layout, stored);
        for (std::uint32_t x = 0; x < layout.width; ++x) {
            std::uint32_t colour = colour_of(
                bytes_of(bmp)[layout.pixel_offset + stored * formats::bmp_row_stride(layout) + x]);
            int value =
                bytes_of(gfx)[17 + row * ((layout.width + 3u) / 4) + x / 4] >> (6 - 2 * (x % 4)) &
                3;
            colours.insert(colour);
            value_of_colour.emplace(colour, value);
            colour_of_value.emplace(value, colour);
            ASSERT_EQ(value_of_colour[colour], value) << "one colour, two GFX colours";
            ASSERT_EQ(colour_of_value[value], colour) << "one GFX colour, two colours";
        }
    }
    EXPECT_EQ(colours, expected);
}

bool has_picture_tools(std::string& missing) {
    if (!has_tool("test -x /usr/bin/convert")) {
        missing = "ImageMagick is not installed (scripts/setup.sh installs it)";
    } else if (!has_tool("python3 -c 'import PIL'")) {
        missing = "Pillow is not installed (scripts/setup.sh installs python3-pil)";
    }
    return missing.empty();
}

class PictureRecipe : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureRecipe, MakesAnUncompressed8BitBmpOfTheFourColoursThatPicquadKeeps) {
    std::string missing;
    if (!has_picture_tools(missing)) {
        GTEST_SKIP() << missing;
    }
    TempDir directory;
    write_photo(directory);
    ProcessResult run = run_recipe(GetParam(), directory.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    check_picture(directory);
}

// A small PNG whose left half is transparent: enlarged to the screen's
// height (35 x 46 fits 320 x 192 as 146 x 192, then half as wide), the
// transparent half black, and an 8-bit BMP that picquad takes.
TEST_P(PictureRecipe, EnlargesASmallPictureAndFlattensItsTransparencyOntoBlack) {
    std::string missing;
    if (!has_picture_tools(missing)) {
        GTEST_SKIP() << missing;
    }
    TempDir directory;
    // ImageMagick draws it: the colour #5B2C00, its left half cleared.
    ProcessResult png = run_in(directory.path(),
                               "convert -size 35x46 xc:'#5b2c00' -alpha set -region 17x46+0+0 "
                               "-alpha transparent photo.png && mv photo.png photo.jpg");
    ASSERT_EQ(png.exit_code, 0) << png.output;
    ProcessResult run = run_recipe(GetParam(), directory.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    check_picture(directory, 73, 192, {0x040404, 0x431300, 0x5B2C00});
}

INSTANTIATE_TEST_SUITE_P(Readme, PictureRecipe, ::testing::Values("pillow", "imagemagick"));

// A PC text onto a disk image with the ATARI's line ends, and back.
TEST(DiskRecipe, CarriesATextToTheDiskAndBack) {
    TempDir directory;
    const std::string note = "Hello, ATARI!\r\nA second line.\r\n";
    write_file(directory / "note.txt", note);
    ProcessResult run = run_recipe("disk", directory.path());
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("\n  NOTE     TXT 001\n706 FREE SECTORS\n"), std::string::npos)
        << run.output;
    // The disk holds the ATARI's text, which comes back as it went.
    EXPECT_EQ(read_file(directory / "back/NOTE.TXT"),
              "Hello, ATARI!\x9b"
              "A second line.\x9b");
    EXPECT_EQ(read_file(directory / "note-back.txt"), note);
}

}  // namespace
