#!/bin/sh
# Builds the suite and converts the sample files in examples/ into demo/.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh
rm -rf demo && mkdir demo
BIN="$PWD/build/bin"
export BIN
for part in examples/*/demo.sh; do
    echo "== $(dirname "$part")"
    (cd demo && sh "../$part")
done
echo "== the converted files are in demo/"
