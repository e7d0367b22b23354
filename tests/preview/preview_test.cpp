// The previews in process: the widening of GFX pixels and the unpacking of
// samples, by tables of bytes; the screens, colours and files of all three
// programs, refusals included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attributes.h"
#include "gfx_preview.h"
#include "preview_fixture.h"
#include "process.h"
#include "programs.h"
#include "recording_console.h"
#include "sample_preview.h"
#include "temp_dir.h"

namespace preview {
namespace {

using namespace suite::test::attributes;
using formats::SampleVerdict;
using suite::test::file_exists;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::TextRun;
using suite::test::write_file;
using test::gfx_with;
using Runs = std::vector<TextRun>;

// Light grey on blue, so that every colour change shows.
constexpr std::uint8_t kStart = kGreyOnBlue;

std::string bytes_of(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

const std::uint8_t* data_of(const std::string& bytes) {
    return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

// The screen of a run that ends with `exit_code`.
Runs run_with(suite::Program run, const std::vector<std::string>& arguments, int exit_code = 0) {
    const suite::test::ShownRun shown = suite::test::run_recorded(run, arguments, kStart);
    EXPECT_EQ(shown.exit_code, exit_code);
    EXPECT_EQ(shown.final_attribute, kStart);
    return shown.runs;
}

Runs in_light_red(const std::string& line) {
    return {{kLightRedOnBlue, line + "\n"}, {kStart, "\n"}};
}

TEST(GfxPreview, EachPixelIsTwoPixelsOfTheColourItsRegisterShows) {
    formats::GfxHeader gfx{3, 2, {0x00, 0x27, 0x44, 0x8B}};
    const ShownColours shown = shown_colours(gfx);
    // Bit 0 of a register does not show.
    EXPECT_EQ(bytes_of(shown.value, 4), std::string("\x00\x26\x44\x8A", 4));
    struct Case {
        std::string packed;
        std::string wide;
    } cases[] = {
        {"\x1B", std::string("\x00\x00\x26\x26\x44\x44\x8A\x8A", 8)},  // 0 1 2 3
        {"\xE4\x55", std::string("\x8A\x8A\x44\x44\x26\x26\x00\x00", 8) +
                         std::string(8, '\x26')},  // 3 2 1 0, then 1 1 1 1
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out(c.wide.size() + 1, '\x5A');
        widen_pixels(shown, data_of(c.packed), c.packed.size(),
                     reinterpret_cast<std::uint8_t*>(out.data()));
        EXPECT_EQ(out, c.wide + "\x5A") << "nothing written past the pixels";
    }
}

TEST(GfxPreview, FitsWhileTheBmpSizeFitsItsField) {
    // 1078 bytes of headers and colours, then rows of 2 x width padded to 4.
    struct Case {
        std::uint16_t width, height;
        bool fits;
    } cases[] = {
        {65535, 32767, true},   // 1078 + 131072 x 32767 = 4294837302
        {65535, 32768, false},  // rows of 131070 bytes padded to 131072: 4294968374
        {65534, 32768, true},   // 1078 + 131068 x 32768 = 4294837302
        {32768, 65535, true},   // 1078 + 65536 x 65535 = 4294902838
        {32769, 65535, false}, {0, 65535, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(preview_fits(formats::GfxHeader{c.width, c.height, {}}), c.fits)
            << c.width << " x " << c.height;
    }
}

TEST(SamplePreview, TheHeaderSaysWhetherAnythingPlays) {
    const std::string smp_header = "DIG" + std::string(13, 'n') + "\x10\x27\x40";
    const std::string dig_header = "DIG" + std::string(16, 'n') + "\x10\x27\x40";
    struct Case {
        const formats::SampleFile& format;
        std::string bytes;
        SampleVerdict verdict;
    } cases[] = {
        {formats::kSmp, smp_header, SampleVerdict::ok},
        {formats::kDig, dig_header, SampleVerdict::ok},
        {formats::kSmp, "", SampleVerdict::not_sample_file},
        {formats::kSmp, "DI", SampleVerdict::not_sample_file},
        {formats::kDig, "SMP" + dig_header.substr(3), SampleVerdict::not_sample_file},
        {formats::kSmp, "DIG", SampleVerdict::too_short},
        {formats::kSmp, smp_header.substr(0, 18), SampleVerdict::too_short},
        // An SMP header is three bytes short of a DIG one.
        {formats::kDig, smp_header, SampleVerdict::too_short},
        {formats::kSmp, smp_header.substr(0, 18) + '\0', SampleVerdict::rate_zero},
        {formats::kDig, dig_header.substr(0, 21) + '\0', SampleVerdict::rate_zero},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_sample_header(c.format, data_of(c.bytes), c.bytes.size()), c.verdict)
            << (c.format.end_byte ? "SMP" : "DIG") << ", " << c.bytes.size() << " bytes";
    }
    EXPECT_EQ(playing_rate(64), 7936u);
    EXPECT_EQ(playing_rate(255), 31620u);
}

// Both formats begin with "DIG": the layout tells one from the other where
// only one reading of the header holds, else the name's extension.
TEST(SamplePreview, AFileOfTheOtherFormatIsToldByItsLayoutOrElseItsName) {
    // A name shorter than its field, and one that fills both fields.
    const std::string smp_short =
        "DIG" + std::string("voice") + std::string(8, '\0') + "\x10\x27\x40";
    const std::string smp_full = "DIG" + std::string(13, 'n') + "\x10\x27\x40";
    const std::string dig_short =
        "DIG" + std::string("voice") + std::string(11, '\0') + "\x10\x27\x40";
    const std::string dig_full = "DIG" + std::string(16, 'n') + "\x10\x27\x40";
    const std::string samples = "\x12\x34\x56";
    struct Case {
        const formats::SampleFile& reader;
        std::string start;  // as much as the reader reads
        const char* name;
        std::size_t wanted;  // what bytes_to_judge() asks for
        SampleVerdict verdict;
    } cases[] = {
        {formats::kDig, smp_short + samples, "x", 22, SampleVerdict::other_format},
        {formats::kDig, smp_short + std::string(1, '\0'), "x", 22, SampleVerdict::other_format},
        {formats::kDig, smp_full + samples, "x.SMP", 22, SampleVerdict::other_format},
        {formats::kDig, smp_full + samples, "x", 22, SampleVerdict::ok},
        {formats::kDig, dig_short, "x.smp", 22, SampleVerdict::ok},
        {formats::kDig, dig_full, "smp", 22, SampleVerdict::ok},
        // The SMP reader reads its own header, and three bytes more only
        // for a rate byte of 0, which it refuses either way.
        {formats::kSmp, dig_short, "x", 22, SampleVerdict::other_format},
        {formats::kSmp, dig_short.substr(0, 21), "x", 22, SampleVerdict::rate_zero},
        {formats::kSmp, dig_full.substr(0, 19), "x.dig", 19, SampleVerdict::other_format},
        {formats::kSmp, dig_full.substr(0, 19), "x", 19, SampleVerdict::ok},
        {formats::kSmp, smp_short, "x.dig", 19, SampleVerdict::ok},
        {formats::kSmp, "DIG" + std::string(13, 'n') + "\x10\x27", "x", 19,
         SampleVerdict::too_short},
        {formats::kSmp, "SMP" + smp_short.substr(3), "x.smp", 19, SampleVerdict::not_sample_file},
    };
    for (const Case& c : cases) {
        const char* reader = c.reader.end_byte ? "SMP" : "DIG";
        const std::size_t own = formats::file_header_size(c.reader);
        const std::size_t got = c.start.size();
        EXPECT_EQ(bytes_to_judge(c.reader, data_of(c.start), std::min(got, own)), c.wanted)
            << reader << ", " << c.name << ", " << got << " bytes";
        EXPECT_EQ(check_sample_file(c.reader, data_of(c.start), got, c.name), c.verdict)
            << reader << ", " << c.name << ", " << got << " bytes";
    }
}

std::string repeated(const std::string& bytes, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += bytes;
    }
    return all;
}

TEST(SamplePreview, SamplesComeOutInPlayingOrderAsLevelsOf17Steps) {
    struct Case {
        const formats::SampleFile& format;
        std::vector<std::string> blocks;  // handed over one after the other
        std::string levels;
        bool ended;
    } cases[] = {
        // The first sample in the high nibble in SMP, in the low one in DIG.
        {formats::kSmp, {"\x13\xF0"}, std::string("\x11\x33\xFF\x00", 4), false},
        {formats::kDig, {"\x13\xF0"}, std::string("\x33\x11\x00\xFF", 4), false},
        // SMP ends at its end byte, in whichever block it comes; nothing
        // after it plays. DIG plays its zeros.
        {formats::kSmp,
         {"\x01", std::string("\x88\x00\x77", 3), "\x66"},
         std::string("\x00\x11\x88\x88", 4),
         true},
        {formats::kSmp, {std::string("\x00\x12", 2)}, "", true},
        // Past the steps of several bytes that look for the end byte.
        {formats::kSmp,
         {std::string(17, '\x21') + std::string("\x00\x12", 2)},
         repeated("\x22\x11", 17),
         true},
        {formats::kDig, {std::string(33, '\x21')}, repeated("\x11\x22", 33), false},
    };
    for (const Case& c : cases) {
        SampleUnpacker unpacker(c.format);
        std::string levels;
        for (const std::string& block : c.blocks) {
            std::string out(2 * block.size(), '\x5A');
            const std::size_t count = unpacker.unpack(data_of(block), block.size(),
                                                      reinterpret_cast<std::uint8_t*>(out.data()));
            levels += out.substr(0, count);
        }
        EXPECT_EQ(levels, c.levels)
            << (c.format.end_byte ? "SMP" : "DIG") << ", " << c.blocks.size() << " blocks";
        EXPECT_EQ(unpacker.ended(), c.ended) << (c.format.end_byte ? "SMP" : "DIG");
    }
}

struct Program {
    const char* name;
    suite::Program run;
    const char* banner;
    const char* description;
    const char* usage;
};

const Program kPrograms[] = {
    {"gfx2bmp", gfx2bmp::run, "GFX2BMP v1.0", "Convert *.GFX file into *.BMP file",
     "Use:  GFX2BMP  [--palette=pal|ntsc|FILE] file.gfx file.bmp"},
    {"smp2wav", smp2wav::run, "SMP2WAV v1.0", "Convert *.SMP file into *.WAV file",
     "Use:  SMP2WAV  file.smp file.wav"},
    {"dig2wav", dig2wav::run, "DIG2WAV v1.0", "Convert *.DIG file into *.WAV file",
     "Use:  DIG2WAV  file.dig file.wav"},
};

TEST(Previews, UsageForAnyOtherNumberOfWords) {
    TempDir dir;
    write_file(dir / "in", gfx_with(4, 1, {0, 2, 4, 6}, "\x1B"));
    for (const Program& program : kPrograms) {
        const Runs usage = {
            {kLightRedOnBlue, std::string(program.banner) + "\n" + program.description + "\n\n"},
            {kYellowOnBlue, std::string(program.usage) + "\n\n"},
            {kStart, "\n"},
        };
        for (const auto& words : std::vector<std::vector<std::string>>{
                 {}, {dir / "in"}, {dir / "in", dir / "out", dir / "more"}}) {
            EXPECT_EQ(run_with(program.run, words, 2), usage)
                << program.name << ", " << words.size();
        }
        EXPECT_FALSE(file_exists(dir / "out"));
    }
    // A palette word that names nothing, or one given twice, has its line
    // before gfx2bmp's usage screen.
    const Program& gfx2bmp = kPrograms[0];
    for (const auto& [words, line] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--palette=", dir / "in", dir / "out"},
              "--palette=: the colour table is pal, ntsc or a palette file's name\n"},
             {{"--palette=pal", "--palette=ntsc", dir / "in", dir / "out"},
              "--palette is given twice\n"}}) {
        EXPECT_EQ(
            run_with(gfx2bmp.run, words, 2),
            (Runs{{kLightRedOnBlue, line + gfx2bmp.banner + "\n" + gfx2bmp.description + "\n\n"},
                  {kYellowOnBlue, std::string(gfx2bmp.usage) + "\n\n"},
                  {kStart, "\n"}}));
    }
    EXPECT_FALSE(file_exists(dir / "out"));
}

TEST(Previews, SuccessShownWhenEveryByteIsStored) {
    TempDir dir;
    write_file(dir / "in.gfx", gfx_with(4, 1, {0, 2, 4, 6}, "\x1B"));
    write_file(dir / "in.smp",
               "DIG" + std::string(13, '\0') + std::string("\x02\x00\x40\x12\x00", 5));
    EXPECT_EQ(run_with(gfx2bmp::run, {dir / "in.gfx", dir / "out.bmp"}),
              (Runs{{kWhiteOnBlue, "OK!\n"}, {kStart, "\n"}}));
    EXPECT_EQ(run_with(smp2wav::run, {dir / "in.smp", dir / "out.wav"}),
              (Runs{{kGreenOnBlue, "Convert: O.K.\n"}, {kStart, "\n"}}));
    EXPECT_EQ(test::decode_preview_wav(read_file(dir / "out.wav")).levels, "\x11\x22");
}

// The worked example: 3 x 2 pixels, registers with bit 0 set among them.
TEST(Gfx2bmp, WorkedExampleByteForByte) {
    TempDir dir;
    write_file(dir / "in.gfx", gfx_with(3, 2, {0x00, 0x27, 0x44, 0x8B},
                                        std::string("\x1B\xE4", 2)));  // 0 1 2 (3), 3 2 1 (0)
    run_with(gfx2bmp::run, {dir / "in.gfx", dir / "out.bmp"});
    const std::string bmp = read_file(dir / "out.bmp");
    ASSERT_EQ(bmp.size(), 1078u + 2 * 8);
    EXPECT_EQ(bmp.substr(0, 54),
              std::string("BM\x46\x04\0\0"                     // 1094 bytes
                          "\0\0\0\0"                           // reserved
                          "\x36\x04\0\0"                       // pixels at 1078
                          "\x28\0\0\0"                         // info header of 40 bytes
                          "\x06\0\0\0\x02\0\0\0"               // 6 x 2, the bottom row first
                          "\x01\0\x08\0"                       // one plane, 8 bits
                          "\0\0\0\0\x10\0\0\0"                 // no compression, 16 bytes of pixels
                          "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0",  // resolution and colour counts
                          54));
    // Rows of 6 pixels padded to 8, the GFX's bottom row first; the group's
    // fill pixel is not shown.
    EXPECT_EQ(bmp.substr(1078), std::string("\x8A\x8A\x44\x44\x26\x26\0\0"
                                            "\x00\x00\x26\x26\x44\x44\0\0",
                                            16));
    // Entry k of the colour table is ATARI colour k, as blue, green, red, 0.
    for (int k = 0; k < kAtariColourCount; ++k) {
        const Rgb colour = kAtariColours[k];
        ASSERT_EQ(bmp.substr(54 + 4 * static_cast<std::size_t>(k), 4),
                  std::string({static_cast<char>(colour.blue), static_cast<char>(colour.green),
                               static_cast<char>(colour.red), '\0'}))
            << k;
    }
}

TEST(Previews, ARefusedInputLeavesNoOutputAndAnOlderOneAsItWas) {
    const std::string smp_header = "DIG" + std::string(13, '\0') + std::string("\x02\x00", 2);
    const std::string dig_header = "DIG" + std::string(16, '\0') + std::string("\x02\x00", 2);
    struct Case {
        const char* what;
        suite::Program run;
        std::string input;
        const char* ending;
    } cases[] = {
        {"an empty file", gfx2bmp::run, "", " is not a GFX file."},
        {"another magic", gfx2bmp::run, "GFY\x0F" + gfx_with(4, 1, {}, "\x1B").substr(4),
         " is not a GFX file."},
        {"another mode", gfx2bmp::run, "GFX\x08" + gfx_with(4, 1, {}, "\x1B").substr(4),
         " is not a GFX file."},
        {"a header cut short", gfx2bmp::run, gfx_with(4, 1, {}, "").substr(0, 16),
         " is too short."},
        {"rows cut short", gfx2bmp::run, gfx_with(8, 8, {}, std::string(15, '\x1B')),
         " is too short."},
        {"rows of a picture too large cut short", gfx2bmp::run, gfx_with(20000, 60000, {}, "\x1B"),
         " is too short."},
        {"a preview over 4 GB", gfx2bmp::run, gfx_with(65535, 65535, {}, "\x1B"), " is too large."},
        {"an empty file", smp2wav::run, "", " is not an SMP file."},
        {"a text", smp2wav::run, "Hello, world", " is not an SMP file."},
        {"a header cut short", smp2wav::run, smp_header, " is too short."},
        {"rate byte 0", smp2wav::run, smp_header + std::string("\0\x12\0", 3), " has rate byte 0."},
        {"a text", dig2wav::run, "DIGITAL", " is too short."},
        {"another magic", dig2wav::run, "GFX" + dig_header.substr(3) + "\x40\x12",
         " is not a DIG file."},
        {"rate byte 0", dig2wav::run, dig_header + std::string("\0\x12", 2), " has rate byte 0."},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir / "in", c.input);
        EXPECT_EQ(run_with(c.run, {dir / "in", dir / "new"}, 1),
                  in_light_red("File " + dir / "in" + c.ending));
        EXPECT_FALSE(file_exists(dir / "new"));
        write_file(dir / "old", "an older file");
        run_with(c.run, {dir / "in", dir / "old"}, 1);
        EXPECT_EQ(read_file(dir / "old"), "an older file");
    }
}

