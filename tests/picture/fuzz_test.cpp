// Mutated and truncated BMP files, from a fixed seed: the header decoder and
// the reduction keep their promises in-process, and the real executable (run
// under the sanitizers in the sanitizer build) ends every run cleanly with a
// file that matches what it said.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bmp_fixture.h"
#include "bmp_header.h"
#include "bytes.h"
#include "gfx.h"
#include "process.h"
#include "reduction.h"
#include "temp_dir.h"

namespace picture::test {
namespace {

using namespace formats;

using suite::test::file_exists;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

// Values that sit on the edges of the fields they are written into.
constexpr std::uint32_t kEdgeValues[] = {
    0,   1,    3,     4,     8,     12,         40,         124,        255,        256,
    257, 1078, 64000, 65535, 65536, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFF0004};
constexpr std::size_t kFieldOffsets[] = {2, 10, 14, 18, 20, 22, 24, 26, 28, 29, 30, 34, 46, 50};

std::vector<std::string> base_files() {
    BmpFile small;
    small.colours = {{1, {2, 0, 0}}, {2, {0, 0, 100}}, {4, {0, 160, 0}}};
    small.pixels = std::string("\x07\x07\x02\x09\x02\x01\x04\x07", 8);

    BmpFile odd;
    odd.width = 6;
    odd.height = -3;
    odd.info_header_size = 124;
    odd.colour_count = odd.table_entries = 5;
    odd.gap = 3;
    odd.colours = {{1, {200, 100, 0}}, {3, {0, 255, 255}}};
    for (int i = 0; i < 24; ++i) {
        odd.pixels.push_back(static_cast<char>(i * 7 % 11));
    }

    BmpFile large;
    large.width = 300;
    large.height = 250;
    for (int k = 0; k < 256; ++k) {
        large.colours[k] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(255 - k),
                            static_cast<std::uint8_t>(k * 3)};
    }
    for (int i = 0; i < 300 * 250; ++i) {
        large.pixels.push_back(static_cast<char>((i / 300 + i % 300) / 7));
    }
    return {small.bytes(), odd.bytes(), large.bytes()};
}

std::string mutate(std::string bytes, std::mt19937& random) {
    auto pick = [&random](std::size_t n) {
        return static_cast<std::size_t>(
            std::uniform_int_distribution<std::size_t>(0, n - 1)(random));
    };
    const int mutations = 1 + static_cast<int>(pick(4));
    for (int m = 0; m < mutations; ++m) {
        switch (pick(4)) {
            case 0: {  // a header field set to an edge value
                std::size_t offset = kFieldOffsets[pick(std::size(kFieldOffsets))];
                std::uint32_t value = kEdgeValues[pick(std::size(kEdgeValues))];
                for (std::size_t i = 0; i < 4 && offset + i < bytes.size(); ++i) {
                    bytes[offset + i] = static_cast<char>(value >> (8 * i));
                }
                break;
            }
            case 1:  // a random byte anywhere, most often in the headers
                if (!bytes.empty()) {
                    std::size_t at = pick(2) == 0 ? pick(std::min<std::size_t>(bytes.size(), 54))
                                                  : pick(bytes.size());
                    bytes[at] = static_cast<char>(pick(256));
                }
                break;
            case 2:  // cut short
                bytes.resize(pick(bytes.size() + 1));
                break;
            default:  // junk behind the end
                bytes.append(pick(64), static_cast<char>(pick(256)));
                break;
        }
    }
    return bytes;
}

TEST(Fuzz, HeaderDecoderAndReductionKeepTheirPromises) {
    std::mt19937 random(20240607);
    const std::string base = base_files()[0];
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = mutate(base, random);
        bytes.resize(std::max<std::size_t>(bytes.size(), kBmpHeaderSize), '\0');
        BmpLayout layout{};
        const auto* header = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (decode_bmp_header(header, layout) == BmpVerdict::ok) {
            ASSERT_EQ(header[kBitsPerPixelField], 8);
            ASSERT_GE(layout.info_header_size, kSmallestInfoHeader);
            ASSERT_GE(layout.colour_entries, 1u);
            ASSERT_LE(layout.colour_entries, kPaletteEntries);
            ASSERT_GE(layout.pixel_offset, colour_table_end(layout));
            ASSERT_GE(bmp_end_of_picture(layout), colour_table_end(layout));
            ASSERT_LE(bmp_row_stride(layout) - layout.width, 3u);
        }

        // A random palette and random counts: every index maps to a chosen
        // colour it is nearest to, and a chosen index to its own value.
        Palette palette;
        for (auto& byte : palette.bytes) {
            byte = static_cast<std::uint8_t>(random());
        }
        UsageCount usage;
        for (int used = static_cast<int>(random() % 12); used > 0; --used) {
            usage.of_index[random() % kPaletteEntries] =
                random() % 5 == 0 ? random() : random() % 4;
        }
        const ChosenColours chosen = choose_colours(rank_indices(usage), palette);
        const ColourMap map = reduce_to_four_colours(palette, usage);
        for (int index = 0; index < kPaletteEntries; ++index) {
            const int value = map.value[index];
            ASSERT_LT(value, 4);
            bool is_chosen = false;
            for (int j = 0; j < 4; ++j) {
                is_chosen |= chosen.index[j] == index;
            }
            if (is_chosen) {
                ASSERT_EQ(chosen.index[value], index);
                continue;
            }
            const std::int64_t own = packed_colour(palette, static_cast<std::uint8_t>(index));
            for (int j = 0; j < 4; ++j) {
                ASSERT_LE(std::llabs(chosen.packed[value] - own),
                          std::llabs(chosen.packed[j] - own));
            }
        }
    }
}

class ProgramFuzz : public testing::TestWithParam<int> {};

TEST_P(ProgramFuzz, EveryRunEndsCleanly) {
    std::mt19937 random(7919u * static_cast<unsigned>(GetParam()) + 1);
    const std::vector<std::string> bases = base_files();
    for (int round = 0; round < 40; ++round) {
        const std::string bmp = mutate(bases[random() % bases.size()], random);
        TempDir dir;
        write_file(dir / "in.bmp", bmp);
        const auto result = run_process(program_path("picquad"), {"in.bmp", "out.gfx"}, dir.path());
        const bool exists = file_exists(dir / "out.gfx");
        const std::string gfx = exists ? read_file(dir / "out.gfx") : "";
        SCOPED_TRACE("shard " + std::to_string(GetParam()) + " round " + std::to_string(round) +
                     ": " + result.output);

        if (result.exit_code == 100) {
            ASSERT_EQ(result.output.rfind("Runtime error 100 at ", 0), 0u);
            ASSERT_TRUE(exists);
            ASSERT_TRUE(gfx.empty() || gfx.size() == kGfxHeaderSize);
            continue;
        }
        if (result.output == "OK!\n\n") {
            ASSERT_EQ(result.exit_code, 0);
            ASSERT_GE(gfx.size(), kGfxHeaderSize);
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(gfx.data());
            const std::uint16_t width = suite::read_le16(bytes, 4);
            const std::uint16_t height = suite::read_le16(bytes, 6);
            ASSERT_EQ(gfx.size(), kGfxHeaderSize + std::size_t{gfx_row_size(width)} * height);
        } else {
            ASSERT_EQ(result.exit_code, 1);
            ASSERT_EQ(result.output.rfind("File in.bmp ", 0), 0u);
            ASSERT_FALSE(exists);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, ProgramFuzz, testing::Range(0, 8));

}  // namespace
}  // namespace picture::test
