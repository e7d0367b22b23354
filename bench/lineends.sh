#!/bin/sh
# Throughput and memory of to9b and from9b against tr doing the comparable
# byte mapping on the same file, in the same run, as ratios.
# Run by hand after building: bench/lineends.sh [size-in-MiB for the timing, default 256]
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/build/bin"
MIB=${1:-256}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# make_text <pc-file> <atari-file> <MiB>: the same lines of 0 to 99
# characters, ended with CR LF in the one and with 155 in the other.
make_text() {
    python3 - "$1" "$2" "$3" <<'PY'
import random, sys
pc_path, atari_path, mib = sys.argv[1], sys.argv[2], int(sys.argv[3])
random.seed(155)
letters = b"abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:"
lines = [bytes(random.choice(letters) for _ in range(random.randrange(100))) for _ in range(4096)]
pc_block = b"".join(line + b"\r\n" for line in lines)
atari_block = b"".join(line + b"\x9b" for line in lines)
for path, block in ((pc_path, pc_block), (atari_path, atari_block)):
    size = mib * 1024 * 1024
    with open(path, "wb") as out:
        while size > 0:
            out.write(block[:size])
            size -= min(size, len(block))
PY
}

make_text "$WORK/pc.txt" "$WORK/atari.txt" "$MIB"
cat "$WORK/pc.txt" "$WORK/atari.txt" >/dev/null  # into the page cache

# time_against_tr <label> <output-of-to9b> <output-of-tr> <output-of-from9b> <output-of-tr>
time_against_tr() {
    echo "== time on $MIB MiB of text (page-cached), $1"
    hyperfine --warmup 2 --runs 10 --export-json "$WORK/times.json" \
        -n to9b "$BIN/to9b $WORK/pc.txt $2 > /dev/null" \
        -n "tr to 155" "tr '\\n' '\\233' < $WORK/pc.txt > $3" \
        -n from9b "$BIN/from9b $WORK/atari.txt $4 > /dev/null" \
        -n "tr from 155" "tr '\\233' '\\n' < $WORK/atari.txt > $5" >/dev/null 2>&1
    python3 - "$WORK/times.json" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
for name, peer in (("to9b", "tr to 155"), ("from9b", "tr from 155")):
    print(f"{name}: {runs[name]*1000:.1f} ms, {peer} {runs[peer]*1000:.1f} ms, "
          f"ratio {runs[name]/runs[peer]:.2f} (limit 1.00)")
PY
}

time_against_tr "output to files" \
    "$WORK/out.to9b" "$WORK/out.tr1" "$WORK/out.from9b" "$WORK/out.tr2"
rm -f "$WORK"/out.*
time_against_tr "output to /dev/null" /dev/null /dev/null /dev/null /dev/null

echo "== peak memory on 1 GiB of text"
rm -f "$WORK"/*
make_text "$WORK/pc.txt" "$WORK/atari.txt" 1024
/usr/bin/time -f "to9b: %M KiB peak RSS (limit 8192)" \
    "$BIN/to9b" "$WORK/pc.txt" "$WORK/out" >/dev/null
rm -f "$WORK/out" "$WORK/pc.txt"
/usr/bin/time -f "from9b: %M KiB peak RSS (limit 8192)" \
    "$BIN/from9b" "$WORK/atari.txt" "$WORK/out" >/dev/null
