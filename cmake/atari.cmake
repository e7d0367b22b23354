# The ATARI side of the build: 6502 programs in ca65 assembly, assembled and
# linked by cc65's ca65 and ld65 into binary-load files in build/atari/.
#
# Every program links atari/common/ as a library, so it takes only the
# shared routines it calls, and is laid out by atari/atari.cfg. ca65 writes
# the files each source includes into a dependency file, so changing an
# included file assembles again what includes it.

find_program(SUITE_CA65 NAMES ca65)
find_program(SUITE_LD65 NAMES ld65)
find_program(SUITE_AR65 NAMES ar65)
find_program(SUITE_SIM65 NAMES sim65)
if(SUITE_CA65 AND SUITE_LD65 AND SUITE_AR65)
    set(SUITE_ATARI ON)
else()
    set(SUITE_ATARI OFF)
    message(WARNING "cc65 (ca65, ld65, ar65) not found: the ATARI programs are not built, nor "
                    "the makers of self-running files, gfx2xex, smp2xex and dig2xex, that carry "
                    "their code, and atrdisk is built without its boot loader, --boot "
                    "(scripts/setup.sh installs it)")
endif()

set(SUITE_ATARI_SOURCE_DIR ${PROJECT_SOURCE_DIR}/atari)
set(SUITE_ATARI_OUTPUT_DIR ${CMAKE_BINARY_DIR}/atari)
set(SUITE_ATARI_OBJECT_DIR ${CMAKE_BINARY_DIR}/atari-objects)
set(SUITE_ATARI_LINKER_CONFIG ${SUITE_ATARI_SOURCE_DIR}/atari.cfg)

# suite_atari_assemble(<out-variable> <object-folder> SOURCES <files...>
#                      [INCLUDE_DIRS <folders...>] [SYSTEM <atari|sim6502>])
# Assembles each source into <object-folder>; the objects' paths in
# <out-variable>. INCLUDE_DIRS are searched after the source's own folder and
# before atari/common; SYSTEM is the machine ca65 assembles for (atari).
function(suite_atari_assemble out_objects object_dir)
    cmake_parse_arguments(ARG "" "SYSTEM" "SOURCES;INCLUDE_DIRS" ${ARGN})
    if(NOT ARG_SYSTEM)
        set(ARG_SYSTEM atari)
    endif()
    set(include_options "")
    foreach(folder ${ARG_INCLUDE_DIRS})
        get_filename_component(folder_path ${folder} ABSOLUTE)
        list(APPEND include_options -I ${folder_path})
    endforeach()
    set(objects "")
    foreach(source ${ARG_SOURCES})
        get_filename_component(source_path ${source} ABSOLUTE)
        get_filename_component(stem ${source} NAME_WE)
        set(object ${object_dir}/${stem}.o)
        add_custom_command(
            OUTPUT ${object}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${object_dir}
            COMMAND ${SUITE_CA65} -t ${ARG_SYSTEM} -I ${CMAKE_CURRENT_SOURCE_DIR}
                    ${include_options} -I ${SUITE_ATARI_SOURCE_DIR}/common
                    --create-dep ${object}.d -o ${object} ${source_path}
            MAIN_DEPENDENCY ${source_path}
            DEPFILE ${object}.d
            COMMENT "Assembling ${ARG_SYSTEM} object ${stem}.o"
            VERBATIM)
        list(APPEND objects ${object})
    endforeach()
    set(${out_objects} ${objects} PARENT_SCOPE)
endfunction()

# The libraries named, and atari/common's: their paths in <out-paths>,
# their targets in <out-targets>.
function(suite_atari_libraries out_paths out_targets)
    set(paths "")
    set(targets "")
    foreach(library ${ARGN} common)
        get_property(path GLOBAL PROPERTY SUITE_ATARI_LIBRARY_${library})
        list(APPEND paths ${path})
        list(APPEND targets atari_library_${library})
    endforeach()
    set(${out_paths} ${paths} PARENT_SCOPE)
    set(${out_targets} ${targets} PARENT_SCOPE)
endfunction()

