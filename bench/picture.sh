#!/bin/sh
# Time and memory of picquad against ImageMagick's four-colour reduction
# (convert IN -colors 4 OUT) on the same 8-bit BMPs, as ratios, and picquad's
# time per pixel over growing pictures. Run by hand: bench/picture.sh
# Needs hyperfine, python3 and Debian's imagemagick package.
set -eu
cd "$(dirname "$0")/.."
BIN="$PWD/build/bin"
CONVERT=${CONVERT:-/usr/bin/convert}
if ! "$CONVERT" -version 2>/dev/null | grep -q ImageMagick; then
    echo "ImageMagick's convert is missing: apt-get install imagemagick" >&2
    exit 1
fi
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

make_bmp() {  # make_bmp <file> <width> <height>
    python3 - "$@" <<'PY'
import struct, sys
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
stride = (width + 3) & ~3
table = b"".join(bytes(((k * 5) & 255, (k * 3) & 255, k, 0)) for k in range(256))
offset = 14 + 40 + len(table)
with open(path, "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", offset + stride * height, 0, 0, offset))
    out.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, stride * height,
                          2835, 2835, 0, 0))
    out.write(table)
    for y in range(height):
        row = bytes(((x >> 3) ^ (y >> 3)) & 255 for x in range(width))
        out.write(row + bytes(stride - width))
PY
}

make_bmp "$WORK/small.bmp" 320 200
make_bmp "$WORK/large.bmp" 4096 4096

ratio() {  # ratio <json> <label>
    python3 - "$1" "$2" <<'PY'
import json, sys
runs = {r["command"]: r["median"] for r in json.load(open(sys.argv[1]))["results"]}
p, c = runs["picquad"], runs["convert"]
print(f"{sys.argv[2]}: picquad {p*1000:.1f} ms, convert {c*1000:.1f} ms, "
      f"convert / picquad = {c/p:.1f}")
PY
}

echo "== 320 x 200"
hyperfine -N --warmup 3 --runs 30 --export-json "$WORK/small.json" \
    -n picquad "$BIN/picquad $WORK/small.bmp $WORK/small.gfx" \
    -n convert "$CONVERT $WORK/small.bmp -colors 4 $WORK/small.out.bmp" >/dev/null
ratio "$WORK/small.json" "320 x 200"

echo "== 4096 x 4096"
hyperfine -N --warmup 1 --runs 5 --export-json "$WORK/large.json" \
    -n picquad "$BIN/picquad $WORK/large.bmp $WORK/large.gfx" \
    -n convert "$CONVERT $WORK/large.bmp -colors 4 $WORK/large.out.bmp" >/dev/null
ratio "$WORK/large.json" "4096 x 4096"

echo "== peak memory on 4096 x 4096 (16 MiB of pixels)"
/usr/bin/time -f "picquad: %M KiB peak RSS" "$BIN/picquad" "$WORK/large.bmp" "$WORK/large.gfx" >/dev/null
/usr/bin/time -f "convert: %M KiB peak RSS" "$CONVERT" "$WORK/large.bmp" -colors 4 "$WORK/large.out.bmp"

echo "== picquad time per pixel (linear in the number of pixels)"
for side in 1024 2048 4096; do
    [ -f "$WORK/p$side.bmp" ] || make_bmp "$WORK/p$side.bmp" $side $side
    hyperfine -N --warmup 2 --runs 10 --export-json "$WORK/p$side.json" \
        "$BIN/picquad $WORK/p$side.bmp $WORK/p$side.gfx" >/dev/null
    python3 - "$WORK/p$side.json" $side <<'PY'
import json, sys
median = json.load(open(sys.argv[1]))["results"][0]["median"]
side = int(sys.argv[2])
print(f"{side} x {side}: {median*1000:.1f} ms, {median*1e9/side/side:.2f} ns per pixel")
PY
done
