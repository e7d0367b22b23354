# Shared build rules of the suite.
#
# Every source of the suite, programs and logic alike, is compiled without
# exceptions and RTTI so that the host build and the DOS build see the same
# language. Tests are the one exception: they may use the whole host library.

set(SUITE_WARNINGS -Wall -Wextra -Wpedantic -Werror)

if(SUITE_SANITIZE)
    # The vptr check needs run-time type information, which the portable
    # code is built without; the tests that call into it are built with it.
    add_compile_options(-fsanitize=address,undefined -fno-sanitize=vptr
                        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# suite_portable(<target>): flags for code that must also build for DOS.
function(suite_portable target)
    target_compile_options(${target} PRIVATE ${SUITE_WARNINGS} -fno-exceptions -fno-rtti)
endfunction()

# The target this build is for: "host" (Linux) or "dos".
if(NOT SUITE_TARGET)
    set(SUITE_TARGET host)
endif()

# suite_program(<name> SOURCES <files...> [HOST_SOURCES <files...>]
#               [DOS_SOURCES <files...>] [LIBRARIES <libs...>])
# A program of the suite: build/bin/<name> on the host, installed on the PATH.
# SOURCES are portable; HOST_SOURCES and DOS_SOURCES are the backend files
# of one target only.
function(suite_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;HOST_SOURCES;DOS_SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${ARG_SOURCES} ${ARG_HOST_SOURCES})
    suite_portable(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} suite_common)
    install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
