; GFXSHOW's constants for the GFX file and the line-colour picture against
; the C++ ones (src/formats/gfx.h, src/formats/line_picture.h).

        .include "pc_constants.inc"
        .include "gfxshow.inc"

        .assert .xmatch(GFX_MAGIC, PC_GFX_MAGIC), error, "GFX_MAGIC"
        .assert GFX_MODE = PC_GFX_MODE, error, "GFX_MODE"
        .assert MODE_OFFSET = PC_GFX_MODE_OFFSET, error, "MODE_OFFSET"
        .assert WIDTH_OFFSET = PC_GFX_WIDTH_OFFSET, error, "WIDTH_OFFSET"
        .assert HEIGHT_OFFSET = PC_GFX_HEIGHT_OFFSET, error, "HEIGHT_OFFSET"
        .assert COLOUR_OFFSET = PC_GFX_COLOUR_OFFSET, error, "COLOUR_OFFSET"
        .assert HEADER_SIZE = PC_GFX_HEADER_SIZE, error, "HEADER_SIZE"
        .assert PIXELS_PER_BYTE = PC_GFX_PIXELS_PER_BYTE, error, "PIXELS_PER_BYTE"
        .assert .xmatch(LINE_MAGIC, PC_LINE_MAGIC), error, "LINE_MAGIC"
        .assert LINE_TABLE_OFFSET = PC_LINE_TABLE_OFFSET, error, "LINE_TABLE_OFFSET"
        .assert LINE_REGISTERS_OFFSET = PC_LINE_REGISTERS_OFFSET, error, "LINE_REGISTERS_OFFSET"
        .assert LINE_REGISTERS = PC_LINE_REGISTERS, error, "LINE_REGISTERS"
        .assert HEADER_SIZE = PC_LINE_HEADER_SIZE, error, "LINE_HEADER_SIZE"
