#!/bin/sh
# Figures for lptrecv against the simulated ATARI sender (no parallel port
# needed): the receive loop's cost per status read, the processor time of a
# 61,442-byte transfer drawn into a pseudo-terminal against plain output,
# and the whole plain run's wall time and memory.
#
#     bench/lptrecv.sh [ROUNDS]      (after scripts/build.sh with the tests)
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/build/bin"
ROUNDS="${1:-21}"
for tool in lptrecv_bench lptrecv_sim; do
    [ -x "$BIN/$tool" ] || { echo "bench: $BIN/$tool is missing (build with the tests)"; exit 1; }
done

"$BIN/lptrecv_bench" "$BIN" "$ROUNDS" </dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 61442 /dev/urandom >"$work/sent.bin"
cd "$work"
echo "whole plain run, wall time:"
hyperfine --warmup 3 --runs "$ROUNDS" --prepare 'rm -f atari.*' \
    "$BIN/lptrecv_sim sent.bin </dev/null >/dev/null"
echo "whole plain run, peak memory:"
/usr/bin/time -f "  %M KB resident, %e s" "$BIN/lptrecv_sim" sent.bin </dev/null >/dev/null
