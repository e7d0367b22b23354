; SMPPLAY's constants for the SMP and DIG files against the C++ ones
; (src/formats/sample_file.h).

        .include "pc_constants.inc"
        .include "smpplay.inc"

        .assert .xmatch(SAMPLE_MAGIC, PC_SAMPLE_MAGIC), error, "SAMPLE_MAGIC"
        .assert SMP_NAME_WIDTH = PC_SMP_NAME_WIDTH, error, "SMP_NAME_WIDTH"
        .assert DIG_NAME_WIDTH = PC_DIG_NAME_WIDTH, error, "DIG_NAME_WIDTH"
        .assert SMP_LENGTH_OFFSET = PC_SMP_LENGTH_OFFSET, error, "SMP_LENGTH_OFFSET"
        .assert DIG_LENGTH_OFFSET = PC_DIG_LENGTH_OFFSET, error, "DIG_LENGTH_OFFSET"
        .assert SMP_RATE_OFFSET = PC_SMP_RATE_OFFSET, error, "SMP_RATE_OFFSET"
        .assert DIG_RATE_OFFSET = PC_DIG_RATE_OFFSET, error, "DIG_RATE_OFFSET"
        .assert SMP_HEADER_SIZE = PC_SMP_HEADER_SIZE, error, "SMP_HEADER_SIZE"
        .assert DIG_HEADER_SIZE = PC_DIG_HEADER_SIZE, error, "DIG_HEADER_SIZE"
        .assert RATE_UNIT = PC_RATE_DIVISOR, error, "RATE_UNIT"
