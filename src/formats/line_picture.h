// The line-colour picture (GFL): the pixels of graphics mode 15, as in a GFX
// picture, and for every line the four colour registers that hold on it, so
// that each line has four colours of its own out of the ATARI's table.
//
//     offset  width            content
//          0  3                "GFL"
//          3  1                the graphics mode: 15
//          4  2                width in pixels (little-endian)
//          6  2                height in lines (little-endian)
//          8  4                the offset of the line table: 17 + height x
//                              the row size (little-endian)
//         12  1                the registers a line: 4
//         13  4                0 (reserved)
//         17  height x row     rows of (width + 3) / 4 bytes, as in GFX
//      table  4 x height       for each register, its value on every line
//                              from the top: COLBK (GFX value 0) on every
//                              line, then COLPF0 (value 1), COLPF1 (2),
//                              COLPF2 (3)
//
// The pixels are packed as in GFX (gfx.h): four to a byte, the leftmost in
// bits 7-6. The table keeps each register's values together so that the
// ATARI's viewer reads a register's value for a line by the line's index. A file that says anything
// else (another mode, another count of registers, a table elsewhere than right after the rows) is
// refused; so is one that ends before its table does.
//
// The viewer changes the registers between two lines while the screen is
// drawn, within the limits of kLineChanges below: the converter keeps to
// them, and the preview shows a change where it lands. The ATARI's viewer
// (atari/gfxshow/) and the tests share this one table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gfx.h"

namespace formats {

inline constexpr std::size_t kLinePictureHeaderSize = 17;
inline constexpr std::uint8_t kLinePictureMagic[3] = {'G', 'F', 'L'};
inline constexpr std::size_t kLineTableOffsetOffset = 8;
inline constexpr std::size_t kLineRegistersOffset = 12;
inline constexpr std::uint8_t kLineRegisters = kGfxColours;

// How many of the four registers may take a new value from one line to the
// next, and from which colour clock (0 to 159) of its line a new value of
// each register shows; left of it the line still shows the value of the
// line above.
struct LineChanges {
    int registers_a_line;
    std::uint8_t first_column[kLineRegisters];
};
// Measured in atari800 (tests/atari/line_colours_test.cpp): the viewer's
// kernel writes all four registers in the horizontal blank before each line
// (atari/gfxshow/line_colours_hardware.s), and each shows from the line's
// first colour clock on.
inline constexpr LineChanges kLineChanges = {4, {0, 0, 0, 0}};

// What a GFL header says.
struct LinePictureHeader {
    std::uint16_t width;
    std::uint16_t height;
};

enum class LineHeaderFault { none, not_line_picture, other_table, other_registers };

inline std::uint32_t line_table_offset(std::uint16_t width, std::uint16_t height) {
    return static_cast<std::uint32_t>(kLinePictureHeaderSize + gfx_row_size(width) * height);
}
inline std::uint32_t line_table_size(std::uint16_t height) {
    return std::uint32_t{height} * kLineRegisters;
}
// Where in the table the register of GFX value `value` on line `line` is.
inline std::uint32_t line_register_offset(std::uint16_t height, std::uint32_t line, int value) {
    return static_cast<std::uint32_t>(value) * height + line;
}

void build_line_picture_header(std::uint16_t width, std::uint16_t height, std::uint8_t* out);

// Whether `count` bytes (up to kLinePictureHeaderSize) start a GFL file: its
// signature and mode (in the first 4 bytes).
bool starts_line_picture(const std::uint8_t* bytes, std::size_t count);

// Reads a whole header of kLinePictureHeaderSize bytes: not_line_picture
// without the signature and mode, other_table when its table offset is not
// right after its rows, other_registers for a count of registers a line
// other than 4.
LineHeaderFault decode_line_picture_header(const std::uint8_t* bytes, LinePictureHeader& header);

// The start of a file that should hold a picture of either kind: a GFX
// header, or a GFL one (then `lines`, and the colours are 0).
struct PictureHeader {
    GfxHeader gfx;
    bool lines;
};

// Why a file's start is not a picture's header that can be read on.
enum class PictureFault { none, not_gfx, too_short, other_table, other_registers };

// Reads the `count` bytes a file gave of the kGfxHeaderSize in `bytes` (the
// rest 0). A file too short to show its mode is not taken for a picture; one
// that shows a GFX or GFL mode but ends inside its header is too_short.
PictureFault read_picture_header(const std::uint8_t* bytes, std::size_t count,
                                 PictureHeader& picture);

// The ending of the line that refuses a file for `fault` (not none), as the
// programs that read pictures say it after the file's name; too_short also
// stands for a file that ends inside its rows or its table.
const char* picture_refusal(PictureFault fault);

// The register value that GFX value `value` shows at colour clock `column`
// of a line whose registers are `line` when the line above had `above`.
inline std::uint8_t register_at(const std::uint8_t* above, const std::uint8_t* line, int value,
                                std::uint32_t column) {
    return column < kLineChanges.first_column[value] ? above[value] : line[value];
}

}  // namespace formats
