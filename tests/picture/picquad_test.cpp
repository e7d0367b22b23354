// PICQUAD as a whole: screens recorded in-process, files, exit codes and the
// failure paths of the real executable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "attributes.h"
#include "bmp_fixture.h"
#include "failure_line.h"
#include "process.h"
#include "programs.h"
#include "recording_console.h"
#include "temp_dir.h"
#include "words.h"

namespace picture::test {
namespace {

using namespace suite::test::attributes;

using suite::test::FifoInput;
using suite::test::file_exists;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::RecordingConsole;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::TextRun;
using suite::test::write_file;

// Light grey on blue, so that every colour change shows.
constexpr std::uint8_t kStart = kGreyOnBlue;

// The closing line break is a run of its own because the program returns to the starting colour
// before writing it.
const std::vector<TextRun> kOk = {{kWhiteOnBlue, "OK!\n"}, {kStart, "\n"}};

// The screen of a run that ends with `exit_code`.
std::vector<TextRun> run_in_process(const std::vector<std::string>& arguments, int exit_code = 0) {
    const suite::test::ShownRun shown = suite::test::run_recorded(picquad::run, arguments, kStart);
    EXPECT_EQ(shown.exit_code, exit_code);
    EXPECT_EQ(shown.final_attribute, kStart);
    return shown.runs;
}

// The screen of a message in light red, followed by the line break in the starting colour, as in
// kOk.
std::vector<TextRun> refusal(const std::string& text) {
    return {{kLightRedOnBlue, text + "\n"}, {kStart, "\n"}};
}

TEST(Picquad, UsageForAnyOtherNumberOfArguments) {
    const std::vector<TextRun> usage = {
        {kLightRedOnBlue, "PICQUAD v1.0\nConvert *.BMP file into *.GFX file\n\n"},
        {kYellowOnBlue, "Use:  PICQUAD  file.bmp file.gfx\n\n"},
        {kStart, "\n"},
    };
    TempDir dir;
    write_file(dir / "in.bmp", example_bmp().bytes());
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {}, {dir / "in.bmp"}, {dir / "in.bmp", dir / "out.gfx", dir / "more"}}) {
        EXPECT_EQ(run_in_process(arguments, 2), usage) << arguments.size();
        EXPECT_FALSE(file_exists(dir / "out.gfx"));
        EXPECT_FALSE(file_exists(dir / "more"));
    }
}

TEST(Picquad, OpeningAndCreatingErrors) {
    TempDir dir;
    write_file(dir / "in.bmp", example_bmp().bytes());
    EXPECT_EQ(run_in_process({dir / "none.bmp", dir / "out.gfx"}, 1),
              refusal("Error by opening file : " + dir / "none.bmp"));
    EXPECT_FALSE(file_exists(dir / "out.gfx")) << "nothing created when the input is missing";
    EXPECT_EQ(run_in_process({dir / "in.bmp", dir / "no/out.gfx"}, 1),
              refusal("Error by creating file : " + dir / "no/out.gfx"));
}

TEST(Picquad, WorkedExampleByteForByte) {
    TempDir dir;
    write_file(dir / "in.bmp", example_bmp().bytes());
    // The old file is longer than the 19 bytes of the result, so any remainder of it would show in
    // the comparison.
    write_file(dir / "out.gfx", std::string(100, 'x'));  // replaced whole
    EXPECT_EQ(run_in_process({dir / "in.bmp", dir / "out.gfx"}), kOk);
    EXPECT_EQ(read_file(dir / "out.gfx"), kExampleGfx);
}

