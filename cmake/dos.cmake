# The DOS side of the build (SUITE_TARGET=dos): how a program is linked and
# turned into a .EXE or .COM in SUITE_DOS_OUTPUT_DIR (the DOSBox tests'
# helpers in SUITE_DOS_TEST_OUTPUT_DIR).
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
if(NOT SUITE_DOS_TEST_OUTPUT_DIR)
    set(SUITE_DOS_TEST_OUTPUT_DIR ${CMAKE_BINARY_DIR}/out-test)
endif()
file(MAKE_DIRECTORY ${SUITE_DOS_OUTPUT_DIR} ${SUITE_DOS_TEST_OUTPUT_DIR})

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
    if(SUITE_TEST_HELPERS)
        set(output ${SUITE_DOS_TEST_OUTPUT_DIR}/${dos_name}.${kind})
    else()
        set(output ${SUITE_DOS_OUTPUT_DIR}/${dos_name}.${kind})
    endif()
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

# The floppy for a DOS user: a 1.44 MB image holding every program of the
# suite (the DOSBox tests' helpers excepted) and floppy/README.TXT in code
# page 852 with CR LF line ends, made with Debian's mtools by
# cmake/make_floppy.cmake. `image` is the image's path.
find_program(SUITE_MFORMAT NAMES mformat)
find_program(SUITE_MCOPY NAMES mcopy)
find_program(SUITE_ICONV NAMES iconv REQUIRED)
if(NOT SUITE_MFORMAT OR NOT SUITE_MCOPY)
    message(FATAL_ERROR "mtools (mformat, mcopy) not found: scripts/setup.sh installs it "
                        "(or configure with -DSUITE_DOS=OFF)")
endif()

include(${PROJECT_SOURCE_DIR}/cmake/source_date.cmake)

function(suite_dos_floppy image)
    # Every time on the floppy is that of the commit being built, so that
    # the same commit makes the same image.
    set(date_file ${CMAKE_BINARY_DIR}/source-date-epoch)
    suite_source_date_file(${date_file})
    get_property(targets GLOBAL PROPERTY SUITE_DOS_PROGRAM_TARGETS)
    get_property(files GLOBAL PROPERTY SUITE_DOS_PROGRAM_FILES)
    set(programs "")
    foreach(file ${files})
        list(APPEND programs ${SUITE_DOS_OUTPUT_DIR}/${file})
    endforeach()
    set(readme ${PROJECT_SOURCE_DIR}/floppy/README.TXT)
    set(script ${PROJECT_SOURCE_DIR}/cmake/make_floppy.cmake)
    # The list goes to the script in one argument, its items apart by commas.
    string(REPLACE ";" "," program_list "${programs}")
    add_custom_command(
        OUTPUT ${image}
        COMMAND ${CMAKE_COMMAND} -DIMAGE=${image} -DREADME=${readme}
                -DTEXT=${CMAKE_BINARY_DIR}/README.TXT -DPROGRAMS=${program_list}
                -DICONV=${SUITE_ICONV} -DMFORMAT=${SUITE_MFORMAT} -DMCOPY=${SUITE_MCOPY}
                -DDATE_FILE=${date_file} -P ${script}
        DEPENDS ${targets} ${programs} ${readme} ${script} ${date_file}
                ${PROJECT_SOURCE_DIR}/cmake/source_date.cmake
        COMMENT "Making the DOS floppy ${image}"
        VERBATIM)
    add_custom_target(dos_floppy ALL DEPENDS ${image})
endfunction()
