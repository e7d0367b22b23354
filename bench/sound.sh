#!/bin/sh
# Throughput and memory of sndpack and sndnybl against cat, as ratios.
# Run by hand: bench/sound.sh [size-in-MiB for the timing, default 256]
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/build/bin"
MIB=${1:-256}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

make_wav() {  # make_wav <file> <MiB>
    python3 - "$1" "$2" <<'PY'
import struct, sys
path, mib = sys.argv[1], int(sys.argv[2])
size = mib * 1024 * 1024
with open(path, "wb") as out:
    out.write(b"RIFF" + struct.pack("<I", (36 + size) & 0xFFFFFFFF) + b"WAVEfmt " +
              struct.pack("<IHHIIHH", 16, 1, 1, 22050, 22050, 1, 8) + b"data" +
              struct.pack("<I", size & 0xFFFFFFFF))
    block = bytes((i * 37) & 0xFF for i in range(1 << 20))
    for _ in range(mib):
        out.write(block)
PY
}

make_wav "$WORK/in.wav" "$MIB"
cat "$WORK/in.wav" >/dev/null  # into the page cache

echo "== time on a $MIB MiB WAV (page-cached)"
hyperfine --warmup 2 --runs 10 --export-json "$WORK/times.json" \
    -n cat "cat $WORK/in.wav > $WORK/out.cat" \
    -n sndpack "$BIN/sndpack $WORK/in.wav $WORK/out.smp > /dev/null" \
    -n sndnybl "$BIN/sndnybl $WORK/in.wav $WORK/out.dig > /dev/null" >/dev/null
python3 - "$WORK/times.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for name in ("sndpack", "sndnybl"):
    print(f"{name}: {runs[name]*1000:.1f} ms, cat {runs['cat']*1000:.1f} ms, "
          f"ratio {runs[name]/runs['cat']:.2f} (limit 3.00)")
PY

echo "== peak memory on a 1 GiB WAV"
rm -f "$WORK/in.wav" "$WORK"/out.*
make_wav "$WORK/big.wav" 1024
for program in sndpack sndnybl; do
    /usr/bin/time -f "$program: %M KiB peak RSS (limit 8192)" \
        "$BIN/$program" "$WORK/big.wav" "$WORK/big.out" >/dev/null
    rm -f "$WORK/big.out"
done