TEST(Picquad, RealBmpLayouts) {
    struct Case {
        const char* what;
        BmpFile bmp;
        std::string gfx;
    };
    std::vector<Case> cases;

    BmpFile top_down = example_bmp();
    // The sign of the height and the order of the two rows are turned round together, so the
    // picture and its GFX stay the same.
    top_down.height = -2;
    top_down.pixels = std::string("\x02\x01\x04\x07", 4) + std::string("\x07\x07\x02\x09", 4);
    cases.push_back({"rows stored from the top", top_down, kExampleGfx});

    BmpFile short_table = example_bmp();
    // Ten entries are just enough for index 9, the highest in the example, so the output must not
    // change.
    short_table.colour_count = short_table.table_entries = 10;
    short_table.info_header_size = 124;
    short_table.gap = 6;
    cases.push_back({"a short table, a larger info header, a gap", short_table, kExampleGfx});

    // Index 9 lies past a table of 8 entries: black, as near to index 7 as
    // can be, so the bottom row becomes 0, 0, 1, 0.
    BmpFile past_table = example_bmp();
    past_table.colour_count = past_table.table_entries = 8;
    cases.push_back(
        {"an index past the table is black", past_table, kExampleGfx.substr(0, 18) + "\x04"});

    // Width 6: rows of 8 bytes in the file, 2 GFX bytes. The padding bytes
    // (index 238, four of them) would rank among the chosen if they counted.
    // Counts 0:1, 1:3, 2:4, 3:4 rank 2, 3, 1, 0 as values 0, 1, 2, 3.
    BmpFile odd_width;
    odd_width.width = 6;
    odd_width.pixels = std::string("\x01\x01\x02\x02\x03\x03\xEE\xEE", 8) +  // bottom
                       std::string("\x03\x02\x01\x00\x03\x02\xEE\xEE", 8);   // top
    // Traced for the top row: indices 3, 2, 1, 0 become values 1, 0, 2, 3, the bits 01 00 10 11,
    // or 4B. The remaining 3, 2 become 01 00 and are filled with zeros to 40. The bottom row gives
    // A0 and 50 in the same way and comes last, although the BMP stores it first.
    const std::string odd_gfx = gfx_file(6, 2, "\x4B\x40\xA0\x50");
    cases.push_back({"a width of 6", odd_width, odd_gfx});
    BmpFile no_last_padding = odd_width;
    // Of the 16 bytes only 8 + 6 are pixels or padding that a later row depends on. A reader that
    // insisted on the last two would fail here.
    no_last_padding.pixels.resize(14);
    cases.push_back({"a width of 6 without the last row's padding", no_last_padding, odd_gfx});

    // A width of zero counts as a success and gives a header with no rows behind it.
    BmpFile empty;
    empty.width = 0;
    empty.height = 3;
    cases.push_back({"no pixels", empty, gfx_file(0, 3, "")});

    // 400 x 300 in four quadrants of 30000 pixels: indices 0 and 1 on top,
    // 2 and 3 below; equal counts keep index order, so each index is its value.
    BmpFile large;
    large.width = 400;
    large.height = 300;
    std::string packed;
    for (int stored = 0; stored < 300; ++stored) {
        // The rows are stored from the bottom, so the second half of the file is the upper half of
        // the picture.
        const bool top = stored >= 150;
        large.pixels += std::string(200, top ? '\0' : '\2') + std::string(200, top ? '\1' : '\3');
    }
    for (int row = 0; row < 300; ++row) {
        // A GFX row takes 100 bytes, 50 for each run of 200 pixels. Four pixels of value 1 are 01
        // 01 01 01, or 55; value 2 gives AA and value 3 gives FF.
        packed += row < 150 ? std::string(50, '\x00') + std::string(50, '\x55')
                            : std::string(50, '\xAA') + std::string(50, '\xFF');
    }
    cases.push_back({"120000 pixels", large, gfx_file(400, 300, packed)});

    for (const Case& c : cases) {
        // A new directory per case, so that no output of an earlier case can be taken for this
        // one's.
        TempDir dir;
        write_file(dir / "in.bmp", c.bmp.bytes());
        EXPECT_EQ(run_in_process({dir / "in.bmp", dir / "out.gfx"}), kOk) << c.what;
        EXPECT_EQ(read_file(dir / "out.gfx"), c.gfx) << c.what;
    }
}

TEST(Picquad, RefusedPicturesLeaveNoOutput) {
    struct Case {
        const char* what;
        BmpFile bmp;
        const char* ending;
    };
    std::vector<Case> cases;
    BmpFile bmp = example_bmp();
    for (std::uint8_t bits : {1, 4, 16, 24, 32}) {
        bmp.bits_per_pixel = bits;
        cases.push_back({"not 8 bits", bmp, " has not 256 colors."});
    }
    bmp = example_bmp();
    bmp.compression = 1;
    cases.push_back({"run-length encoded", bmp, " is compressed."});
    bmp = example_bmp();
    bmp.info_header_size = 12;
    cases.push_back({"an older info header", bmp, " has a bad header."});
    bmp = example_bmp();
    bmp.colour_count = 300;
    cases.push_back({"too many colours", bmp, " has a bad header."});
    bmp = example_bmp();
    bmp.width = 70000;
    cases.push_back({"wider than a GFX picture", bmp, " is too large."});

    for (const Case& c : cases) {
        TempDir dir;
        write_file(dir / "in.bmp", c.bmp.bytes());
        write_file(dir / "out.gfx", "an older picture");
        EXPECT_EQ(run_in_process({dir / "in.bmp", dir / "out.gfx"}, 1),
                  refusal("File " + dir / "in.bmp" + c.ending))
            << c.what;
        EXPECT_FALSE(file_exists(dir / "out.gfx")) << c.what;
    }
}

