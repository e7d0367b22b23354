// The previews as whole processes, on what the suite's converters make:
// picquad's pictures shown as the ATARI shows them, and sndpack's and
// sndnybl's files played back as the ATARI plays them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "atari_colours.h"
#include "bmp_fixture.h"
#include "failure_line.h"
#include "noise.h"
#include "preview_fixture.h"
#include "process.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace preview::test {
namespace {

using picture::test::gfx_value;
using picture::test::patterned_bmp;
using picture::test::picquad_gfx;
using suite::test::file_exists;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

// What `program` makes of `input`; the run must succeed.
std::string converted(const char* program, const std::string& input) {
    TempDir dir;
    write_file(dir / "in", input);
    auto result = run_process(program_path(program), {"in", "out"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << program << ": " << result.output;
    EXPECT_TRUE(file_exists(dir / "out")) << program << ": " << result.output;
    return file_exists(dir / "out") ? read_file(dir / "out") : "";
}

TEST(Gfx2bmp, ShowsPicquadsPicturesAsTheAtariDoes) {
    struct Size {
        int width, height;
    } sizes[] = {
        {4, 1}, {1, 1}, {5, 3}, {6, 5}, {7, 2}, {160, 192}, {163, 5}, {320, 200}, {2049, 3}, {0, 9},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        const std::string gfx = picquad_gfx(patterned_bmp(size.width, size.height));
        const BmpPicture bmp = decode_preview_bmp(converted("gfx2bmp", gfx));
        ASSERT_EQ(bmp.width, 2 * size.width);
        ASSERT_EQ(bmp.height, size.height);
        ASSERT_EQ(bmp.colours,
                  std::vector<Rgb>(formats::kAtariColours,
                                   formats::kAtariColours + formats::kAtariColourCount));
        int wrong = 0;
        for (int y = 0; y < bmp.height; ++y) {
            for (int x = 0; x < bmp.width; ++x) {
                const int value = gfx_value(gfx, x / 2, y);
                const std::uint8_t shown = static_cast<std::uint8_t>(gfx[8 + value]) & 0xFE;
                if (bmp.index_at(x, y) != shown && ++wrong <= 3) {
                    ADD_FAILURE() << "(" << x << ", " << y << ") is " << int{bmp.index_at(x, y)}
                                  << ", not " << int{shown};
                }
            }
        }
    }
}

// The levels the ATARI plays for a recording's data bytes: both converters
// keep each byte's top four bits and pair a last lone byte with 0; in SMP a
// pair whose two samples are 0 becomes the byte 1, so it plays 0 and 1.
std::string expected_levels(const std::string& data, bool smp) {
    std::string levels;
    for (std::size_t i = 0; i < data.size(); i += 2) {
        const int first = static_cast<std::uint8_t>(data[i]) >> 4;
        const int second = i + 1 < data.size() ? static_cast<std::uint8_t>(data[i + 1]) >> 4 : 0;
        const bool zero_pair = smp && first == 0 && second == 0;
        levels += static_cast<char>(17 * first);
        levels += static_cast<char>(17 * (zero_pair ? 1 : second));
    }
    return levels;
}

TEST(SampleRoundTrip, BackGivesTheTopNibbleTimes17OfEverySampleInOrder) {
    struct Case {
        const char* what;
        std::int32_t rate;
        std::int32_t data_size;  // as the WAV's header says
        std::string data;        // every byte behind the header
    } cases[] = {
        {"pairs that pack to 0, an odd count", 8000, 9,
         std::string("\x12\x34\x05\x0F\x80\x80\x00\x00\x9A", 9)},
        {"a lone last byte below 16", 11025, 3, std::string("\xF0\x0F\x0C", 3)},
        {"a LIST chunk behind the data, a data size that says otherwise", 22050, 100000,
         std::string("\x80\x80", 2) + "LIST" + std::string("\x04\0\0\0", 4) + "abcd"},
        {"many blocks of noise", 44100, 300001, suite::test::noise(300001)},
        {"no data", 16000, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string wav = sound::test::wav_file(1, c.rate, c.data_size, c.data);
        // The rate byte keeps the rate in steps of 124, modulo 256 steps.
        const std::uint32_t rate = static_cast<std::uint32_t>(c.rate / 124 % 256 * 124);
        for (const auto& [packer, preview, smp] :
             {std::tuple{"sndpack", "smp2wav", true}, std::tuple{"sndnybl", "dig2wav", false}}) {
            SCOPED_TRACE(preview);
            const WavRecording back =
                decode_preview_wav(converted(preview, converted(packer, wav)));
            EXPECT_EQ(back.rate, rate);
            EXPECT_EQ(back.levels, expected_levels(c.data, smp));
        }
    }
}

// Files the converters never write, as the ATARI's player reads them.
TEST(SampleRoundTrip, SmpPlaysUpToItsEndByteAndDigEveryByteWhateverTheLengthWord) {
    const std::string smp_header = "DIG" + std::string(13, 'n') + std::string("\x05\x00\x40", 3);
    const std::string dig_header = "DIG" + std::string(16, 'n') + std::string("\x01\x00\x40", 3);
    struct Case {
        const char* what;
        const char* program;
        std::string file;
        std::string levels;
    } cases[] = {
        {"bytes behind the end byte", "smp2wav", smp_header + std::string("\x12\x00\x34", 3),
         "\x11\x22"},
        {"no end byte", "smp2wav", smp_header + "\x12\x34", "\x11\x22\x33\x44"},
        {"the end byte alone", "smp2wav", smp_header + std::string(1, '\0'), ""},
        {"zeros, more bytes than the length word says", "dig2wav",
         dig_header + std::string("\x00\x12\x00", 3), std::string("\x00\x00\x22\x11\x00\x00", 6)},
        {"no sample bytes", "dig2wav", dig_header, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WavRecording back = decode_preview_wav(converted(c.program, c.file));
        EXPECT_EQ(back.rate, 64u * 124);
        EXPECT_EQ(back.levels, c.levels);
    }
}

TEST(Previews, AFullDiskEndsWithTheWriteFailure) {
    TempDir dir;
    write_file(dir / "in.gfx", picquad_gfx(patterned_bmp(160, 192)));
    write_file(dir / "in.dig", "DIG" + std::string(16, '\0') + std::string("\x01\x00\x40", 3) +
                                   std::string(9000, '\x12'));
    for (const auto& [program, input] : {std::pair{"gfx2bmp", "in.gfx"}, {"dig2wav", "in.dig"}}) {
        auto result = run_process(program_path(program), {input, "/dev/full"}, dir.path());
        EXPECT_EQ(result.exit_code, 101) << program;
        EXPECT_TRUE(suite::test::is_failure_line(result.output, 101, 0x0004))
            << program << ": " << result.output;
    }
}

// The previews write beside an older file of the output's name and put the
// new one in its place only when whole: a sample file too large by its size
// is refused before anything is written (a sparse file of 2 GB here, read in
// no time), and a write that fails leaves the older file and no other.
TEST(Previews, AnOlderFileOutlivesEveryRefusalAndFailure) {
    TempDir dir;
    write_file(dir / "big.dig", "DIG" + std::string(16, '\0') + std::string("\x01\x00\x40", 3));
    ASSERT_EQ(::truncate((dir / "big.dig").c_str(), 2'147'483'652), 0);
    write_file(dir / "in.gfx", picquad_gfx(patterned_bmp(160, 192)));
    write_file(dir / "in.dig", "DIG" + std::string(16, '\0') + std::string("\x01\x00\x40", 3) +
                                   std::string(90'000, '\x12'));
    write_file(dir / "keep", "an older file");
    const std::vector<std::string> names = suite::test::names_in(dir.path());

    auto refused = run_process(program_path("dig2wav"), {"big.dig", "keep"}, dir.path());
    EXPECT_EQ(refused.exit_code, 1);
    EXPECT_EQ(refused.output, "File big.dig is too large.\n\n");

    // Files may grow to 20,000 bytes: every write beyond falls short.
    for (const char* program : {"gfx2bmp", "dig2wav"}) {
        SCOPED_TRACE(program);
        const std::string input = std::string(program) == "gfx2bmp" ? "in.gfx" : "in.dig";
        auto failed =
            run_process("/usr/bin/prlimit", {"--fsize=20000", program_path(program), input, "keep"},
                        dir.path());
        EXPECT_EQ(failed.exit_code, 101) << failed.output;
    }
    EXPECT_EQ(read_file(dir / "keep"), "an older file");
    EXPECT_EQ(suite::test::names_in(dir.path()), names);
}

}  // namespace
}  // namespace preview::test
