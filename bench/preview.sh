#!/bin/sh
# smp2wav and dig2wav against cat: each preview within 1.2 times cat of a
# file the size of its output (twice its input: two levels a sample byte),
# on tmpfs and on a disk's page cache; a run on a small file no slower than
# cat of it; and peak memory flat with the input's size.
#
#     bench/preview.sh [size of the sample file in MiB, default 256]
#
# bench/common.sh says how to change the places, rounds and runs.
set -eu
. "$(dirname "$0")/common.sh"
MIB=${1:-256}
needs_programs smp2wav dig2wav
BENCH_COPY_GOAL="<=1.2"

# make_sample_file <file> <smp|dig> <sample bytes>: a sample file as sndpack
# or sndnybl writes it, of noise (no byte 0 in SMP, which ends at its 0).
make_sample_file() {
    python3 - "$1" "$2" "$3" <<'PY'
import sys
path, kind, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
smp = kind == "smp"
name = b"voice".ljust(13 if smp else 16, b"\0")
block = bytes(((i * 37) & 0xFF) | (1 if smp else 0) for i in range(1 << 20))
with open(path, "wb") as out:
    out.write(b"DIG" + name + b"\x10\x27\x40")
    while size > 0:
        out.write(block[:size])
        size -= min(size, len(block))
    if smp:
        out.write(b"\0")
PY
}

first=""
for place in $BENCH_PLACES; do
    enter_place "$place"
    if [ -z "$first" ]; then
        first=$WORK
        for kind in smp dig; do
            make_sample_file "$WORK/in.$kind" $kind $((MIB * 1024 * 1024))
            make_sample_file "$WORK/small.$kind" $kind $((1024 - 22))
            make_sample_file "$WORK/medium.$kind" $kind $((4 * 1024 * 1024))
        done
    else
        cp "$first/in.smp" "$first/in.dig" "$WORK/"
    fi
    for kind in smp dig; do
        converter_block "${kind}2wav" "$WORK/in.$kind" "$WORK/out.wav" \
            "$BIN/${kind}2wav $WORK/in.$kind $WORK/out.wav"
    done
    if [ "$WORK" = "$first" ]; then
        startup_block "$WORK/small.smp" \
            smp2wav "$BIN/smp2wav $WORK/small.smp $WORK/smp2wav.out" \
            dig2wav "$BIN/dig2wav $WORK/small.dig $WORK/dig2wav.out"
        memory_block "$WORK/small.dig" "$WORK/medium.dig" "$WORK/in.dig" -- \
            dig2wav "$BIN/dig2wav {in} $WORK/dig2wav.out"
    fi
done
