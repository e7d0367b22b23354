# The Windows side of the build (SUITE_TARGET=win): each program linked by
# MinGW-w64 into one .exe that needs no DLL beyond the system's own (the C
# and C++ libraries linked in statically, see cmake/win-toolchain.cmake),
# in SUITE_WIN_OUTPUT_DIR as <name>.exe.

if(NOT SUITE_WIN_OUTPUT_DIR)
    set(SUITE_WIN_OUTPUT_DIR ${CMAKE_BINARY_DIR}/out)
endif()
file(MAKE_DIRECTORY ${SUITE_WIN_OUTPUT_DIR})

# suite_win_program(<target> SOURCES ... LIBRARIES ...)
# Subsystem folders are read with EXCLUDE_FROM_ALL here, as for DOS, so only
# the programs and what they link are built: a library of programs that
# Windows does not get (lptrecv's, the resident tools') is never compiled.
function(suite_win_program target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    suite_portable(${target})
    target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} suite_common)
    set_target_properties(${target} PROPERTIES
        EXCLUDE_FROM_ALL FALSE
        RUNTIME_OUTPUT_DIRECTORY ${SUITE_WIN_OUTPUT_DIR})
endfunction()
