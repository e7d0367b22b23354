// The four-colour reduction: usage count, ranking, packed colour numbers and
// the mapping with its tie rules.
#include "reduction.h"

#include <gtest/gtest.h>

#include <vector>

namespace picture {
namespace {

void set_entry(Palette& palette, int index, std::uint8_t blue, std::uint8_t green,
               std::uint8_t red) {
    palette.bytes[4 * index] = blue;
    palette.bytes[4 * index + 1] = green;
    palette.bytes[4 * index + 2] = red;
    // The fourth byte is never read.
    palette.bytes[4 * index + 3] = 0xEE;
}

// The palette of the 4 x 2 example picture; entries 20 to 23 hold the
// further colours of its mapping table.
Palette example_palette() {
    Palette palette;
    for (int k = 0; k < kPaletteEntries; ++k) {
        set_entry(palette, k, 0x33, 0x44, 0x55);
    }
    set_entry(palette, 1, 2, 0, 0);
    set_entry(palette, 2, 0, 0, 100);
    set_entry(palette, 4, 0, 160, 0);
    set_entry(palette, 7, 0, 0, 0);
    set_entry(palette, 9, 0, 0, 50);
    set_entry(palette, 20, 1, 0, 0);
    set_entry(palette, 21, 0, 120, 0);
    set_entry(palette, 22, 0, 200, 0);
    set_entry(palette, 23, 0, 0, 0);
    return palette;
}

UsageCount usage_of(const std::vector<std::uint8_t>& pixels) {
    UsageCount usage;
    count_usage(pixels.data(), pixels.size(), usage);
    return usage;
}

TEST(Reduction, WorkedExample) {
    const Palette palette = example_palette();
    // Bottom row then top row, as stored.
    const UsageCount usage = usage_of({7, 7, 2, 9, 2, 1, 4, 7});
    EXPECT_EQ(usage.of_index[7], 3u);
    EXPECT_EQ(usage.of_index[2], 2u);
    EXPECT_EQ(usage.of_index[1], 1u);
    EXPECT_EQ(usage.of_index[0], 0u);

    const Ranking ranking = rank_indices(usage);
    const std::vector<int> first{7, 2, 1, 4, 9, 0, 3, 5, 6, 8, 10, 11};
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(ranking.index[i], first[i]) << "position " << i + 1;
    }
    EXPECT_EQ(ranking.index[255], 255);

    const ChosenColours chosen = choose_colours(ranking, palette);
    EXPECT_EQ(std::vector<int>(chosen.index, chosen.index + 4), (std::vector<int>{7, 2, 1, 4}));
    EXPECT_EQ(std::vector<int>(chosen.packed, chosen.packed + 4),
              (std::vector<int>{0, 100, 131072, -24576}));

    const ColourMap map = reduce_to_four_colours(palette, usage);
    EXPECT_EQ(map.value[7], 0);
    EXPECT_EQ(map.value[2], 1);
    EXPECT_EQ(map.value[1], 2);
    EXPECT_EQ(map.value[4], 3);
    // Index 9 packs to 50: as near to index 7 as to index 2, so index 2 wins.
    EXPECT_EQ(map.value[9], 1);