// The executable: exit codes, what stays of the output, the failure line.
struct Outcome {
    int exit_code;
    std::string output;
    // Needed beside gfx, which is an empty string both for a missing file and for an empty one.
    bool gfx_exists;
    std::string gfx;
};

// How the BMP reaches picquad: as a file by name, or on a named pipe, which
// has no size and is read once.
enum class Input { file, pipe };

// With `address_space_kilobytes`, picquad runs under that limit of its
// address space, so that memory runs out before a large picture fits.
Outcome run_picquad_process(const std::string& bmp, const std::string& gfx_name = "out.gfx",
                            Input input = Input::file, int address_space_kilobytes = 0) {
    TempDir dir;
    std::optional<FifoInput> fifo;
    if (input == Input::pipe) {
        fifo.emplace(dir / "in.bmp", bmp);
    } else {
        write_file(dir / "in.bmp", bmp);
    }
    std::string program = program_path("picquad");
    std::vector<std::string> arguments = {"in.bmp", gfx_name};
    if (address_space_kilobytes != 0) {
        arguments.insert(
            arguments.begin(),
            {"-c",
             "ulimit -v " + std::to_string(address_space_kilobytes) + " && exec \"$0\" \"$@\"",
             program});
        program = "/bin/sh";
    }
    auto result = run_process(program, arguments, dir.path());
    fifo.reset();
    const bool exists = file_exists(dir / gfx_name);
    return {result.exit_code, result.output, exists, exists ? read_file(dir / gfx_name) : ""};
}

using suite::test::is_failure_line;

TEST(PicquadProcess, SuccessEndsWithZeroAndARefusalWithOne) {
    Outcome ok = run_picquad_process(example_bmp().bytes());
    EXPECT_EQ(ok.exit_code, 0);
    EXPECT_EQ(ok.output, "OK!\n\n");
    EXPECT_EQ(ok.gfx, kExampleGfx);

    BmpFile deep = example_bmp();
    deep.bits_per_pixel = 24;
    Outcome refused = run_picquad_process(deep.bytes());
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output, "File in.bmp has not 256 colors.\n\n");
    EXPECT_FALSE(refused.gfx_exists);

    for (auto [width, height, size] : {std::array{320, 200, 16017}, std::array{160, 192, 7697}}) {
        BmpFile bmp;
        bmp.width = width;
        bmp.height = height;
        bmp.pixels = std::string(static_cast<std::size_t>(width * height), '\x05');
        Outcome full = run_picquad_process(bmp.bytes());
        EXPECT_EQ(full.exit_code, 0) << width;
        EXPECT_EQ(full.gfx.size(), static_cast<std::size_t>(size)) << width;
    }
}

TEST(PicquadProcess, TruncatedFilesEndWithError100) {
    BmpFile large;
    large.width = 400;
    large.height = 300;
    large.pixels = std::string(120000, '\x01');
    struct {
        const char* what;
        std::string bmp;
        // 0 if the input ends within its first 54 bytes, 17 if it ends later: the GFX header is
        // left behind but no pixels. The cuts at 53, 1077 and 1085 each fall one byte short of the
        // end of a part.
        std::size_t gfx_size;
    } cases[] = {
        {"no bytes", "", 0},
        {"inside the header", example_bmp().bytes().substr(0, 53), 0},
        {"inside the colour table", example_bmp().bytes().substr(0, 1077), 17},
        {"inside the pixels", example_bmp().bytes().substr(0, 1085), 17},
        {"a large picture inside its pixels", large.bytes().substr(0, 100000), 17},
    };
    for (const auto& c : cases) {
        Outcome outcome = run_picquad_process(c.bmp);
        EXPECT_EQ(outcome.exit_code, 100) << c.what;
        EXPECT_TRUE(is_failure_line(outcome.output, 100)) << c.what << ": " << outcome.output;
        ASSERT_TRUE(outcome.gfx_exists) << c.what;
        EXPECT_EQ(outcome.gfx.size(), c.gfx_size) << c.what;
        if (c.gfx_size == 17) {
            // Bytes 4 to 7 hold width and height, which differ for the large picture. They are
            // taken from the outcome itself, so only the tag and the nine bytes after the sizes
            // are really compared.
            EXPECT_EQ(outcome.gfx, kExampleGfx.substr(0, 4) + outcome.gfx.substr(4, 4) +
                                       kExampleGfx.substr(8, 9))
                << c.what;
        }
    }
}

