// The previews against atari800: the preview's colour table is the
// emulator's palette; GFX2BMP's preview of every picture of the GFXSHOW tests
// has, pixel for pixel, the colours of the emulator's screenshot of GFXSHOW
// showing it; and the samples of SMP2WAV's and DIG2WAV's previews are those
// SMPPLAY writes to POKEY for the same file, in the same order, at the rate
// of the preview.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "atari_colours.h"
#include "atari_machine.h"
#include "gfxshow_pictures.h"
#include "noise.h"
#include "preview_fixture.h"
#include "process.h"
#include "smpplay_playback.h"
#include "temp_dir.h"

namespace suite::test {
namespace {

using formats::kAtariColourCount;
using formats::kAtariColours;
using preview::test::BmpPicture;
using preview::test::decode_preview_bmp;

bool same(const formats::Rgb& stored, const PngColour& measured) {
    return stored.red == measured.red && stored.green == measured.green &&
           stored.blue == measured.blue;
}

// The measured palette in the form of src/formats/atari_colours.cpp.
std::string as_table(const std::vector<PngColour>& palette) {
    std::string table;
    char entry[32];
    for (int value = 0; value < kAtariColourCount; ++value) {
        if (value % 16 == 0) {
            std::snprintf(entry, sizeof entry, "    // $%X0 to $%XF\n", value / 16, value / 16);
            table += entry;
        }
        const PngColour& colour = palette.at(static_cast<std::size_t>(value));
        std::snprintf(entry, sizeof entry, "%s{0x%02X, 0x%02X, 0x%02X},%s",
                      value % 4 == 0 ? "    " : " ", colour.red, colour.green, colour.blue,
                      value % 4 == 3 ? "\n" : "");
        table += entry;
    }
    return table;
}

// Measures the emulator's PAL and NTSC palettes anew: one screenshot's
// colour map on each machine.
TEST(AtariColours, AreTheEmulatorsOwn) {
    struct Palette {
        const char* name;
        AtariMachine::TvSystem tv;
        const formats::Rgb* table;
    };
    for (const Palette& palette :
         {Palette{"PAL", AtariMachine::TvSystem::pal, kAtariColours},
          Palette{"NTSC", AtariMachine::TvSystem::ntsc, formats::kAtariNtscColours}}) {
        SCOPED_TRACE(palette.name);
        AtariMachine::Options options;
        options.tv = palette.tv;
        AtariMachine atari(options);
        // Whatever the screen shows, its colour map is the whole palette.
        atari.start("PROBE.XEX");
        const AtariScreen screen = atari.screenshot();
        ASSERT_EQ(screen.palette().size(), static_cast<std::size_t>(kAtariColourCount));
        int differing = 0;
        for (int value = 0; value < kAtariColourCount; ++value) {
            differing +=
                !same(palette.table[value], screen.palette()[static_cast<std::size_t>(value)]);
        }
        EXPECT_EQ(differing, 0) << "the emulator's palette, measured now:\n"
                                << as_table(screen.palette());
    }
}

// What `program` makes of `input`; the run must succeed.
std::string made_by(const char* program, const std::string& input) {
    TempDir dir;
    write_file(dir / "in", input);
    ProcessResult result = run_process(program_path(program), {"in", "out"}, dir.path());
    EXPECT_EQ(result.exit_code, 0) << program << ": " << result.output;
    return read_file(dir / "out");
}

TEST(Gfx2bmp, EveryPreviewHasTheColoursGfxshowShowsPixelForPixel) {
    const std::vector<PictureCase> pictures = gfxshow_pictures();
    std::map<std::string, BmpPicture> previews;
    for (const PictureCase& picture : pictures) {
        previews[picture.name] = decode_preview_bmp(made_by("gfx2bmp", picture.gfx));
    }
    // The screen's pixels inside the picture, two a GFX pixel as in the
    // preview: pixel x of the playfield is preview pixel x less twice the
    // picture's left colour clock.
    show_pictures(pictures, [&](const PictureCase& picture, const AtariScreen& screen,
                                Placement place) {
        const BmpPicture& preview = previews.at(picture.name);
        int compared = 0;
        int differing = 0;
        for (int line = 0; line < kScreenLines; ++line) {
            for (int x = 0; x < 2 * kScreenColumns; ++x) {
                const int column = x - 2 * place.left;
                const int row = line - place.top;
                if (column < 0 || column >= preview.width || row < 0 || row >= preview.height) {
                    continue;
                }
                ++compared;
                const PngColour shown = screen.rgb(screen.colour(
                    AtariScreen::kPlayfieldLeft + x, AtariScreen::kPlayfieldTop + line));
                const formats::Rgb previewed = preview.rgb_at(column, row);
                if (!same(previewed, shown) && ++differing <= 3) {
                    ADD_FAILURE() << "preview pixel (" << column << ", " << row << ") is "
                                  << preview::test::describe(previewed) << ", the screen shows "
                                  << preview::test::describe({shown.red, shown.green, shown.blue});
                }
            }
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(compared, 0);
    });
}

// The samples and the rate of the preview of a sample file, as SMPPLAY
// should play them: each level is 17 x a sample, the rate 124 x the rate byte.
SampleCase as_previewed(const char* name, const char* preview, const std::string& file) {
    const preview::test::WavRecording recording =
        preview::test::decode_preview_wav(made_by(preview, file));
    Samples samples;
    for (char level : recording.levels) {
        const auto value = static_cast<std::uint8_t>(level);
        EXPECT_EQ(value % 17, 0) << name;
        samples.push_back(static_cast<std::uint8_t>(value / 17));
    }
    EXPECT_EQ(recording.rate % kRateUnit, 0u) << name;
    const int rate_byte = static_cast<int>(recording.rate / kRateUnit);
    return SampleCase{name, file, samples, rate_byte, playing(samples, rate_byte)};
}

TEST(SampleRoundTrip, ThePreviewHasTheSamplesSmpplayPlaysInOrderAtItsRate) {
    const std::string chirp = read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav");
    // Every byte value: pairs below 16 pack to 1 in SMP and to 0 in DIG.
    const std::string every_value =
        wav_of(2480, noise(300) + std::string("\x05\x0F\x00\x00\x0C", 5));
    const std::string smp_header = "DIG" + std::string(13, 'n') + std::string("\x06\x00\x14", 3);
    const std::vector<SampleCase> cases = {
        as_previewed("CHIRP.SMP", "smp2wav", converted("sndpack", chirp)),
        as_previewed("CHIRP.DIG", "dig2wav", converted("sndnybl", chirp)),
        as_previewed("VALUES.SMP", "smp2wav", converted("sndpack", every_value)),
        as_previewed("VALUES.DIG", "dig2wav", converted("sndnybl", every_value)),
        // Files the converters do not write: an SMP without its end byte
        // plays every byte, one with bytes after it stops there.
        as_previewed("OPEN.SMP", "smp2wav", smp_header + "\x12\x34\x56"),
        as_previewed("AFTER.SMP", "smp2wav", smp_header + std::string("\x12\x34\x00\x56", 4)),
        as_previewed("FAST.DIG", "dig2wav", converted("sndnybl", wav_of(22050, noise(3000)))),
    };
    play_all(AtariMachine::TvSystem::pal, kPalLines, cases);
}

}  // namespace
}  // namespace suite::test
