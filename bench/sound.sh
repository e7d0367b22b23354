#!/bin/sh
# sndpack and sndnybl against cat: each converter within 1.3 times cat of a
# file the size of the larger of its input and its output, on tmpfs and on
# a disk's page cache; a run on a 1 KB recording no slower than cat of it;
# peak memory flat with the input's size; and against sox writing the same
# samples as raw 8-bit bytes, when sox is installed.
#
#     bench/sound.sh [size of the recording in MiB, default 256]
#
# bench/common.sh says how to change the places, rounds and runs.
set -eu
. "$(dirname "$0")/common.sh"
MIB=${1:-256}
needs_programs sndpack sndnybl

# make_wav <file> <bytes of samples>: an 8-bit mono recording of 22050 Hz.
make_wav() {
    python3 - "$1" "$2" <<'PY'
import struct, sys
path, size = sys.argv[1], int(sys.argv[2])
with open(path, "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", (36 + size) & 0xFFFFFFFF) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, 22050, 22050, 1, 8) + b"data" +
              struct.pack("<I", size & 0xFFFFFFFF))
    block = bytes((i * 37) & 0xFF for i in range(1 << 20))
    while size > 0:
        out.write(block[:size])
        size -= min(size, len(block))
PY
}

first=""
for place in $BENCH_PLACES; do
    enter_place "$place"
    if [ -z "$first" ]; then
        first=$WORK
        make_wav "$WORK/in.wav" $((MIB * 1024 * 1024))
        make_wav "$WORK/small.wav" $((1024 - 44))
        make_wav "$WORK/medium.wav" $((4 * 1024 * 1024))
    else
        cp "$first/in.wav" "$WORK/"
    fi
    for program in sndpack sndnybl; do
        converter_block "$program" "$WORK/in.wav" "$WORK/out.smp" \
            "$BIN/$program $WORK/in.wav $WORK/out.smp"
    done
    if command -v sox >/dev/null; then
        peer_block "sndpack against sox writing raw 8-bit samples" \
            sndpack "$BIN/sndpack $WORK/in.wav $WORK/sndpack.out" \
            sox "sox $WORK/in.wav -t u8 $WORK/sox.out"
    fi
    if [ "$WORK" = "$first" ]; then
        startup_block "$WORK/small.wav" \
            sndpack "$BIN/sndpack $WORK/small.wav $WORK/sndpack.out" \
            sndnybl "$BIN/sndnybl $WORK/small.wav $WORK/sndnybl.out"
        memory_block "$WORK/small.wav" "$WORK/medium.wav" "$WORK/in.wav" -- \
            sndpack "$BIN/sndpack {in} $WORK/sndpack.out" \
            sndnybl "$BIN/sndnybl {in} $WORK/sndnybl.out"
    fi
done
