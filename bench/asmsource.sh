#!/bin/sh
# srcbytes, srcquote and srclines against cat: each converter within 1.3
# times cat of a file the size of the larger of its input and its output, on
# tmpfs and on a disk's page cache, and in each --syntax= dialect (in the
# first place only: a dialect changes the work, not the files); a run on a 1
# KB input no slower than cat of it; peak memory flat with the input's size;
# and against peer tools that write nearly the same text:
#
#   srcbytes  against  od -An -v -tu1 -w15   (15 decimal numbers a line)
#   srcquote  against  xxd -i                 (a C array of every byte)
#   srclines  against  awk padding each line to 70 characters (gawk and mawk)
#
#     bench/asmsource.sh [size of the inputs in MiB, default 256]
#
# bench/common.sh says how to change the places, rounds and runs.
set -eu
. "$(dirname "$0")/common.sh"
MIB=${1:-256}
needs_programs srcbytes srcquote srclines

# make_text <file> <bytes>: assembler-like lines of 0 to 120 characters
# with CR LF line ends.
make_text() {
    python3 - "$1" "$2" <<'PY'
import random, sys
random.seed(1)
words = b"lda sta ldx #$ff jsr loop ; comment text 'quoted' label: db 1,2,3".split()
lines = []
for _ in range(4096):
    line = b" ".join(random.choice(words) for _ in range(random.randint(0, 18)))[:120]
    lines.append(line + b"\r\n")
chunk = b"".join(lines)
size = int(sys.argv[2])
with open(sys.argv[1], "wb") as out:
    while size > 0:
        out.write(chunk[:size])
        size -= min(size, len(chunk))
PY
}

first=""
for place in $BENCH_PLACES; do
    enter_place "$place"
    if [ -z "$first" ]; then
        first=$WORK
        head -c "${MIB}M" /dev/urandom >"$WORK/in.bin"
        make_text "$WORK/in.txt" $((MIB * 1024 * 1024))
        head -c 1024 /dev/urandom >"$WORK/small.bin"
        make_text "$WORK/small.txt" 1024
        head -c 4M /dev/urandom >"$WORK/medium.bin"
        make_text "$WORK/medium.txt" $((4 * 1024 * 1024))
    else
        cp "$first/in.bin" "$first/in.txt" "$WORK/"
    fi
    converter_block srcbytes "$WORK/in.bin" "$WORK/out.asm" \
        "$BIN/srcbytes $WORK/in.bin $WORK/out.asm"
    converter_block srcquote "$WORK/in.bin" "$WORK/out.asm" \
        "$BIN/srcquote $WORK/in.bin $WORK/out.asm"
    converter_block srclines "$WORK/in.txt" "$WORK/out.asm" \
        "$BIN/srclines $WORK/in.txt $WORK/out.asm"
    if [ "$WORK" = "$first" ]; then
        for dialect in ca65 mads xasm atasm xa; do
            converter_block "srcbytes-$dialect" "$WORK/in.bin" "$WORK/out.asm" \
                "$BIN/srcbytes --syntax=$dialect $WORK/in.bin $WORK/out.asm"
            converter_block "srcquote-$dialect" "$WORK/in.bin" "$WORK/out.asm" \
                "$BIN/srcquote --syntax=$dialect $WORK/in.bin $WORK/out.asm"
            converter_block "srclines-$dialect" "$WORK/in.txt" "$WORK/out.asm" \
                "$BIN/srclines --syntax=$dialect $WORK/in.txt $WORK/out.asm"
        done
    fi
    if command -v od >/dev/null; then
        peer_block "srcbytes against od" \
            srcbytes "$BIN/srcbytes $WORK/in.bin $WORK/srcbytes.out" \
            od "od -An -v -tu1 -w15 $WORK/in.bin >$WORK/od.out"
    fi
    if command -v xxd >/dev/null; then
        peer_block "srcquote against xxd -i" \
            srcquote "$BIN/srcquote $WORK/in.bin $WORK/srcquote.out" \
            xxd "xxd -i $WORK/in.bin >$WORK/xxd.out"
    fi
    set --
    for awk in gawk mawk; do
        if command -v "$awk" >/dev/null; then
            set -- "$@" "$awk" "$awk '{ printf \"%-70s\\n\", \$0 }' $WORK/in.txt >$WORK/$awk.out"
        fi
    done
    if [ $# -eq 0 ] && command -v awk >/dev/null; then
        set -- awk "awk '{ printf \"%-70s\\n\", \$0 }' $WORK/in.txt >$WORK/awk.out"
    fi
    if [ $# -gt 0 ]; then
        peer_block "srclines against awk" \
            srclines "$BIN/srclines $WORK/in.txt $WORK/srclines.out" "$@"
    fi
    if [ "$WORK" = "$first" ]; then
        startup_block "$WORK/small.bin" \
            srcbytes "$BIN/srcbytes $WORK/small.bin $WORK/srcbytes.out" \
            srcquote "$BIN/srcquote $WORK/small.bin $WORK/srcquote.out" \
            srclines "$BIN/srclines $WORK/small.txt $WORK/srclines.out"
        memory_block "$WORK/small.bin" "$WORK/medium.bin" "$WORK/in.bin" -- \
            srcbytes "$BIN/srcbytes {in} $WORK/srcbytes.out" \
            srcquote "$BIN/srcquote {in} $WORK/srcquote.out"
        memory_block "$WORK/small.txt" "$WORK/medium.txt" "$WORK/in.txt" -- \
            srclines "$BIN/srclines {in} $WORK/srclines.out"
    fi
done
