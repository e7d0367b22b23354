// PICQUAD.EXE in DOSBox: the same files and texts as picquad on the host,
// the same exit codes but 0 on every path it handles itself, the screen as
// DOS shows it, and the picture held in blocks of DOS memory as far as the
// machine has it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "attributes.h"
#include "bmp_fixture.h"
#include "dos_machine.h"
#include "failure_line.h"
#include "host_comparison.h"
#include "process.h"

namespace picture::test {
namespace {

using namespace suite::test::attributes;

using suite::test::dos_exit_code_for;
using suite::test::DosMachine;
using suite::test::file_exists;
using suite::test::ProcessResult;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::screen_as_host_text;
using suite::test::ScreenSnapshot;
using suite::test::TempDir;
using suite::test::TextRun;
using suite::test::with_crlf;
using suite::test::write_file;

// Stands for a file that is not there, as input or as output.
const char kNoFile[] = "(no file)";

// A picture of `width` x `height` with rows padded to 4 bytes: index 200 on
// about half the pixels (so its count passes 32767 in a large picture), the
// rest spread over 16 indices of a colour table whose greens pass 128.
BmpFile noisy_bmp(std::int32_t width, std::int32_t height) {
    BmpFile bmp;
    bmp.width = width;
    bmp.height = height;
    for (int k = 0; k < 16; ++k) {
        bmp.colours[k] = Bgr{static_cast<std::uint8_t>(k * 3), static_cast<std::uint8_t>(k * 16),
                             static_cast<std::uint8_t>(255 - k)};
    }
    bmp.colours[200] = Bgr{10, 200, 30};
    const std::int32_t rows = height < 0 ? -height : height;
    const std::int32_t stride = (width + 3) / 4 * 4;
    std::uint32_t state = 2024;
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < stride; ++column) {
            state = state * 1103515245u + 12345u;
            const std::uint32_t draw = state >> 16;
            bmp.pixels += static_cast<char>(draw & 1 ? 200 : (draw >> 1) & 15);
        }
    }
    return bmp;
}

struct HostRun {
    ProcessResult result;
    std::string gfx;
};

// picquad on the host with the same words, the input under its typed name
// and, if given, an older file under the output's name.
HostRun run_on_host(const std::vector<std::string>& words, const std::string& bmp,
                    const std::string& older_output = "") {
    TempDir dir;
    if (!words.empty() && bmp != kNoFile) {
        write_file(dir / words[0], bmp);
    }
    if (words.size() > 1 && !older_output.empty()) {
        write_file(dir / words[1], older_output);
    }
    ProcessResult result = run_process(program_path("picquad"), words, dir.path());
    const bool has_gfx = words.size() > 1 && file_exists(dir / words[1]);
    return HostRun{result, has_gfx ? read_file(dir / words[1]) : kNoFile};
}

std::vector<std::string> split(const std::string& tail) {
    std::vector<std::string> words;
    for (std::size_t at = 0; at < tail.size();) {
        std::size_t end = tail.find(' ', at);
        if (end == std::string::npos) {
            end = tail.size();
        }
        if (end > at) {
            words.push_back(tail.substr(at, end - at));
        }
        at = end + 1;
    }
    return words;
}

std::string upper(std::string name) {
    for (char& c : name) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return name;
}

struct Case {
    const char* what;
    std::string tail;  // the words as typed
    std::string bmp;   // stored under the first word's name, unless kNoFile
    std::string older_output = "";
    // The failure line goes to standard output, which is then captured.
    bool fails = false;
};

