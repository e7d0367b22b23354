# Writes a C++ header that carries a linked ATARI program's code, for a PC
# program that puts the code into the files it writes (see
# suite_atari_code_header in cmake/atari.cmake):
#
#   cmake -DXEX=<program.XEX> -DLABELS=<its ld65 label file> -DHEADER=<out.h>
#         -DNAMESPACE=<C++ namespace> -DSYMBOLS=<kName=label,...> -P atari_code_header.cmake
#
# The program must be one segment of code and its RUNAD segment, as ld65
# links the suite's programs (atari/atari.cfg). The header names the code's
# address, the run address, the bytes, and one constant for each kName=label
# of SYMBOLS with the label's address (or value) from the label file.

function(byte_at hex index out)
    math(EXPR at "2 * ${index}")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "0x${byte}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

function(word_at hex index out)
    byte_at("${hex}" ${index} low)
    math(EXPR next "${index} + 1")
    byte_at("${hex}" ${next} high)
    math(EXPR value "${low} + 256 * ${high}")
    set(${out} ${value} PARENT_SCOPE)
endfunction()

function(hex4 value out)
    math(EXPR text "${value}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${text}" 2 -1 digits)
    string(TOUPPER "${digits}" digits)
    string(LENGTH "${digits}" length)
    while(length LESS 4)
        set(digits "0${digits}")
        string(LENGTH "${digits}" length)
    endwhile()
    set(${out} "0x${digits}" PARENT_SCOPE)
endfunction()

get_filename_component(program_name ${XEX} NAME)
file(READ ${XEX} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")

# $FF $FF, the code's segment, RUNAD's segment.
word_at("${hex}" 0 mark)
word_at("${hex}" 2 code_first)
word_at("${hex}" 4 code_last)
math(EXPR code_size "${code_last} - ${code_first} + 1")
math(EXPR run_at "6 + ${code_size}")
if(NOT mark EQUAL 65535 OR code_size LESS 1 OR size LESS run_at)
    message(FATAL_ERROR "${XEX}: not a binary-load file of one segment")
endif()
word_at("${hex}" ${run_at} run_first)
math(EXPR next "${run_at} + 2")
word_at("${hex}" ${next} run_last)
math(EXPR next "${run_at} + 4")
word_at("${hex}" ${next} run_address)
math(EXPR expected_size "${run_at} + 6")
if(NOT run_first EQUAL 736 OR NOT run_last EQUAL 737 OR NOT size EQUAL expected_size)
    message(FATAL_ERROR "${XEX}: not one segment of code and a RUNAD segment")
endif()

# The labels: "al 00345C .header".
file(STRINGS ${LABELS} label_lines)
set(constants "")
string(REPLACE "," ";" symbols "${SYMBOLS}")
foreach(symbol ${symbols})
    string(REPLACE "=" ";" pair "${symbol}")
    list(GET pair 0 constant)
    list(GET pair 1 label)
    set(found "")
    foreach(line ${label_lines})
        if(line MATCHES "^al ([0-9A-Fa-f]+) \\.${label}$")
            math(EXPR found "0x${CMAKE_MATCH_1}")
        endif()
    endforeach()
    if(found STREQUAL "")
        message(FATAL_ERROR "${LABELS}: no label ${label}")
    endif()
    hex4(${found} value)
    string(APPEND constants "inline constexpr std::uint16_t ${constant} = ${value};  // ${label}\n")
endforeach()

# The code's bytes, 12 a line.
math(EXPR code_hex_length "2 * ${code_size}")
string(SUBSTRING "${hex}" 12 ${code_hex_length} code_hex)
string(TOUPPER "${code_hex}" code_hex)
string(REGEX REPLACE "([0-9A-F][0-9A-F])" "0x\\1, " code_text "${code_hex}")
string(REPEAT "0x[0-9A-F][0-9A-F], " 12 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " code_text "${code_text}")
string(REGEX REPLACE " +\n" "\n" code_text "${code_text}")
string(STRIP "${code_text}" code_text)

hex4(${code_first} code_address)
hex4(${run_address} run_text)
file(WRITE ${HEADER}
"// The ATARI code of ${program_name}, for the PC program that writes it into
// its files: the code's one segment and the addresses of its link. Written
// by cmake/atari_code_header.cmake from the linked program; not to be edited.
#pragma once

#include <cstdint>

namespace ${NAMESPACE} {

// Where the code loads, and where it runs (its RUNAD).
inline constexpr std::uint16_t kCodeAddress = ${code_address};
inline constexpr std::uint16_t kRunAddress = ${run_text};
${constants}
inline constexpr std::uint8_t kCode[${code_size}] = {
    ${code_text}
};

}  // namespace ${NAMESPACE}
")