# suite_atari_library(<name> SOURCES <files...>)
# A library of 6502 routines that programs link with LIBRARIES <name>.
function(suite_atari_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES" ${ARGN})
    suite_atari_assemble(objects ${SUITE_ATARI_OBJECT_DIR}/${name} SOURCES ${ARG_SOURCES})
    set(library ${SUITE_ATARI_OBJECT_DIR}/${name}.lib)
    add_custom_command(
        OUTPUT ${library}
        COMMAND ${CMAKE_COMMAND} -E rm -f ${library}
        COMMAND ${SUITE_AR65} r ${library} ${objects}
        DEPENDS ${objects}
        COMMENT "Archiving ATARI library ${name}.lib"
        VERBATIM)
    add_custom_target(atari_library_${name} DEPENDS ${library})
    set_property(GLOBAL PROPERTY SUITE_ATARI_LIBRARY_${name} ${library})
endfunction()

# suite_atari_program(NAME <NAME> SOURCES <files...> [LIBRARIES <libraries...>]
#                     [INCLUDE_DIRS <folders...>] [OUTPUT_DIR <folder>])
# An ATARI program: build/atari/<NAME>.XEX (NAME an upper-case 8.3 base
# name), built by `cmake --build build` with the host programs. It always
# links atari/common's library; INCLUDE_DIRS are searched for its includes
# (a port layer of its own, say); OUTPUT_DIR puts it elsewhere (test
# helpers, which are not installed). The target is atari_<name in lower case>.
function(suite_atari_program)
    cmake_parse_arguments(ARG "" "NAME;OUTPUT_DIR" "SOURCES;LIBRARIES;INCLUDE_DIRS" ${ARGN})
    if(NOT SUITE_ATARI)
        return()
    endif()
    if(NOT ARG_NAME MATCHES "^[A-Z0-9_]+$" OR ARG_NAME MATCHES "^.........")
        message(FATAL_ERROR "ATARI program name ${ARG_NAME}: up to 8 upper-case letters or digits")
    endif()
    if(NOT ARG_OUTPUT_DIR)
        set(ARG_OUTPUT_DIR ${SUITE_ATARI_OUTPUT_DIR})
        # A program of the suite, installed with the others (cmake/install.cmake).
        set_property(GLOBAL APPEND PROPERTY SUITE_ATARI_PROGRAM_FILES
                     ${ARG_OUTPUT_DIR}/${ARG_NAME}.XEX)
    endif()
    string(TOLOWER ${ARG_NAME} target_name)
    suite_atari_assemble(objects ${SUITE_ATARI_OBJECT_DIR}/${target_name}
        SOURCES ${ARG_SOURCES} INCLUDE_DIRS ${ARG_INCLUDE_DIRS})
    suite_atari_libraries(libraries library_targets ${ARG_LIBRARIES})
    set(program ${ARG_OUTPUT_DIR}/${ARG_NAME}.XEX)
    add_custom_command(
        OUTPUT ${program}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIR}
        COMMAND ${SUITE_LD65} -C ${SUITE_ATARI_LINKER_CONFIG}
                -m ${SUITE_ATARI_OBJECT_DIR}/${ARG_NAME}.map
                -Ln ${SUITE_ATARI_OBJECT_DIR}/${ARG_NAME}.labels -o ${program} ${objects} ${libraries}
        BYPRODUCTS ${SUITE_ATARI_OBJECT_DIR}/${ARG_NAME}.labels
        DEPENDS ${objects} ${libraries} ${SUITE_ATARI_LINKER_CONFIG}
        COMMENT "Linking ATARI program ${ARG_NAME}.XEX"
        VERBATIM)
    add_custom_target(atari_${target_name} ALL DEPENDS ${program})
    add_dependencies(atari_${target_name} ${library_targets})
    set_property(TARGET atari_${target_name} PROPERTY SUITE_ATARI_PROGRAM ${program})
endfunction()