TEST(PicquadOnDos, SameFilesAndTextsAsTheHostAndTheDosExitCodes) {
    BmpFile editor = noisy_bmp(6, -5);  // rows from the top, width 6
    editor.info_header_size = 124;
    editor.colour_count = editor.table_entries = 16;  // index 200 lies past the table
    editor.gap = 6;
    BmpFile odd_width = noisy_bmp(5, 7);
    odd_width.info_header_size = 108;
    odd_width.colour_count = odd_width.table_entries = 201;
    BmpFile empty;
    empty.width = 0;
    empty.height = 9;
    BmpFile compressed = example_bmp();
    compressed.compression = 1;
    BmpFile deep = example_bmp();
    deep.bits_per_pixel = 24;
    const std::string large = noisy_bmp(400, 300).bytes();

    const Case cases[] = {
        {"the worked example", "example.bmp ex.gfx", example_bmp().bytes(), "an older file"},
        {"an editor's picture: short table, large info header, gap, top-down",
         "EDITOR.BMP EDITOR.GFX", editor.bytes()},
        {"a width of 5", "ODD.BMP ODD.GFX", odd_width.bytes()},
        {"64000 pixels", "FULL.BMP FULL.GFX", noisy_bmp(320, 200).bytes()},
        // The file's size is asked for in the middle of reading it: the
        // rest of the picture must still come from where reading stood.
        {"120000 pixels", "LARGE.BMP LARGE.GFX", large},
        {"no pixels", "EMPTY.BMP EMPTY.GFX", empty.bytes()},
        {"compressed", "RLE.BMP RLE.GFX", compressed.bytes(), "an older file"},
        {"24 bits", "deep.bmp DEEP.GFX", deep.bytes(), "an older file"},
        {"usage", "", kNoFile},
        {"usage with three words", "A.BMP B.GFX C", "x"},
        {"no such input", "NONE.BMP NONE.GFX", kNoFile},
        {"no such folder for the output", "EXAMPLE.BMP NODIR/OUT.GFX", example_bmp().bytes()},
        {"cut in the header", "CUT1.BMP CUT1.GFX", example_bmp().bytes().substr(0, 53), "", true},
        {"cut in the colour table", "CUT2.BMP CUT2.GFX", example_bmp().bytes().substr(0, 1077), "",
         true},
        {"a large picture cut in its pixels", "CUT3.BMP CUT3.GFX", large.substr(0, 100000), "",
         true},
    };

    const std::size_t cut_in_table = 13;
    ASSERT_EQ(cases[cut_in_table].tail, "CUT2.BMP CUT2.GFX");

    DosMachine dos;
    std::vector<int> steps;
    for (const Case& c : cases) {
        const std::vector<std::string> words = split(c.tail);
        if (!words.empty() && c.bmp != kNoFile) {
            dos.put_file(upper(words[0]), c.bmp);
        }
        if (!c.older_output.empty()) {
            dos.put_file(upper(words[1]), c.older_output);
        }
        dos.clear_screen(kGreyOnBlue);
        DosMachine::RunOptions options;
        options.capture_output = c.fails;
        steps.push_back(dos.run("PICQUAD.EXE", c.tail, options));
    }
    // The screen of a run that ends with the failure line.
    dos.clear_screen(kGreyOnBlue, 3);
    const int cut_on_screen = dos.run("PICQUAD.EXE", "CUT2.BMP CUT4.GFX");
    // Colours: the cursor on the last row, so every line end scrolls and
    // fills the new row in the colour of the moment.
    dos.clear_screen(kGreyOnBlue, 24);
    const int usage_colours = dos.run("PICQUAD.EXE", "");
    dos.clear_screen(kGreyOnBlue, 24);
    const int ok_colours = dos.run("PICQUAD.EXE", "EXAMPLE.BMP COLOURS.GFX");
    dos.clear_screen(kGreyOnBlue, 24);
    const int refusal_colours = dos.run("PICQUAD.EXE", "RLE.BMP COLOURS.GFX");
    // A disk with one free cluster of 512 bytes.
    dos.mount_floppy('A', 1);
    DosMachine::RunOptions capture;
    capture.capture_output = true;
    const int full_disk = dos.run("PICQUAD.EXE", "LARGE.BMP A:\\LARGE.GFX", capture);
    dos.command("COPY A:\\LARGE.GFX C:\\ONDISK.GFX >NUL");
    dos.start();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::vector<std::string> words = split(c.tail);
        const HostRun host = run_on_host(words, c.bmp, c.older_output);
        const int step = steps[i];
        EXPECT_EQ(dos.exit_code(step), dos_exit_code_for(host.result));
        if (words.size() >= 2) {
            const std::string name = upper(words[1]);
            EXPECT_EQ(dos.has_file(name) ? dos.file(name) : kNoFile, host.gfx);
        }
        if (c.fails) {
            EXPECT_EQ(dos.output(step), with_crlf(host.result.output));
            EXPECT_EQ(dos.screen(step).cursor_row(), 0);
        } else {
            EXPECT_EQ(screen_as_host_text(dos.screen(step)), host.result.output)
                << dos.screen(step).dump();
        }
    }
    // What the host gave is what the format asks for.
    EXPECT_EQ(dos.file("EX.GFX"), kExampleGfx);
    EXPECT_EQ(dos.file("LARGE.GFX").size(), 17u + 100 * 300);
    EXPECT_EQ(dos.file("EDITOR.GFX").size(), 17u + 2 * 5);
    EXPECT_EQ(dos.file("CUT3.GFX").size(), 17u);
    EXPECT_EQ(dos.file("CUT1.GFX"), "");

    // Without redirection DOS shows the failure line where the cursor stood.
    EXPECT_EQ(dos.exit_code(cut_on_screen), 100);
    EXPECT_EQ(dos.screen(cut_on_screen).text(3) + "\r\n", dos.output(steps[cut_in_table]));
    EXPECT_EQ(dos.file("CUT4.GFX").size(), 17u);

    using Runs = std::vector<TextRun>;
    ScreenSnapshot screen = dos.screen(usage_colours);
    EXPECT_EQ(screen.runs(18), (Runs{{kLightRedOnBlue, "PICQUAD v1.0"}}));
    EXPECT_EQ(screen.runs(19), (Runs{{kLightRedOnBlue, "Convert *.BMP file into *.GFX file"}}));
    EXPECT_EQ(screen.attribute(20, 0), kLightRedOnBlue);
    EXPECT_EQ(screen.runs(21), (Runs{{kYellowOnBlue, "Use:  PICQUAD  file.bmp file.gfx"}}));
    EXPECT_EQ(screen.attribute(22, 0), kYellowOnBlue);
    EXPECT_EQ(screen.attribute(23, 79), kYellowOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
    EXPECT_EQ(screen.cursor_row(), 24);

    screen = dos.screen(ok_colours);
    EXPECT_EQ(screen.runs(22), (Runs{{kWhiteOnBlue, "OK!"}}));
    EXPECT_EQ(screen.attribute(23, 0), kWhiteOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);

    screen = dos.screen(refusal_colours);
    EXPECT_EQ(screen.runs(22), (Runs{{kLightRedOnBlue, "File RLE.BMP is compressed."}}));
    EXPECT_EQ(screen.attribute(23, 0), kLightRedOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
    EXPECT_FALSE(dos.has_file("COLOURS.GFX"));

    // The header and the pixel data up to the end of the disk's one cluster.
    EXPECT_EQ(dos.exit_code(full_disk), 101);
    EXPECT_TRUE(suite::test::is_failure_line(dos.output(full_disk), 101, suite::test::kAnyOperation,
                                             "\r\n"))
        << dos.output(full_disk);
    EXPECT_EQ(dos.file("ONDISK.GFX"), dos.file("LARGE.GFX").substr(0, 512));
}

// LOWMEM runs a program with about the given KB free for its blocks.
TEST(PicquadOnDos, BlocksComeFromDosMemoryAsFarAsItGoes) {
    const std::string large = noisy_bmp(400, 300).bytes();
    DosMachine dos;
    dos.put_program("PICQUAD.EXE");
    dos.put_program("BLKEXE.EXE");
    dos.put_file("EXAMPLE.BMP", example_bmp().bytes());
    dos.put_file("FULL.BMP", noisy_bmp(320, 200).bytes());
    dos.put_file("LARGE.BMP", large);
    DosMachine::RunOptions capture;
    capture.capture_output = true;
    // LOWMEM leaves what it says to within a KB: two blocks of 39 KB need
    // 78 KB and a little.
    const int fits = dos.run("LOWMEM.COM", "79 BLKEXE.EXE 39", capture);
    const int does_not_fit = dos.run("LOWMEM.COM", "77 BLKEXE.EXE 39", capture);
    // The four blocks take 81078 bytes and a little.
    dos.clear_screen(kGreyOnBlue);
    const int starved = dos.run("LOWMEM.COM", "78 PICQUAD.EXE EXAMPLE.BMP STARVED.GFX", capture);
    dos.clear_screen(kGreyOnBlue);
    const int enough = dos.run("LOWMEM.COM", "81 PICQUAD.EXE FULL.BMP FULL.GFX");
    // 120000 pixels need 150000 bytes for the pixel and packed blocks and
    // 1078 for the other two: 150 KB hold them, 145 KB do not.
    dos.put_file("REFUSED.GFX", "an older file");
    dos.clear_screen(kGreyOnBlue);
    const int too_large = dos.run("LOWMEM.COM", "145 PICQUAD.EXE LARGE.BMP REFUSED.GFX");
    dos.clear_screen(kGreyOnBlue);
    const int held = dos.run("LOWMEM.COM", "150 PICQUAD.EXE LARGE.BMP LARGE.GFX");
    dos.start();

    EXPECT_EQ(dos.exit_code(fits), 0);
    EXPECT_EQ(dos.exit_code(does_not_fit), 203);

    EXPECT_EQ(dos.exit_code(starved), 203);
    EXPECT_TRUE(
        suite::test::is_failure_line(dos.output(starved), 203, suite::test::kAnyOperation, "\r\n"))
        << dos.output(starved);
    EXPECT_EQ(dos.screen(starved).cursor_row(), 0);
    EXPECT_EQ(dos.file("STARVED.GFX"), "");

    EXPECT_EQ(dos.exit_code(enough), 0);
    EXPECT_EQ(dos.file("FULL.GFX"),
              run_on_host({"FULL.BMP", "FULL.GFX"}, noisy_bmp(320, 200).bytes()).gfx);

    using Runs = std::vector<TextRun>;
    EXPECT_EQ(dos.exit_code(too_large), 0);
    EXPECT_EQ(dos.screen(too_large).runs(0),
              (Runs{{kLightRedOnBlue, "File LARGE.BMP is too large."}}));
    EXPECT_EQ(dos.screen(too_large).cursor_row(), 2);
    EXPECT_FALSE(dos.has_file("REFUSED.GFX"));

    EXPECT_EQ(dos.exit_code(held), 0);
    EXPECT_EQ(dos.screen(held).runs(0), (Runs{{kWhiteOnBlue, "OK!"}}));
    EXPECT_EQ(dos.file("LARGE.GFX"), run_on_host({"LARGE.BMP", "LARGE.GFX"}, large).gfx);
}

}  // namespace
}  // namespace picture::test
