# Shared build rules of the suite.
#
# Every source of the suite, programs and logic alike, is compiled without
# exceptions and RTTI so that the host build and the DOS build see the same
# language. Tests are the one exception: they may use the whole host library.
#
# The same src/*/CMakeLists.txt files are read three times: once for the
# host (SUITE_TARGET=host), once in a build of its own under build/dos-build
# for DOS (SUITE_TARGET=dos, cmake/dos-toolchain.cmake) and once under
# build/win-build for Windows (SUITE_TARGET=win, cmake/win-toolchain.cmake).
# Each target's backend files are named in a list of their own
# (suite_backend_sources(), and HOST_SOURCES, DOS_SOURCES and WIN_SOURCES of
# suite_program()), so another target is one more list. The common layer
# keeps its backends in folders of their own, src/common/host/,
# src/common/dos/ and src/common/win/; elsewhere a backend file is named for
# what it stands on (port_ppdev.cpp, port_dos.cpp).

set(SUITE_WARNINGS -Wall -Wextra -Wpedantic -Werror)

if(SUITE_SANITIZE)
    # The vptr check needs RTTI, which the suite is built without.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined -fno-sanitize=vptr)
endif()

# The target this build is for: "host" (Linux), "dos" or "win" (Windows).
if(NOT SUITE_TARGET)
    set(SUITE_TARGET host)
endif()

if(SUITE_TARGET STREQUAL dos)
    set(SUITE_TARGET_IS_DOS ON)
else()
    set(SUITE_TARGET_IS_DOS OFF)
endif()

# suite_backend_sources(<target> [HOST <files...>] [DOS <files...>] [WIN <files...>])
# Adds to <target> the backend files of the target this build is for.
function(suite_backend_sources target)
    cmake_parse_arguments(ARG "" "" "HOST;DOS;WIN" ${ARGN})
    string(TOUPPER ${SUITE_TARGET} list)
    if(ARG_${list})
        target_sources(${target} PRIVATE ${ARG_${list}})
    endif()
endfunction()

# suite_portable(<target>): flags for code that must also build for DOS.
# The programs run one thread, so a function's static needs no lock: without
# the lock (__cxa_guard_*) a host program needs nothing from libstdc++.
function(suite_portable target)
    target_compile_options(${target} PRIVATE ${SUITE_WARNINGS} -fno-exceptions -fno-rtti
                                             -fno-threadsafe-statics)
endfunction()

# suite_program(<name> SOURCES <files...> [HOST_SOURCES <files...>]
#               [DOS_SOURCES <files...>] [WIN_SOURCES <files...>]
#               [LIBRARIES <libs...>] [HOST_LIBRARIES <libs...>]
#               [DOS_LIBRARIES <libs...>] [WIN_LIBRARIES <libs...>]
#               [HOST_ONLY | DOS_ONLY | NO_WIN | NO_DOS] [COM] [DOS_NAME <name>])
# A program of the suite: build/bin/<name> on the host, installed on the PATH;
# build/dos/<NAME>.EXE for DOS (.COM with COM; DOS_NAME gives another 8.3
# name than the upper-case <name>); build/win/<name>.exe for Windows.
# SOURCES are portable; HOST_SOURCES, DOS_SOURCES and WIN_SOURCES are the
# backend files of one target only. HOST_ONLY builds it for Linux alone,
# DOS_ONLY for DOS alone, NO_WIN for Linux and DOS but not Windows, NO_DOS
# for Linux and Windows but not DOS; without any of them a program is built
# for all three.
#
# Every program joins the suite's lists, which the install, the manual pages,
# the packages and the DOS floppy are made from (see suite_programs()). The
# DOSBox tests' helper programs are declared in a folder that sets
# SUITE_TEST_HELPERS: they join no list and go to build/dos-test/ instead.
function(suite_program name)
    cmake_parse_arguments(ARG "HOST_ONLY;DOS_ONLY;NO_WIN;NO_DOS;COM" "DOS_NAME"
        "SOURCES;HOST_SOURCES;DOS_SOURCES;WIN_SOURCES;LIBRARIES;HOST_LIBRARIES;DOS_LIBRARIES;WIN_LIBRARIES"
        ${ARGN})
    if(NOT ARG_DOS_NAME)
        string(TOUPPER ${name} ARG_DOS_NAME)
    endif()
    set(kind EXE)
    if(ARG_COM)
        set(kind COM)
    endif()
    set(for_dos ON)
    if(ARG_HOST_ONLY OR ARG_NO_DOS)
        set(for_dos OFF)
    endif()
    if(for_dos AND NOT SUITE_TEST_HELPERS)
        set_property(GLOBAL APPEND PROPERTY SUITE_DOS_PROGRAM_FILES ${ARG_DOS_NAME}.${kind})
    endif()
    set(for_windows ON)
    if(ARG_HOST_ONLY OR ARG_DOS_ONLY OR ARG_NO_WIN OR SUITE_TEST_HELPERS)
        set(for_windows OFF)
    endif()
    if(for_windows)
        set_property(GLOBAL APPEND PROPERTY SUITE_WIN_PROGRAMS ${name})
    endif()
    if(SUITE_TARGET STREQUAL dos)
        if(for_dos)
            suite_dos_program(${name} ${ARG_DOS_NAME} ${kind}
                SOURCES ${ARG_SOURCES} ${ARG_DOS_SOURCES}
                LIBRARIES ${ARG_LIBRARIES} ${ARG_DOS_LIBRARIES})
            if(NOT SUITE_TEST_HELPERS)
                set_property(GLOBAL APPEND PROPERTY SUITE_DOS_PROGRAM_TARGETS ${name})
            endif()
        endif()
        return()
    endif()
    if(SUITE_TARGET STREQUAL win)
        if(for_windows)
            suite_win_program(${name}
                SOURCES ${ARG_SOURCES} ${ARG_WIN_SOURCES}
                LIBRARIES ${ARG_LIBRARIES} ${ARG_WIN_LIBRARIES})
        endif()
        return()
    endif()
    if(ARG_DOS_ONLY)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES} ${ARG_HOST_SOURCES})
    suite_portable(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} ${ARG_HOST_LIBRARIES} suite_common)
    # Only the libraries the program calls are loaded at its start: libc.
    target_link_options(${name} PRIVATE -Wl,--as-needed)
    set_property(GLOBAL APPEND PROPERTY SUITE_PROGRAMS ${name})
