#!/bin/sh
# to9b and from9b against cat: each converter within 1.3 times cat of a file
# the size of the larger of its input and its output, on tmpfs and on a
# disk's page cache; a run on a 1 KB text no slower than cat of it; peak
# memory flat with the input's size; and against tr doing the comparable
# byte mapping.
#
#     bench/lineends.sh [size of the texts in MiB, default 256]
#
# bench/common.sh says how to change the places, rounds and runs.
set -eu
. "$(dirname "$0")/common.sh"
MIB=${1:-256}
needs_programs to9b from9b

# make_text <pc-file> <atari-file> <bytes>: the same lines of 0 to 99
# characters, ended with CR LF in the one and with 155 in the other.
make_text() {
    python3 - "$1" "$2" "$3" <<'PY'
import random, sys
pc_path, atari_path, size = sys.argv[1], sys.argv[2], int(sys.argv[3])
random.seed(155)
letters = b"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:"
lines = [bytes(random.choice(letters) for _ in range(random.randrange(100))) for _ in range(4096)]
pc_block = b"".join(line + b"\r\n" for line in lines)
atari_block = b"".join(line + b"\x9b" for line in lines)
for path, block in ((pc_path, pc_block), (atari_path, atari_block)):
    left = size
    with open(path, "wb") as out:
        while left > 0:
            out.write(block[:left])
            left -= min(left, len(block))
PY
}

first=""
for place in $BENCH_PLACES; do
    enter_place "$place"
    if [ -z "$first" ]; then
        first=$WORK
        make_text "$WORK/pc.txt" "$WORK/atari.txt" $((MIB * 1024 * 1024))
        make_text "$WORK/small-pc.txt" "$WORK/small-atari.txt" 1024
        make_text "$WORK/medium-pc.txt" "$WORK/medium-atari.txt" $((4 * 1024 * 1024))
    else
        cp "$first/pc.txt" "$first/atari.txt" "$WORK/"
    fi
    converter_block to9b "$WORK/pc.txt" "$WORK/out.txt" "$BIN/to9b $WORK/pc.txt $WORK/out.txt"
    converter_block from9b "$WORK/atari.txt" "$WORK/out.txt" \
        "$BIN/from9b $WORK/atari.txt $WORK/out.txt"
    peer_block "to9b against tr mapping LF to 155" \
        to9b "$BIN/to9b $WORK/pc.txt $WORK/to9b.out" \
        tr "tr '\\n' '\\233' <$WORK/pc.txt >$WORK/tr.out"
    peer_block "from9b against tr mapping 155 to LF" \
        from9b "$BIN/from9b $WORK/atari.txt $WORK/from9b.out" \
        tr "tr '\\233' '\\n' <$WORK/atari.txt >$WORK/tr.out"
    if [ "$WORK" = "$first" ]; then
        startup_block "$WORK/small-pc.txt" \
            to9b "$BIN/to9b $WORK/small-pc.txt $WORK/to9b.out" \
            from9b "$BIN/from9b $WORK/small-atari.txt $WORK/from9b.out"
        memory_block "$WORK/small-pc.txt" "$WORK/medium-pc.txt" "$WORK/pc.txt" -- \
            to9b "$BIN/to9b {in} $WORK/to9b.out" \
            from9b "$BIN/from9b {in} $WORK/from9b.out"
    fi
done
