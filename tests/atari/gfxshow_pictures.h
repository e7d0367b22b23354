// The pictures GFXSHOW is tested with and where it shows them: GFX files made
// by the real picquad (and a few it cannot make), each shown centred or
// through the window, which the cursor keys move; and line-colour pictures
// that the real pic2gfx made, with gfx2bmp's previews of them. Every
// screenshot is compared pixel for pixel. The GFXSHOW tests, the tests of
// the previews and those of the boot loader share them, so all see the same
// pictures on the same screens.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "atari_machine.h"

namespace suite::test {

inline constexpr int kScreenColumns = 160;  // colour clocks of a mode E line
inline constexpr int kScreenLines = 192;

int le16(const std::string& bytes, std::size_t offset);

// Where the picture's top left pixel is on the screen (colour clock, line),
// outside it when the window has moved past it.
struct Placement {
    int left;
    int top;
};

// The centred place of a picture smaller than the screen, or the window's
// place (its top row and its left byte) on a larger one.
Placement placement(const std::string& gfx, int window_row = 0, int window_byte = 0);

// Where the screenshot differs from the picture at `place`: every pixel of
// the screenshot, the border and the margins in the background colour (GFX
// value 0), each GFX pixel two pixels wide and one line tall. Empty when
// they are the same.
std::string differences(const AtariScreen& screen, const std::string& gfx, Placement place);

// Takes screenshots until one shows the picture at `place` (the program may
// still be loading or drawing) and returns it; a failure names what
// differed, and nothing is returned.
std::optional<AtariScreen> expect_shown(AtariMachine& atari, const std::string& gfx,
                                        Placement place, const std::string& what);

// Waits until GFXSHOW's prompt is the editor's last line; the lines before
// it, up to the last that is not empty.
std::vector<std::string> wait_for_prompt(AtariMachine& atari);

struct Move {
    std::vector<std::string> keys;
    int window_row;  // where the window is afterwards
    int window_byte;
};

struct PictureCase {
    const char* name;  // on H:
    std::string gfx;
    std::vector<Move> moves;
};

// The examples, pictures of many sizes (smaller than the screen, as large,
// taller, wider, of an odd width), and pictures with their own colour
// registers, odd values among them.
std::vector<PictureCase> gfxshow_pictures();

// Boots GFXSHOW with every picture on H:, has it show each, and calls
// `shown` with the screenshot that showed it where expected: at first and
// after each of its moves.
using ShownPicture =
    std::function<void(const PictureCase& picture, const AtariScreen& screen, Placement place)>;
void show_pictures(const std::vector<PictureCase>& pictures, const ShownPicture& shown);

// A picture that pic2gfx made, a line-colour one (GFL) unless its options
// say otherwise, and gfx2bmp's preview of it: what the ATARI must show on
// every line.
struct LinePicture {
    std::string file;     // pic2gfx's GFL (or GFX)
    std::string preview;  // gfx2bmp's BMP of it
    int width() const { return le16(file, 4); }
    int height() const { return le16(file, 6); }
    // The colour value the preview shows at pixel (x, y) of the picture.
    std::uint8_t shown(int x, int y) const;
    // The red, green and blue of colour value `value` in the preview's table.
    PngColour rgb(std::uint8_t value) const;
};

// pic2gfx's picture of `bmp` with `options`, and gfx2bmp's preview of it,
// both in the colour table `palette` names; throws when either fails.
LinePicture line_picture_of(const std::string& bmp,
                            const std::vector<std::string>& options = {"--lines"},
                            const std::string& palette = "pal");

// Waits until the screen's playfield shows the preview's lines from
// `window_row` on, every pixel (a picture as wide as the screen, as tall or
// taller); a failure, traced with `what`, names what differed.
void expect_line_picture_shown(AtariMachine& atari, const LinePicture& picture, int window_row,
                               const std::string& what);

}  // namespace suite::test
