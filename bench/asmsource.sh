#!/bin/sh
# Throughput and memory of srcquote, srclines and srcbytes against peer tools
# that write nearly the same text, on the same page-cached inputs in the same
# run. Run by hand: sh bench/asmsource.sh [size in MiB, default 256]
#
#   srcbytes  against  od -An -v -tu1 -w15   (15 decimal numbers a line)
#   srcquote  against  xxd -i                 (a C array of every byte)
#   srclines  against  awk padding each line to 70 characters
#
# Then the peak resident memory of each program on a 1 GiB input.
set -eu
cd "$(dirname "$0")/.."
BIN=${BIN:-$PWD/build/bin}
SIZE_MIB=${1:-256}
for tool in hyperfine /usr/bin/time od xxd awk python3; do
    command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
for program in srcquote srclines srcbytes; do
    [ -x "$BIN/$program" ] || { echo "build first: $BIN/$program is missing" >&2; exit 1; }
done

WORK=$(mktemp -d "${BENCH_DIR:-/dev/shm}/asmsource-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM

echo "== inputs: ${SIZE_MIB} MiB binary and text in $WORK"
head -c "${SIZE_MIB}M" /dev/urandom >"$WORK/in.bin"
# Text with CR LF line ends, lines of 0 to 120 characters.
python3 - "$WORK/in.txt" "$SIZE_MIB" <<'PY'
import random, sys
random.seed(1)
words = b"lda sta ldx #$ff jsr loop ; comment text 'quoted' label: db 1,2,3".split()
lines = []
for _ in range(4096):
    line = b" ".join(random.choice(words) for _ in range(random.randint(0, 18)))[:120]
    lines.append(line + b"\r\n")
chunk = b"".join(lines)
size = int(sys.argv[2]) << 20
with open(sys.argv[1], "wb") as out:
    written = 0
    while written < size:
        part = chunk[: size - written]
        out.write(part)
        written += len(part)
PY
cat "$WORK/in.bin" "$WORK/in.txt" >/dev/null  # in the page cache before any run

compare() {  # name, our command, peer command
    hyperfine --style basic --warmup 0 --runs 3 --export-json "$WORK/$1.json" \
        -n "$1" "$2" -n peer "$3" >/dev/null
    rm -f "$WORK/out" "$WORK/peer.out"
    python3 - "$WORK/$1.json" "$SIZE_MIB" <<'PY'
import json, sys
ours, peer = json.load(open(sys.argv[1]))["results"]
mib = int(sys.argv[2])
print(f"{ours['command']:>9}: {ours['mean']:7.3f} s ({mib / ours['mean']:6.0f} MiB/s)"
      f"  peer: {peer['mean']:7.3f} s ({mib / peer['mean']:6.0f} MiB/s)"
      f"  peer/ours: {peer['mean'] / ours['mean']:5.2f}x")
PY
}

echo "== mean wall time of whole processes (3 runs; ratio > 1: ours is faster)"
compare srcbytes "$BIN/srcbytes $WORK/in.bin $WORK/out" \
    "od -An -v -tu1 -w15 $WORK/in.bin >$WORK/peer.out"
compare srcquote "$BIN/srcquote $WORK/in.bin $WORK/out" \
    "xxd -i $WORK/in.bin >$WORK/peer.out"
compare srclines "$BIN/srclines $WORK/in.txt $WORK/out" \
    "awk '{ printf \"%-70s\\n\", \$0 }' $WORK/in.txt >$WORK/peer.out"

echo "== peak resident memory on a 1 GiB input (output to /dev/null)"
rm -f "$WORK/in.bin" "$WORK/in.txt"
head -c 1G /dev/urandom >"$WORK/big"
for program in srcbytes srcquote srclines; do
    /usr/bin/time -f "$program: %M KiB peak, %e s" "$BIN/$program" "$WORK/big" /dev/null >/dev/null
done