# suite_sim65_program(NAME <NAME> SOURCES <files...> [LIBRARIES <libraries...>]
#                     [INCLUDE_DIRS <folders...>])
# 6502 code of an ATARI program built for cc65's sim65 simulator, so that a
# host test can run it: build/atari/sim65/<NAME>.SIM, laid out by
# atari/sim65.cfg (a header for sim65, the soft stack that its calls to the
# host take their arguments from). It takes atari/sim65's start and calls
# to the host (atari/sim65/sim65.inc, on the include path), and atari/common's
# library like the ATARI build, of which only routines free of the OS may be
# called. The program defines `main`. The target is
# atari_<name in lower case>_sim65; SUITE_SIM65_DIR is the output folder.
set(SUITE_SIM65_DIR ${SUITE_ATARI_OUTPUT_DIR}/sim65)
function(suite_sim65_program)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBRARIES;INCLUDE_DIRS" ${ARGN})
    if(NOT SUITE_ATARI OR NOT SUITE_SIM65)
        return()
    endif()
    string(TOLOWER ${ARG_NAME} target_name)
    suite_atari_assemble(objects ${SUITE_ATARI_OBJECT_DIR}/${target_name}_sim65
        SOURCES ${SUITE_ATARI_SOURCE_DIR}/sim65/start.s ${ARG_SOURCES}
        INCLUDE_DIRS ${ARG_INCLUDE_DIRS} ${SUITE_ATARI_SOURCE_DIR}/sim65 SYSTEM sim6502)
    suite_atari_libraries(libraries library_targets ${ARG_LIBRARIES} sim65)
    set(config ${SUITE_ATARI_SOURCE_DIR}/sim65.cfg)
    set(program ${SUITE_SIM65_DIR}/${ARG_NAME}.SIM)
    add_custom_command(
        OUTPUT ${program}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_SIM65_DIR}
        COMMAND ${SUITE_LD65} -C ${config}
                -m ${SUITE_ATARI_OBJECT_DIR}/${ARG_NAME}.SIM.map -o ${program} ${objects}
                ${libraries}
        DEPENDS ${objects} ${libraries} ${config}
        COMMENT "Linking sim65 program ${ARG_NAME}.SIM"
        VERBATIM)
    add_custom_target(atari_${target_name}_sim65 ALL DEPENDS ${program})
    add_dependencies(atari_${target_name}_sim65 ${library_targets})
endfunction()

# suite_atari_test(<name> SOURCES <files...> [LIBRARIES <libs...>] [PROGRAMS <targets...>])
# A host test that runs ATARI programs in atari800 (see
# tests/atari/support/atari_machine.h); PROGRAMS are the targets it needs
# built first (atari_gfxshow, picquad, ...). Its cases carry the label
# "atari", so `ctest -L atari` runs them alone and `ctest -LE atari` leaves
# them out. Without cc65 or atari800 it is not built.
function(suite_atari_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PROGRAMS" ${ARGN})
    if(NOT SUITE_ATARI_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} suite_atari_harness GTest::gtest_main)
    target_compile_options(${name} PRIVATE ${SUITE_WARNINGS}
                           $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    if(ARG_PROGRAMS)
        add_dependencies(${name} ${ARG_PROGRAMS})
    endif()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES LABELS atari TIMEOUT 180)
endfunction()

# suite_atari_code_header(NAME <NAME> NAMESPACE <namespace> SYMBOLS <kName=label...>)
# The code of the ATARI program <NAME> (linked by suite_atari_program in the
# same folder) as a C++ header, for a PC program that writes the code into
# its own files: SUITE_ATARI_CODE_DIR/<name in lower case>.h, with the
# code's bytes and load address, its run address and, for each kName=label,
# the label's address from the link (cmake/atari_code_header.cmake). The
# target atari_code_<name in lower case> makes it; a PC program that
# includes the header depends on that target, and so is built only where
# cc65 is (the DOS build gets the folder from the host's).
set(SUITE_ATARI_CODE_DIR ${CMAKE_BINARY_DIR}/atari-code)
function(suite_atari_code_header)
    cmake_parse_arguments(ARG "" "NAME;NAMESPACE" "SYMBOLS" ${ARGN})
    if(NOT SUITE_ATARI)
        return()
    endif()
    string(TOLOWER ${ARG_NAME} name)
    get_property(program TARGET atari_${name} PROPERTY SUITE_ATARI_PROGRAM)
    set(labels ${SUITE_ATARI_OBJECT_DIR}/${ARG_NAME}.labels)
    set(header ${SUITE_ATARI_CODE_DIR}/${name}.h)
    set(script ${PROJECT_SOURCE_DIR}/cmake/atari_code_header.cmake)
    string(REPLACE ";" "," symbols "${ARG_SYMBOLS}")
    add_custom_command(
        OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${SUITE_ATARI_CODE_DIR}
        COMMAND ${CMAKE_COMMAND} -DXEX=${program} -DLABELS=${labels} -DHEADER=${header}
                -DNAMESPACE=${ARG_NAMESPACE} -DSYMBOLS=${symbols} -P ${script}
        DEPENDS ${program} ${script}
        COMMENT "Writing the code of ${ARG_NAME}.XEX as atari-code/${name}.h"
        VERBATIM)
    add_custom_target(atari_code_${name} DEPENDS ${header})
    add_dependencies(atari_code_${name} atari_${name})
endfunction()
