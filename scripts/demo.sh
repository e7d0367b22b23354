#!/bin/sh
# Builds the suite and converts the sample files in examples/ into demo/.
set -eu
cd "$(dirname "$0")/.."
scripts/build.sh
rm -rf demo && mkdir demo
BIN="$PWD/build/bin"
export BIN
run_part() {
    echo "== $(dirname "$1")"
    (cd demo && sh "../$1")
}
for part in examples/*/demo.sh; do
    case "$part" in
    examples/atrdisk/*) ;;  # the disk image takes what the others made: last
    *) run_part "$part" ;;
    esac
done
run_part examples/atrdisk/demo.sh
echo "== the converted files are in demo/"
