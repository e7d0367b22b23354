#!/bin/sh
# How close the GFX pictures of each way of making them come to the
# photographs they are made of, as the ATARI shows them (gfx2bmp's preview):
# pic2gfx with each of its ditherings, the README's Pillow recipe then
# picquad, and ImageMagick's -remap onto four ATARI colours chosen by
# -colors 4, dithered. The figure is the mean OKLab distance (L from 0 to
# 100) between the photograph, fitted the same way, and the preview, both
# blurred a little (bench/picture_quality.py says how). Goal: pic2gfx's
# default has the smallest on every photograph. pic2gfx --lines, the
# line-colour picture, is measured beside them, against the default: goal at
# most 0.7 times its error on every photograph.
#
#     bench/picture_quality.sh [photographs ...]
#
# By default the photographs of Debian's mate-backgrounds package
# (/usr/share/backgrounds/mate/nature/*.jpg: apt-get install mate-backgrounds).
# Needs Debian's python3 with Pillow and NumPy (python3-pil, python3-numpy) and
# ImageMagick; run by hand.
set -eu
. "$(dirname "$0")/common.sh"
needs_programs pic2gfx picquad gfx2bmp
PYTHON=/usr/bin/python3
if ! "$PYTHON" -c "import numpy, PIL" 2>/dev/null; then
    echo "bench: needs $PYTHON with Pillow and NumPy (apt-get install python3-pil python3-numpy)" >&2
    exit 1
fi
command -v convert >/dev/null || { echo "bench: needs ImageMagick (apt-get install imagemagick)" >&2; exit 1; }
if [ $# -eq 0 ]; then
    set -- /usr/share/backgrounds/mate/nature/*.jpg
    [ -e "$1" ] || { echo "bench: apt-get install mate-backgrounds, or name the photographs" >&2; exit 1; }
fi
echo "== the error of each method (mean OKLab distance x 100 after a blur; smaller is closer)"
"$PYTHON" "$BENCH_ROOT/bench/picture_quality.py" "$BIN" "$@"