endfunction()

# suite_programs(<host-variable> <dos-variable> [<win-variable>])
# The suite's programs so far: the host programs' names (sndpack, ...), the
# DOS programs' file names (SNDPACK.EXE, ..., VGAREGS.COM) and the names of
# the Windows programs (sndpack, ..., each build/win/<name>.exe). Read them
# once every folder of programs has been added.
function(suite_programs host_variable dos_variable)
    get_property(host GLOBAL PROPERTY SUITE_PROGRAMS)
    get_property(dos GLOBAL PROPERTY SUITE_DOS_PROGRAM_FILES)
    set(${host_variable} ${host} PARENT_SCOPE)
    set(${dos_variable} ${dos} PARENT_SCOPE)
    if(ARGC GREATER 2)
        get_property(win GLOBAL PROPERTY SUITE_WIN_PROGRAMS)
        set(${ARGV2} ${win} PARENT_SCOPE)
    endif()
endfunction()

# suite_dos_test(<name> SOURCES <files...> [LIBRARIES <libs...>] [PROGRAMS <targets...>])
# A host test that runs DOS programs of build/dos/ (and the helpers of
# build/dos-test/) in DOSBox (see
# tests/dos/support/dos_machine.h); PROGRAMS are host programs it also runs,
# to compare. Its cases carry the label "dos", so
# `ctest -L dos` runs them alone and `ctest -LE dos` leaves them out. Without
# the DOS build or DOSBox it is not built.
function(suite_dos_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PROGRAMS" ${ARGN})
    if(NOT SUITE_DOS_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} suite_dos_harness GTest::gtest_main)
    target_compile_options(${name} PRIVATE ${SUITE_WARNINGS})
    add_dependencies(${name} suite_dos ${ARG_PROGRAMS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30 PROPERTIES LABELS dos TIMEOUT 120)
endfunction()

# suite_win_test(<name> SOURCES <files...> [LIBRARIES <libs...>] [PROGRAMS <targets...>])
# A host test that runs the Windows programs of build/win/ under wine (see
# tests/win/support/wine.h); PROGRAMS are host programs it also runs, to
# compare. Its cases carry the label "win", as the DOS tests carry "dos",
# and share the one wineserver of the fixture "wine" (tests/win/). Without
# the Windows build or wine it is not built.
function(suite_win_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PROGRAMS" ${ARGN})
    if(NOT SUITE_WIN_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} suite_wine_harness GTest::gtest_main)
    target_compile_options(${name} PRIVATE ${SUITE_WARNINGS} $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    add_dependencies(${name} suite_win ${ARG_PROGRAMS})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 30
                         PROPERTIES LABELS win TIMEOUT 120 FIXTURES_REQUIRED wine)
endfunction()