    // Entries not chosen, from the mapping table.
    struct Row {
        int index;
        std::int32_t packed;
        std::uint8_t value;
    } rows[] = {
        {20, 65536, 1},   // (1, 0, 0)
        {21, 30720, 1},   // (0, 120, 0): nearer red 100 than green 160
        {22, -14336, 3},  // (0, 200, 0)
        {23, 0, 0},       // (0, 0, 0), the same colour as chosen index 7
    };
    for (const Row& row : rows) {
        EXPECT_EQ(packed_colour(palette, static_cast<std::uint8_t>(row.index)), row.packed)
            << row.index;
        EXPECT_EQ(map.value[row.index], row.value) << row.index;
    }
}

TEST(Reduction, PackedColourNumber) {
    struct {
        std::uint8_t blue, green, red;
        std::int32_t packed;
    } cases[] = {
        {0, 0, 0, 0},
        {0, 0, 255, 255},
        {0, 127, 255, 32767},
        {0, 128, 0, -32768},  // green 128 and above turn the lower half negative
        {0, 160, 0, -24576},
        {0, 255, 255, -1},
        {1, 255, 255, 65535},
        {255, 127, 255, 16744447},
        {255, 128, 0, 16678912},
    };
    for (const auto& c : cases) {
        Palette palette;
        set_entry(palette, 5, c.blue, c.green, c.red);
        EXPECT_EQ(packed_colour(palette, 5), c.packed)
            << int{c.blue} << "," << int{c.green} << "," << int{c.red};
    }
}

TEST(Reduction, RankingKeepsIndexOrderForEqualCountsAndComparesUnsigned) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::uint32_t>> counts;
        std::vector<int> chosen;
    } cases[] = {
        {"no pixels", {}, {0, 1, 2, 3}},
        {"one index used", {{9, 6}}, {9, 0, 1, 2}},
        {"two used, then the lowest unused", {{200, 1}, {100, 2}}, {100, 200, 0, 1}},
        {"equal counts, lower index first",
         {{50, 4}, {30, 4}, {40, 4}, {10, 4}, {20, 4}},
         {10, 20, 30, 40}},
        {"counts above 32767", {{1, 30000}, {2, 40000}, {3, 32768}, {4, 32767}}, {2, 3, 4, 1}},
        {"counts above 65535", {{1, 70000}, {2, 5000}, {3, 65536}, {4, 65535}}, {1, 3, 4, 2}},
    };
    for (const Case& c : cases) {
        UsageCount usage;
        for (auto [index, count] : c.counts) {
            usage.of_index[index] = count;
        }
        const Ranking ranking = rank_indices(usage);
        EXPECT_EQ(std::vector<int>(ranking.index, ranking.index + 4), c.chosen) << c.what;
        for (int i = 1; i < kPaletteEntries; ++i) {
            ASSERT_GE(ranking.count[i - 1], ranking.count[i]) << c.what;
        }
    }
}

TEST(Reduction, AllPixelsOfOneIndexMapToValueZero) {
    Palette palette;
    set_entry(palette, 9, 10, 20, 30);
    const ColourMap map =
        reduce_to_four_colours(palette, usage_of(std::vector<std::uint8_t>(64, 9)));
    EXPECT_EQ(map.value[9], 0);
    // Entries 0, 1 and 2 are black alike: each keeps its own value by index.
    EXPECT_EQ(map.value[0], 1);
    EXPECT_EQ(map.value[1], 2);
    EXPECT_EQ(map.value[2], 3);
}

TEST(Reduction, TieRules) {
    // Chosen colours packed at 0, 100, 200 and 300, with twins of equal packed numbers.
    Palette palette;
    set_entry(palette, 0, 0, 0, 0);
    set_entry(palette, 1, 0, 0, 100);
    set_entry(palette, 2, 0, 0, 200);
    set_entry(palette, 3, 0, 1, 44);    // 256 + 44 = 300
    set_entry(palette, 10, 0, 0, 50);   // halfway between values 0 and 1
    set_entry(palette, 11, 0, 0, 150);  // halfway between values 1 and 2
    set_entry(palette, 12, 0, 0, 250);  // halfway between values 2 and 3
    set_entry(palette, 13, 0, 0, 100);  // the same colour as value 1
    set_entry(palette, 14, 0, 0, 255);  // nearer value 3
    ChosenColours chosen{{0, 1, 2, 3}, {0, 100, 200, 300}};
    EXPECT_EQ(map_index(chosen, palette, 10), 1);  // a tie of the first two goes to the second
    EXPECT_EQ(map_index(chosen, palette, 11), 1);  // the third wins only when strictly nearer
    EXPECT_EQ(map_index(chosen, palette, 12), 2);  // and so does the fourth
    EXPECT_EQ(map_index(chosen, palette, 13), 1);
    EXPECT_EQ(map_index(chosen, palette, 14), 3);

    // A chosen index keeps its value even when an earlier chosen colour packs
    // to the same number.
    ChosenColours twins{{5, 6, 7, 8}, {0, 0, 0, 0}};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(map_index(twins, palette, static_cast<std::uint8_t>(5 + j)), j);
    }
    // Equal distance to all four: the second.
    EXPECT_EQ(map_index(twins, palette, 0), 1);
}

}  // namespace
}  // namespace picture
