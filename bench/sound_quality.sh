#!/bin/sh
# How much of each recording the sample files of each way of making them
# keep, as the ATARI plays them (smp2wav's preview): snd2smp with each of
# its ditherings, and the README's sox recipe then sndpack. The figure is
# the segmental signal-to-noise ratio in the speech band between the
# recording resampled to 7936 Hz and the preview (bench/sound_quality.py
# says how). Goal: snd2smp's default at least 4 dB above the recipe on every
# recording, and at least 50x real time on one core.
#
#     bench/sound_quality.sh [recordings ...]
#
# By default speech that espeak-ng makes (three voices) and the sounds of
# Debian's sound-theme-freedesktop package
# (apt-get install espeak-ng sound-theme-freedesktop). Needs sox and
# Debian's python3 with NumPy (python3-numpy); run by hand.
set -eu
. "$(dirname "$0")/common.sh"
needs_programs snd2smp sndpack smp2wav
PYTHON=/usr/bin/python3
if ! "$PYTHON" -c "import numpy" 2>/dev/null; then
    echo "bench: needs $PYTHON with NumPy (apt-get install python3-numpy)" >&2
    exit 1
fi
command -v sox >/dev/null || { echo "bench: needs sox (apt-get install sox)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ $# -eq 0 ]; then
    command -v espeak-ng >/dev/null ||
        { echo "bench: apt-get install espeak-ng, or name the recordings" >&2; exit 1; }
    sounds=/usr/share/sounds/freedesktop/stereo
    [ -d "$sounds" ] ||
        { echo "bench: apt-get install sound-theme-freedesktop, or name the recordings" >&2; exit 1; }
    text="The quick brown fox jumps over the lazy dog. Ready when you are: press start to play."
    espeak-ng -v en -w "$work/speech-en.wav" "$text"
    espeak-ng -v en-us+f3 -s 140 -w "$work/speech-f3.wav" "$text"
    espeak-ng -v de -w "$work/speech-de.wav" "Guten Morgen. Das ist ein Test des Atari Klangs, leise und laut."
    set -- "$work"/speech-*.wav "$sounds"/bell.oga "$sounds"/complete.oga "$sounds"/message.oga \
        "$sounds"/dialog-warning.oga "$sounds"/phone-incoming-call.oga "$sounds"/service-login.oga \
        "$sounds"/audio-test-signal.oga
fi
echo "== segmental signal-to-noise ratio of each method, in dB (larger keeps more)"
"$PYTHON" "$BENCH_ROOT/bench/sound_quality.py" "$BIN" "$@"
