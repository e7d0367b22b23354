#!/bin/sh
# Builds the suite into build/: the Linux programs in build/bin/, the DOS
# programs (SNDPACK.EXE, ...) in build/dos/.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
