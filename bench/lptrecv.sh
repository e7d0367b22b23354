#!/bin/sh
# Figures for lptrecv against the simulated ATARI sender (no parallel port
# needed): the receive loop's cost per status read, the processor time of a
# 61,442-byte transfer drawn into a pseudo-terminal against plain output,
# and the whole plain run's wall time and memory.
#
#     bench/lptrecv.sh [ROUNDS]      (after scripts/build.sh with the tests)
set -eu
. "$(dirname "$0")/common.sh"
ROUNDS="${1:-21}"
needs_programs lptrecv_bench lptrecv_sim

"$BIN/lptrecv_bench" "$BIN" "$ROUNDS" </dev/null

enter_place "${TMPDIR:-/tmp}"
head -c 61442 /dev/urandom >"$WORK/sent.bin"
cd "$WORK"
interleave time --rounds "$ROUNDS" --prepare "rm -f atari.*" \
    --title "lptrecv's whole plain run of a 61,442-byte transfer, in $PLACE" \
    --run lptrecv_sim "$BIN/lptrecv_sim sent.bin"
interleave memory --runs 3 --title "lptrecv's whole plain run, peak memory" \
    --prepare "rm -f atari.*" --input "61,442 bytes" sent.bin --run lptrecv_sim "$BIN/lptrecv_sim {in}"