// The same bytes on a pipe end as they do in a file: converted, also when
// the picture is larger than 64000 pixels, or cut short with the GFX header
// alone, also when the pipe ends inside the colour table.
TEST(PicquadProcess, APipeEndsAsTheSameBytesInAFile) {
    const std::string above_64000 = patterned_bmp(320, 201);
    const std::string large = patterned_bmp(640, 480);
    struct {
        const char* what;
        std::string bmp;
        int exit_code;
        std::size_t gfx_size;
    } cases[] = {
        {"320 x 201", above_64000, 0, 17 + 80 * 201},
        {"640 x 480", large, 0, 17 + 160 * 480},
        {"320 x 201 cut inside its rows", above_64000.substr(0, 1078 + 320 * 100), 100, 17},
        {"640 x 480 cut inside its colour table", large.substr(0, 600), 100, 17},
        {"4 x 2 cut inside its rows", example_bmp().bytes().substr(0, 1082), 100, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome by_name = run_picquad_process(c.bmp);
        const Outcome on_pipe = run_picquad_process(c.bmp, "out.gfx", Input::pipe);
        EXPECT_EQ(by_name.exit_code, c.exit_code);
        EXPECT_EQ(on_pipe.exit_code, c.exit_code);
        if (c.exit_code == 0) {
            EXPECT_EQ(on_pipe.output, "OK!\n\n");
        } else {
            EXPECT_TRUE(is_failure_line(on_pipe.output, c.exit_code)) << on_pipe.output;
        }
        EXPECT_EQ(by_name.gfx.size(), c.gfx_size);
        EXPECT_EQ(on_pipe.gfx.size(), by_name.gfx.size());
        EXPECT_TRUE(on_pipe.gfx == by_name.gfx);
    }
}

// Where memory is short for a large picture, a whole one is refused and a
// short one cut short, on a pipe as in a file. Its pixels alone (16 MB) are
// more than the whole address space allowed. AddressSanitizer reserves
// terabytes of address space for its shadow memory, so there the limit
// cannot be set.
TEST(PicquadProcess, APictureTooLargeForMemoryEndsTheSameOnAPipe) {
#ifdef SUITE_SANITIZE
    GTEST_SKIP() << "an address-space limit leaves no room for AddressSanitizer";
#endif
    constexpr int kAddressSpaceKilobytes = 16 * 1024;
    BmpFile huge;
    huge.width = 4096;
    huge.height = 4096;
    huge.pixels = std::string(4096 * 4096, '\x01');
    const std::string whole = huge.bytes();
    for (Input input : {Input::file, Input::pipe}) {
        SCOPED_TRACE(input == Input::pipe ? "on a pipe" : "by name");
        const Outcome refused =
            run_picquad_process(whole, "out.gfx", input, kAddressSpaceKilobytes);
        EXPECT_EQ(refused.exit_code, 1);
        EXPECT_EQ(refused.output, "File in.bmp is too large.\n\n");
        EXPECT_FALSE(refused.gfx_exists);

        const Outcome cut = run_picquad_process(whole.substr(0, whole.size() - 1), "out.gfx", input,
                                                kAddressSpaceKilobytes);
        EXPECT_EQ(cut.exit_code, 100);
        EXPECT_TRUE(is_failure_line(cut.output, 100)) << cut.output;
        EXPECT_EQ(cut.gfx, gfx_file(4096, 4096, ""));
    }
}

TEST(PicquadProcess, AbsurdSizesInAShortFileTakeNoMemory) {
    // 65535 x 65535 pixels declared, a few bytes given.
    BmpFile huge = example_bmp();
    huge.width = 65535;
    huge.height = -65535;
    Outcome outcome = run_picquad_process(huge.bytes());
    EXPECT_EQ(outcome.exit_code, 100);
    // The declared sizes pass the header check and reach the GFX header; the missing pixels are
    // noticed only afterwards.
    EXPECT_EQ(outcome.gfx, gfx_file(65535, 65535, ""));
}

TEST(PicquadProcess, FullDiskEndsWithError101) {
    // This device can be opened, but writing to it fails as on a full disk, so the error comes
    // from the write and not from creating the file.
    Outcome outcome = run_picquad_process(example_bmp().bytes(), "/dev/full");
    EXPECT_EQ(outcome.exit_code, 101);
    EXPECT_TRUE(is_failure_line(outcome.output, 101)) << outcome.output;
}

}  // namespace
}  // namespace picture::test
