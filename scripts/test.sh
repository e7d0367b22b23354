#!/bin/sh
# Checks the format of the sources, builds everything and runs every test:
# the normal build, then the sanitizer build (address, undefined). Both
# include the DOS programs and their runs in DOSBox (the tests labelled
# "dos": ctest -L dos), the Windows programs and their runs under wine
# (labelled "win") and the ATARI programs in atari800 (labelled "atari").
# Then the Debian package and the Windows zip of the normal build are made
# and checked (scripts/package.sh).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

# run_tests <build folder>: the tests of the host programs, then those that
# drive an emulator through a virtual display or run the Windows programs
# under wine. On a loaded machine an emulator now and then loses its display
# or answers late, and wine may start slowly, so a failed one of those is
# run once more; a real fault fails both times.
run_tests() {
    ctest --test-dir "$1" --output-on-failure -j "$jobs" -LE 'dos|atari|win'
    ctest --test-dir "$1" --output-on-failure -j "$jobs" -L 'dos|atari|win' --repeat until-pass:2
}

# The house format (.clang-format) of every C++ file, before anything is built.
find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run -Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
run_tests build

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON >/dev/null
cmake --build build-sanitize
run_tests build-sanitize

scripts/package.sh
