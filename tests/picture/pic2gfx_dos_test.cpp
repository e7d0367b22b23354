// PIC2GFX.EXE in DOSBox: for BMP pictures of every variant, each dithering
// and a larger size, the same GFX file as pic2gfx on the host, byte for
// byte (both work in whole numbers), NTSC's colours too; the same texts and
// the DOS exit codes for refusals, and the line that names the Linux program
// for PNG and JPEG, and the one for line-colour pictures.
#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "dos_machine.h"
#include "host_comparison.h"
#include "picture_files.h"
#include "process.h"

namespace picture::test {
namespace {

using suite::test::dos_exit_code_for;
using suite::test::DosMachine;
using suite::test::file_exists;
using suite::test::ProcessResult;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::screen_as_host_text;
using suite::test::TempDir;
using suite::test::write_file;

struct Case {
    const char* what;
    std::vector<std::string> options;
    std::string file;  // stored as IN<n>.PIC
};

// A small photograph of sorts: smooth colours that no four colours hold.
Pixels photograph(int width, int height) {
    return painted(width, height, [=](int x, int y) {
        return Colour{static_cast<std::uint8_t>(x * 255 / (width - 1)),
                      static_cast<std::uint8_t>(y * 255 / (height - 1)),
                      static_cast<std::uint8_t>((x * y) % 256)};
    });
}

TEST(Pic2gfxOnDos, SameGfxFilesAndTextsAsTheHost) {
    const Pixels photo = photograph(97, 61);
    const Pixels few = painted(50, 30, [](int x, int y) {
        const Colour four[4] = {{10, 10, 10}, {250, 240, 220}, {200, 30, 40}, {20, 60, 200}};
        return four[(x / 7 + y / 5) % 4];
    });
    std::string spilling = bmp_file(few, BmpKind::rle8);
    spilling[1078] = '\xFF';  // a run past the end of its row, cut at the row
    const std::vector<Case> cases = {
        {"a photograph, 24 bits", {}, bmp_file(photo, BmpKind::rgb24)},
        {"ordered", {"--dither=ordered"}, bmp_file(photo, BmpKind::rgb24)},
        {"none", {"--dither=none"}, bmp_file(photo, BmpKind::rgb24)},
        {"a larger size", {"--size=320x240"}, bmp_file(photo, BmpKind::bgrx32)},
        {"16 bits", {}, bmp_file(photo, BmpKind::rgb555)},
        {"from the top", {}, bmp_file(photo, BmpKind::rgb24_top_down)},
        {"RLE8", {}, bmp_file(few, BmpKind::rle8)},
        {"RLE4", {}, bmp_file(few, BmpKind::rle4)},
        {"core header", {}, bmp_file(few, BmpKind::core8)},
        {"a run past its row", {}, spilling},
        {"cut short", {}, bmp_file(photo, BmpKind::rgb24).substr(0, 5000)},
        {"PNG", {}, png_file(few, {PNG_COLOR_TYPE_RGB, 8})},
        {"JPEG", {}, jpeg_file(few, 90)},
        {"not a picture", {}, "plain text"},
        {"too large for GFXSHOW", {"--size=700x192"}, bmp_file(few, BmpKind::rgb24)},
        {"NTSC's colours", {"--palette=ntsc"}, bmp_file(photo, BmpKind::rgb24)},
        {"line colours", {"--lines"}, bmp_file(photo, BmpKind::rgb24)},
    };
    const std::size_t lines_case = cases.size() - 1;
    DosMachine dos;
    std::vector<int> steps;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const std::string name = "IN" + std::to_string(k) + ".PIC";
        dos.put_file(name, cases[k].file);
        std::string tail;
        for (const std::string& option : cases[k].options) {
            tail += option + " ";
        }
        dos.clear_screen(0x07);
        steps.push_back(dos.run("PIC2GFX.EXE", tail + name + " OUT" + std::to_string(k) + ".GFX"));
    }
    dos.start(std::chrono::seconds(120));
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].what);
        TempDir dir;
        const std::string name = "IN" + std::to_string(k) + ".PIC";
        const std::string gfx = "OUT" + std::to_string(k) + ".GFX";
        write_file(dir / name, cases[k].file);
        std::vector<std::string> words = cases[k].options;
        words.insert(words.end(), {name, gfx});
        const ProcessResult host = run_process(program_path("pic2gfx"), words, dir.path());
        EXPECT_EQ(dos.exit_code(steps[k]), dos_exit_code_for(host));
        const bool is_photo_format = k == 11 || k == 12;
        if (is_photo_format) {
            // The Linux program reads it; the DOS program says so.
            EXPECT_EQ(host.exit_code, 0);
            EXPECT_EQ(screen_as_host_text(dos.screen(steps[k])),
                      "File " + name + " is a " + (k == 11 ? "PNG" : "JPEG") +
                          " picture: the Linux program pic2gfx reads it.\n\n");
            EXPECT_FALSE(dos.has_file(gfx));
            continue;
        }
        if (k == lines_case) {
            // The Linux program makes it; the DOS program has no room.
            EXPECT_EQ(host.exit_code, 0);
            EXPECT_EQ(screen_as_host_text(dos.screen(steps[k])),
                      "PIC2GFX.EXE makes no line-colour pictures: pic2gfx on Linux or Windows "
                      "does.\n\n");
            EXPECT_FALSE(dos.has_file(gfx));
            continue;
        }
        EXPECT_EQ(screen_as_host_text(dos.screen(steps[k])), host.output);
        ASSERT_EQ(dos.has_file(gfx), file_exists(dir / gfx));
        if (dos.has_file(gfx)) {
            EXPECT_TRUE(dos.file(gfx) == read_file(dir / gfx)) << "the GFX files differ";
        }
    }
}

}  // namespace
}  // namespace picture::test
