#!/bin/sh
# Every bench of the suite, one after the other, each block with the load
# average seen, each ratio next to its goal:
#
#     bench/run.sh [size in MiB of the converters' inputs ...]   (default 256)
#
# for example `bench/run.sh 16 256 1024` for the sizes the goals hold at.
# Best run on a quiet machine; bench/common.sh says how to change the
# places, rounds and runs. lptrecv's figures come last when its bench
# program is built (with the tests).
set -eu
. "$(dirname "$0")/common.sh"
cd "$BENCH_ROOT"
sizes=${*:-256}

echo "== $(date -u '+%Y-%m-%d %H:%M UTC'), $(uname -sr), $(nproc) processors:" \
    "$(awk -F': ' '/model name/ {print $2; exit}' /proc/cpuinfo)"
echo "   $(cat --version | head -1); places: $BENCH_PLACES"
libraries sndpack sndnybl to9b from9b picquad srcbytes srcquote srclines
for size in $sizes; do
    sh bench/sound.sh "$size"
    sh bench/preview.sh "$size"
    sh bench/lineends.sh "$size"
    sh bench/asmsource.sh "$size"
done
sh bench/picture.sh
if [ -x "$BIN/lptrecv_bench" ]; then
    sh bench/lptrecv.sh
fi