TEST(Previews, OpeningAndCreatingErrorsNameTheFileAsTyped) {
    TempDir dir;
    write_file(dir / "in.gfx", gfx_with(4, 1, {0, 2, 4, 6}, "\x1B"));
    write_file(dir / "in.dig", "DIG" + std::string(16, '\0') + std::string("\x02\x00\x40\x12", 4));
    for (const Program& program : kPrograms) {
        SCOPED_TRACE(program.name);
        EXPECT_EQ(run_with(program.run, {dir / "none", dir / "out"}, 1),
                  in_light_red("Error by opening file : " + dir / "none"));
        EXPECT_FALSE(file_exists(dir / "out"));
    }
    EXPECT_EQ(run_with(gfx2bmp::run, {dir / "in.gfx", dir / "no/out"}, 1),
              in_light_red("Error by creating file : " + dir / "no/out"));
    // The input is never emptied as its own output.
    EXPECT_EQ(run_with(dig2wav::run, {dir / "in.dig", dir / "./in.dig"}, 1),
              in_light_red("Error by creating file : " + dir / "./in.dig"));
    EXPECT_EQ(read_file(dir / "in.dig").size(), 23u);
}

// Samples that make more levels than a WAV file holds are refused, and an
// older file of the output's name stays as it was, whether the input's size
// tells it before anything is written or a pipe shows it on the way. SMP
// stops at its end byte, so a file large by its size may still fit.
TEST(Previews, SamplesBeyondWhatAWavFileHoldsLeaveTheOlderFileAsItWas) {
    constexpr std::uint32_t kLargest = 1000;  // levels, two a sample byte
    const suite::Program smp_up_to = [](const suite::Words& words, suite::Console& console) {
        return smp2wav::run_up_to(words, console, kLargest);
    };
    const suite::Program dig_up_to = [](const suite::Words& words, suite::Console& console) {
        return dig2wav::run_up_to(words, console, kLargest);
    };
    const std::string smp = "DIG" + std::string(13, '\0') + std::string("\x02\x00\x40", 3);
    const std::string dig = "DIG" + std::string(16, '\0') + std::string("\x02\x00\x40", 3);
    const struct Case {
        const char* what;
        suite::Program run;
        std::string input;
        bool on_a_pipe;
        std::size_t levels;  // 0: refused as too large
    } cases[] = {
        {"DIG that fills a WAV file", dig_up_to, dig + std::string(500, '\x12'), false, 1000},
        {"DIG one byte larger", dig_up_to, dig + std::string(501, '\x12'), false, 0},
        {"the same on a pipe", dig_up_to, dig + std::string(501, '\x12'), true, 0},
        {"SMP whose end byte comes late", smp_up_to,
         smp + std::string(501, '\x12') + std::string(1, '\0'), false, 0},
        {"SMP larger than its end byte", smp_up_to,
         smp + std::string(400, '\x12') + std::string(1, '\0') + std::string(600, '\x12'), false,
         800},
        {"SMP without an end byte on a pipe", smp_up_to, smp + std::string(600, '\x12'), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_file(dir / "old", "an older file");
        suite::test::ShownRun shown{};
        if (c.on_a_pipe) {
            suite::test::FifoInput fifo(dir / "in", c.input);
            shown = suite::test::run_recorded(c.run, {dir / "in", dir / "old"}, kStart);
        } else {
            write_file(dir / "in", c.input);
            shown = suite::test::run_recorded(c.run, {dir / "in", dir / "old"}, kStart);
        }
        EXPECT_EQ(suite::test::names_in(dir.path()), (std::vector<std::string>{"in", "old"}));
        if (c.levels == 0) {
            EXPECT_EQ(shown.exit_code, 1);
            EXPECT_EQ(shown.runs, in_light_red("File " + dir / "in" + " is too large."));
            EXPECT_EQ(read_file(dir / "old"), "an older file");
        } else {
            EXPECT_EQ(shown.exit_code, 0);
            EXPECT_EQ(read_file(dir / "old").size(), 44 + c.levels);
        }
    }
}

}  // namespace
}  // namespace preview
