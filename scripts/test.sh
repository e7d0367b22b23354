#!/bin/sh
# Builds everything and runs every test: the normal build, then the
# sanitizer build (address, undefined). Both include the DOS programs and
# their runs in DOSBox (the tests labelled "dos": ctest -L dos). Then the
# Debian package of the normal build is made and checked (scripts/package.sh).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSUITE_SANITIZE=ON >/dev/null
cmake --build build-sanitize
ctest --test-dir build-sanitize --output-on-failure -j "$jobs"

scripts/package.sh
