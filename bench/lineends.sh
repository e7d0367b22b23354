#!/bin/sh
# Throughput and memory of to9b and from9b against tr doing the comparable
# byte mapping on the same files, in the same run. Run by hand from the
# repository root after building: bench/lineends.sh [build/bin]
#
# Times are whole processes on page-cached files (hyperfine, warm-up runs
# first); the ratio is converter / tr, so 1.00 or less means as fast as tr.
# Peak memory is the maximum resident set size from /usr/bin/time on a
# 1 GiB input.
set -eu

BIN=$(cd "${1:-build/bin}" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/lineends-bench.XXXXXX")
trap 'rm -rf "$WORK"' EXIT INT TERM
cd "$WORK"

# Text of lines of varying length (0 to 99 characters). PC text ends lines
# with CR LF, ATARI text with 155.
make_text() { # size-in-MiB line-end-octal file
    awk -v mib="$1" 'BEGIN {
        srand(1)
        alphabet = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789 .,;:"
        for (i = 0; i < 4096; i++) {
            n = int(rand() * 100); line = ""
            for (j = 0; j < n; j++) line = line substr(alphabet, int(rand() * length(alphabet)) + 1, 1)
            lines[i] = line
        }
        total = mib * 1048576; written = 0; i = 0
        while (written < total) { printf "%s\n", lines[i % 4096]; written += length(lines[i % 4096]) + 1; i++ }
    }' | head -c "$(($1 * 1048576))" | case "$2" in
        crlf) sed 's/$/\r/' ;;
        atari) tr '\n' '\233' ;;
    esac >"$3"
}

echo "making the inputs ..."
make_text 256 crlf pc256.txt
make_text 256 atari atari256.txt
make_text 1024 crlf pc1g.txt
make_text 1024 atari atari1g.txt

ratio() { # json-of-hyperfine
    python3 -c '
import json, sys
r = json.load(open(sys.argv[1]))["results"]
ours, peer = r[0]["mean"], r[1]["mean"]
print("  %-8s %.3f s   tr %.3f s   ratio %.2f" % (sys.argv[2], ours, peer, ours / peer))
' "$1" "$2"
}

echo "whole-process time on 256 MiB (mean of hyperfine runs)"
hyperfine --warmup 2 --runs 10 --export-json to9b.json \
    -n to9b "$BIN/to9b pc256.txt out.txt" \
    -n tr "tr '\n' '\233' < pc256.txt > out.txt" >/dev/null
ratio to9b.json to9b
hyperfine --warmup 2 --runs 10 --export-json from9b.json \
    -n from9b "$BIN/from9b atari256.txt out.txt" \
    -n tr "tr '\233' '\n' < atari256.txt > out.txt" >/dev/null
ratio from9b.json from9b

echo "peak resident set size on 1 GiB"
for run in "to9b pc1g.txt" "from9b atari1g.txt"; do
    set -- $run
    /usr/bin/time -f "  $1 %M KiB, %e s" "$BIN/$1" "$2" out.txt >/dev/null
done
/usr/bin/time -f "  tr %M KiB, %e s" tr '\n' '\233' <pc1g.txt >out.txt
