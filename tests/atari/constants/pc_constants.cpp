// Writes the C++ side's constants for the formats and the cable as a ca65
// include file, one `PC_NAME = value` line each (strings as `.define`), for
// the checks beside it that hold the ATARI programs' constants to them.
//
//     pc_constants <file.inc>
#include <cstdio>

#include "gfx.h"
#include "line_picture.h"
#include "port.h"
#include "sample_file.h"

namespace {

struct Constant {
    const char* name;
    unsigned value;
};

constexpr unsigned as_number(std::size_t value) { return static_cast<unsigned>(value); }

constexpr Constant kConstants[] = {
    {"GFX_MODE", formats::kGfxMode},
    {"GFX_MODE_OFFSET", as_number(formats::kGfxModeOffset)},
    {"GFX_WIDTH_OFFSET", as_number(formats::kGfxWidthOffset)},
    {"GFX_HEIGHT_OFFSET", as_number(formats::kGfxHeightOffset)},
    {"GFX_COLOUR_OFFSET", as_number(formats::kGfxColourOffset)},
    {"GFX_HEADER_SIZE", as_number(formats::kGfxHeaderSize)},
    {"GFX_PIXELS_PER_BYTE", formats::kPixelsPerByte},
    {"LINE_TABLE_OFFSET", as_number(formats::kLineTableOffsetOffset)},
    {"LINE_REGISTERS_OFFSET", as_number(formats::kLineRegistersOffset)},
    {"LINE_REGISTERS", formats::kLineRegisters},
    {"LINE_HEADER_SIZE", as_number(formats::kLinePictureHeaderSize)},
    {"GFXSHOW_FREE_BYTES", formats::kGfxshowFreeBytes},

    {"SMP_NAME_WIDTH", as_number(formats::kSmp.name_width)},
    {"DIG_NAME_WIDTH", as_number(formats::kDig.name_width)},
    {"SMP_LENGTH_OFFSET", as_number(formats::length_word_offset(formats::kSmp))},
    {"DIG_LENGTH_OFFSET", as_number(formats::length_word_offset(formats::kDig))},
    {"SMP_RATE_OFFSET", as_number(formats::rate_byte_offset(formats::kSmp))},
    {"DIG_RATE_OFFSET", as_number(formats::rate_byte_offset(formats::kDig))},
    {"SMP_HEADER_SIZE", as_number(formats::file_header_size(formats::kSmp))},
    {"DIG_HEADER_SIZE", as_number(formats::file_header_size(formats::kDig))},
    {"RATE_DIVISOR", formats::kRateDivisor},

    {"PHASE_MASK", lptrecv::kPhaseMask},
    {"DATA_PHASE", lptrecv::kDataPhase},
    {"END_PHASE", lptrecv::kEndPhase},
    {"ANSWER_PHASE", lptrecv::kAnswerPhase},
    {"GROUP_MASK", lptrecv::kGroupMask},
    {"GROUP_SHIFT", lptrecv::kGroupShift},
};

struct Text {
    const char* name;
    const std::uint8_t* bytes;
    std::size_t size;
};

constexpr Text kTexts[] = {
    {"GFX_MAGIC", formats::kGfxMagic, formats::kGfxMagicSize},
    {"LINE_MAGIC", formats::kLinePictureMagic, sizeof formats::kLinePictureMagic},
    {"SAMPLE_MAGIC", formats::kMagic, formats::kMagicSize},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: pc_constants <file.inc>\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "; Written by pc_constants from the C++ headers; not to be edited.\n");
    for (const Constant& constant : kConstants) {
        std::fprintf(out, "PC_%s = %u\n", constant.name, constant.value);
    }
    for (const Text& text : kTexts) {
        std::fprintf(out, ".define PC_%s \"%.*s\"\n", text.name, static_cast<int>(text.size),
                     reinterpret_cast<const char*>(text.bytes));
    }
    return std::fclose(out) == 0 ? 0 : 1;
}
