// The text screen model: writing, wrapping and scrolling, the colour table
// as text mode 3 sets it, the cursor shape.
#include "text_screen.h"

#include <gtest/gtest.h>

namespace suite {
namespace {

TEST(TextScreen, TextModeThreeClearsToLightGreyOnBlackWithTheStandardColours) {
    ModelScreen screen;
    screen.begin();
    screen.set_colour(0, ColourEntry{1, 2, 3});
    screen.set_cursor_shape(0x2000);
    screen.set_foreground(colour::kYellow);
    screen.text("x");
    screen.end();
    const TextScreen& model = screen.model();
    for (unsigned row = 0; row < kScreenRows; ++row) {
        for (unsigned column = 0; column < kScreenColumns; ++column) {
            ASSERT_EQ(model.cell(column, row), (Cell{' ', kTextModeAttribute}));
        }
    }
    EXPECT_EQ(screen.attribute(), kTextModeAttribute);
    EXPECT_EQ(model.cursor_shape(), kNormalCursorShape);
    struct Case {
        std::uint8_t text_colour;
        ColourEntry shown;
    };
    const Case cases[] = {
        {colour::kBlack, {0, 0, 0}},        {colour::kBlue, {0, 0, 42}},
        {colour::kRed, {42, 0, 0}},         {colour::kBrown, {42, 21, 0}},
        {colour::kLightGrey, {42, 42, 42}}, {colour::kDarkGrey, {21, 21, 21}},
        {colour::kLightRed, {63, 21, 21}},  {colour::kYellow, {63, 63, 21}},
        {colour::kWhite, {63, 63, 63}},
    };
    for (const Case& c : cases) {
        Cell cell{' ', static_cast<std::uint8_t>(c.text_colour)};
        EXPECT_EQ(model.foreground_of(cell), c.shown) << int{c.text_colour};
    }
    EXPECT_EQ(TextScreen::entry_of(colour::kBrown), 20);
    EXPECT_EQ(TextScreen::entry_of(colour::kDarkGrey), 56);
    EXPECT_EQ(model.colour(64), (ColourEntry{0, 0, 0}));
}

TEST(TextScreen, BlinkingMakesBitSevenTheBlinkAndLeavesEightBackgrounds) {
    ModelScreen screen;
    screen.begin();
    screen.set_colour(1, ColourEntry{5, 6, 7});
    screen.set_background(colour::kBlue);
    screen.set_foreground(colour::kWhite, true);
    screen.text("b");
    Cell cell = screen.model().cell(0, 0);
    EXPECT_EQ(cell, (Cell{'b', 0x9F}));
    EXPECT_TRUE(TextScreen::blinks(cell));
    EXPECT_EQ(screen.model().background_of(cell), (ColourEntry{5, 6, 7}));
    EXPECT_EQ(screen.model().foreground_of(cell), (ColourEntry{63, 63, 63}));
}

TEST(TextScreen, TextWrapsAfterTheLastColumnAndScrollsBelowTheLastRow) {
    ModelScreen screen;
    screen.begin();
    screen.move_to(78, 0);
    screen.text("abc");
    EXPECT_EQ(screen.model().cell(79, 0).character, 'b');
    EXPECT_EQ(screen.model().cell(0, 1).character, 'c');
    EXPECT_EQ(screen.model().cursor_column(), 1u);
    EXPECT_EQ(screen.model().cursor_row(), 1u);

    screen.move_to(0, 24);
    screen.set_background(colour::kBlue);
    screen.line("last");
    EXPECT_EQ(screen.model().cell(0, 23).character, 'l');
    EXPECT_EQ(screen.model().cell(0, 0).character, 'c');  // the first row went
    EXPECT_EQ(screen.model().cell(0, 24), (Cell{' ', 0x17}));
    EXPECT_EQ(screen.model().cursor_row(), 24u);

    screen.move_to(200, 100);
    EXPECT_EQ(screen.model().cursor_column(), 79u);
    EXPECT_EQ(screen.model().cursor_row(), 24u);
}

TEST(TextScreen, ColourComponentsHaveSixBitsAndTheCursorShapeHidesIt) {
    ModelScreen screen;
    screen.begin();
    screen.set_colour(200, ColourEntry{63, 64, 255});
    EXPECT_EQ(screen.model().colour(200), (ColourEntry{63, 0, 63}));
    struct Case {
        std::uint16_t shape;
        bool visible;
    };
    for (const Case& c : {Case{0x0607, true}, Case{0x000F, true}, Case{0x1400, false},
                          Case{0x2607, false}, Case{0x0706, false}, Case{0x1010, false}}) {
        screen.set_cursor_shape(c.shape);
        EXPECT_EQ(screen.model().cursor_visible(), c.visible) << std::hex << c.shape;
    }
}

}  // namespace
}  // namespace suite
