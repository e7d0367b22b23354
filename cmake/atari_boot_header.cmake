# Writes a C++ header that carries boot sectors the build linked (see
# atari/boot/CMakeLists.txt), for atrdisk, which writes them onto disks:
#
#   cmake -DCODE=<sectors.BIN> -DHEADER=<out.h> -DNAMESPACE=<C++ namespace>
#         -P atari_boot_header.cmake
#
# The header names the sectors' count and their bytes.

file(READ ${CODE} hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
math(EXPR sectors "${size} / 128")
math(EXPR whole "${sectors} * 128")
if(size EQUAL 0 OR NOT size EQUAL whole)
    message(FATAL_ERROR "${CODE}: not whole sectors of 128 bytes")
endif()

string(TOUPPER "${hex}" hex)
string(REGEX REPLACE "([0-9A-F][0-9A-F])" "0x\\1, " text "${hex}")
string(REPEAT "0x[0-9A-F][0-9A-F], " 12 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n    " text "${text}")
string(REGEX REPLACE " +\n" "\n" text "${text}")
string(STRIP "${text}" text)

get_filename_component(code_name ${CODE} NAME)
file(WRITE ${HEADER}
"// The boot sectors of ${code_name}, for atrdisk, which writes them from
// sector 1 on. Written by cmake/atari_boot_header.cmake from the link; not
// to be edited.
#pragma once

#include <cstdint>

namespace ${NAMESPACE} {

inline constexpr unsigned kSectors = ${sectors};
inline constexpr std::uint8_t kCode[${size}] = {
    ${text}
};

}  // namespace ${NAMESPACE}
")
