#!/bin/sh
# Starts DOSBox with the suite's DOS programs on the PATH (drive D:) and
# FOLDER, the current folder when none is given, as drive C:, with the Polish
# keyboard and code page 852 so that the programs' Polish labels show right.
# The emulated PC runs as fast as the host lets it (scripts/dosbox-speed.conf,
# read after the user's own DOSBox settings): DOSBox's own default, about
# 3000 instructions a millisecond in real mode, is slower than an early 386
# and keeps PIC2GFX busy for minutes. Arguments after FOLDER go to DOSBox as
# they are, for example
#     scripts/dosbox.sh demo -c "SNDPACK CHIRP.WAV CHIRP.SMP"
#     scripts/dosbox.sh demo -c "CONFIG -set cpu cycles=fixed 26800"
# (the second for about the speed of a 486 at 66 MHz). DOSBox runs no more
# than eleven -c commands, five of them this script's.
# A file copied into FOLDER while DOSBox runs shows up after RESCAN.
#
# usage: scripts/dosbox.sh [FOLDER [DOSBOX-ARGUMENTS...]]
set -eu
suite=$(cd "$(dirname "$0")/.." && pwd)
programs="$suite/build/dos"
folder=${1:-.}
[ $# -eq 0 ] || shift

if [ ! -d "$folder" ]; then
    echo "dosbox.sh: $folder is not a folder" >&2
    exit 1
fi
folder=$(cd "$folder" && pwd)
if [ ! -e "$programs/SNDPACK.EXE" ]; then
    echo "dosbox.sh: no DOS programs in $programs: ./scripts/build.sh builds them" >&2
    exit 1
fi
if ! command -v dosbox >/dev/null 2>&1; then
    echo "dosbox.sh: dosbox is not installed: ./scripts/setup.sh installs it" >&2
    exit 1
fi

# The file of the user's settings, which DOSBox reads only when no -conf
# names another (it makes one with its defaults when there is none).
settings=$(dosbox -printconf 2>/dev/null | tail -n 1)
set -- -conf "$suite/scripts/dosbox-speed.conf" "$@"
if [ -f "$settings" ]; then
    set -- -conf "$settings" "$@"
fi

exec dosbox \
    -c "MOUNT C \"$folder\"" \
    -c "MOUNT D \"$programs\"" \
    -c "PATH Z:\\;D:\\" \
    -c "KEYB PL 852" \
    -c "C:" \
    "$@"
