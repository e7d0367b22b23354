# Real-mode MS-DOS with Debian's g++: 16-bit code with 32-bit operands (a 386
# or later), freestanding, one 64 KB segment for code, data and stack.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)

set(CMAKE_CXX_COMPILER g++)
set(CMAKE_ASM_COMPILER gcc)
# Nothing can be linked before the suite's own start code exists.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)

set(SUITE_DOS_CODE_FLAGS
    "-m16 -march=i386 -ffreestanding -fno-pic -fno-pie"
    "-fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit"
    "-fno-asynchronous-unwind-tables -fno-unwind-tables -fno-stack-protector"
    # Offset 0 of the segment is real memory (the PSP).
    "-fno-delete-null-pointer-checks --param=min-pagesize=0"
    # Small code: everything must fit in one segment.
    "-Os -mregparm=3 -mpreferred-stack-boundary=2 -ffunction-sections -fdata-sections")
string(JOIN " " SUITE_DOS_CODE_FLAGS ${SUITE_DOS_CODE_FLAGS})
set(CMAKE_CXX_FLAGS_INIT "${SUITE_DOS_CODE_FLAGS}")
set(CMAKE_ASM_FLAGS_INIT "-m16")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
