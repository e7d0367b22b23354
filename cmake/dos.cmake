# The DOS side of the build (SUITE_TARGET=dos): how a program is linked and
# turned into a .EXE or .COM in SUITE_DOS_OUTPUT_DIR.
#
# Objects are linked by GNU ld with src/dos/program.ld into one segment
# starting at 0x100; objcopy then writes the loadable bytes: with the 32-byte
# MZ header of the script for an .EXE, without it for a .COM.

enable_language(ASM)

# The build type does not change the DOS code: its flags are all in the
# toolchain file.
foreach(type DEBUG RELEASE MINSIZEREL RELWITHDEBINFO)
    set(CMAKE_CXX_FLAGS_${type} "")
    set(CMAKE_ASM_FLAGS_${type} "")
endforeach()

if(NOT SUITE_DOS_OUTPUT_DIR)
    set(SUITE_DOS_OUTPUT_DIR ${CMAKE_BINARY_DIR}/out)
endif()
file(MAKE_DIRECTORY ${SUITE_DOS_OUTPUT_DIR})

find_program(SUITE_DOS_LD NAMES ld REQUIRED)
find_program(SUITE_DOS_OBJCOPY NAMES objcopy REQUIRED)
set(SUITE_DOS_LINKER_SCRIPT ${PROJECT_SOURCE_DIR}/src/dos/program.ld)

set(CMAKE_CXX_LINK_EXECUTABLE
    "${SUITE_DOS_LD} -m elf_i386 -nostdlib --gc-sections --no-warn-rwx-segments -T ${SUITE_DOS_LINKER_SCRIPT} -Map <TARGET>.map <LINK_FLAGS> <OBJECTS> -o <TARGET> --start-group <LINK_LIBRARIES> --end-group")

# suite_dos_program(<target> <NAME> <EXE|COM> SOURCES ... LIBRARIES ...)
# Subsystem folders are read with EXCLUDE_FROM_ALL here, so only the programs
# and what they link are built: a host-only library in a subsystem's folder
# is never compiled for DOS.
function(suite_dos_program target dos_name kind)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES} $<TARGET_OBJECTS:suite_dos_runtime>)
    suite_portable(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} suite_common)
    set_target_properties(${target} PROPERTIES
        SUFFIX .elf
        EXCLUDE_FROM_ALL FALSE
        LINK_DEPENDS ${SUITE_DOS_LINKER_SCRIPT})
    set(output ${SUITE_DOS_OUTPUT_DIR}/${dos_name}.${kind})
    if(kind STREQUAL COM)
        set(strip_header -R .mz_header)
    else()
        set(strip_header "")
    endif()
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${SUITE_DOS_OBJCOPY} -O binary ${strip_header} $<TARGET_FILE:${target}> ${output}
        BYPRODUCTS ${output}
        VERBATIM)
endfunction()
