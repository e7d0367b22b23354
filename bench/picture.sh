#!/bin/sh
# picquad against the peer tools that reduce a picture to four colours
# (ImageMagick's `convert IN -colors 4 OUT` and Pillow's quantize, where
# installed): ahead of them at every size; its time per pixel flat from
# 1024 x 1024 up (linear); its memory about 1.25 bytes a pixel; and a run on
# a picture of about 1 KB no slower than cat of it.
#
#     bench/picture.sh [largest side, default 8192]
#
# The peers take minutes and gigabytes on the largest pictures: they run up
# to BENCH_PEER_SIDE (default 4096). bench/common.sh says how to change the
# places, rounds and runs.
set -eu
. "$(dirname "$0")/common.sh"
LARGEST=${1:-8192}
PEER_SIDE=${BENCH_PEER_SIDE:-4096}
needs_programs picquad

# The peers found on this machine.
PEERS="" CONVERT=""
for convert in magick convert; do
    if command -v "$convert" >/dev/null && "$convert" -version 2>/dev/null | grep -q ImageMagick; then
        PEERS="$PEERS imagemagick" CONVERT=$convert
        break
    fi
done
if python3 -c "import PIL" 2>/dev/null; then
    PEERS="$PEERS pillow"
fi

# peer_command <peer> <picture> <output>: the peer's command, writing a BMP.
peer_command() {
    case $1 in
        imagemagick) echo "$CONVERT $2 -colors 4 $3.bmp" ;;
        pillow)
            echo "python3 -c 'import sys; from PIL import Image; \
Image.open(sys.argv[1]).quantize(colors=4).save(sys.argv[2])' $2 $3.bmp"
            ;;
    esac
}

# make_bmp <file> <width> <height>: an 8-bit picture of checks in every colour.
make_bmp() {
    python3 - "$@" <<'PY'
import struct, sys
path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
stride = (width + 3) & ~3
table = b"".join(bytes(((k * 5) & 255, (k * 3) & 255, k, 0)) for k in range(256))
offset = 14 + 40 + len(table)
rows = [bytes(((x >> 3) ^ (y >> 3)) & 255 for x in range(width)) + bytes(stride - width)
        for y in range(256)]
with open(path, "wb") as out:
    out.write(b"BM" + struct.pack("<IHHI", offset + stride * height, 0, 0, offset))
    out.write(struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, stride * height,
                          2835, 2835, 0, 0))
    out.write(table)
    for y in range(height):
        out.write(rows[y & 255])
PY
}

# time_picture <width> <height>: picquad, cat of the picture and the peers,
# the medians into WORK/t<width>.json.
time_picture() {
    picture=$WORK/p$1x$2.bmp
    rounds=$BENCH_ROUNDS
    peers=""
    if [ $(($1 * $2)) -le $((PEER_SIDE * PEER_SIDE)) ] && [ -n "$PEERS" ]; then
        rounds=$BENCH_PEER_ROUNDS peers=$PEERS
    fi
    width=$1 height=$2
    set -- --run picquad "$BIN/picquad $picture $WORK/picquad.out" \
        --run cat-input "cat $picture >$WORK/cat.out" --ratio picquad/cat-input -
    for peer in $peers; do
        set -- "$@" --run "$peer" "$(peer_command "$peer" "$picture" "$WORK/$peer.out")" \
            --ratio "$peer/picquad" ">=1"
    done
    interleave time --rounds "$rounds" --json "$WORK/t$width.json" \
        --title "picquad on $width x $height, in $PLACE (peer / picquad above 1: picquad is faster)" \
        --prepare "rm -f $WORK/*.out $WORK/*.out.bmp" "$@"
}

# Time and memory per pixel, both beyond what the 320 x 200 run takes: the
# start, and the memory of any process.
per_pixel() {
    python3 - "$WORK" $sides <<'PY'
import json, sys
work, sides = sys.argv[1], [int(side) for side in sys.argv[2:]]
extra_pixels = {side: side * side - 320 * 200 for side in sides}
start = json.load(open(f"{work}/t320.json"))["picquad"]
times = {side: (json.load(open(f"{work}/t{side}.json"))["picquad"] - start)
               / extra_pixels[side] * 1e9 for side in sides}
print("== picquad's time a pixel, beyond the start (linear: the largest's within 1.25 times"
      " the smallest's)")
print("   " + "  ".join(f"{side} x {side}: {ns:.2f} ns" for side, ns in times.items()))
growth = times[sides[-1]] / times[sides[0]]
print(f"   {sides[-1]} against {sides[0]}: {growth:.2f}  goal <= 1.25"
      f"  {'ok' if growth <= 1.25 else 'MISSED'}")
peaks = json.load(open(f"{work}/memory.json"))["picquad"]
print("== picquad's memory a pixel, beyond the 320 x 200 run's peak (goal: about 1.25 bytes,"
      " at most 1.35)")
for side, kib in zip(sides, peaks[1:]):
    bytes_a_pixel = (kib - peaks[0]) * 1024 / extra_pixels[side]
    print(f"   {side} x {side}: {kib} KiB at the peak, {bytes_a_pixel:.2f} bytes a pixel"
          f"  {'ok' if bytes_a_pixel <= 1.35 else 'MISSED'}")
PY
}

sides=""
for side in 1024 2048 4096 8192 16384; do
    [ "$side" -le "$LARGEST" ] && sides="$sides $side"
done
first=""
for place in $BENCH_PLACES; do
    enter_place "$place"
    if [ -z "$first" ]; then
        first=$WORK
        make_bmp "$WORK/p16x12.bmp" 16 12
        make_bmp "$WORK/p320x200.bmp" 320 200
        for side in $sides; do
            make_bmp "$WORK/p${side}x$side.bmp" "$side" "$side"
        done
    else
        cp "$first"/*.bmp "$WORK/"
    fi
    time_picture 320 200
    for side in $sides; do
        time_picture "$side" "$side"
    done
    [ "$WORK" = "$first" ] || continue

    startup_block "$WORK/p16x12.bmp" picquad "$BIN/picquad $WORK/p16x12.bmp $WORK/picquad.out"
    set -- --input "320 x 200" "$WORK/p320x200.bmp"
    for side in $sides; do
        set -- "$@" --input "$side x $side" "$WORK/p${side}x$side.bmp"
    done
    interleave memory --title "picquad's peak resident memory, in $PLACE" \
        --json "$WORK/memory.json" --prepare "rm -f $WORK/*.out" "$@" \
        --run picquad "$BIN/picquad {in} $WORK/picquad.out"
    per_pixel
done
