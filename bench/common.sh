# The steps every bench script shares (sourced, never run): where its files
# go, the blocks a converter is measured in, and the one timing helper,
# bench/interleave.py, which runs the commands of a block in interleaved
# rounds and prints each ratio next to its goal.
#
# Set in the environment to change them:
#   BENCH_PLACES        folders to run in, each a kind of storage; default
#                       /dev/shm (tmpfs) and /var/tmp (a disk's page cache)
#   BENCH_ROUNDS        rounds of a converter's block (default 11)
#   BENCH_PEER_ROUNDS   rounds against the peer tools, most of them far
#                       slower (default 3)
#   BENCH_STARTUP_RUNS  runs of one turn of the start-up block, 21 rounds
#                       of them (default 100)
#   BIN                 the programs (default build/bin)

BENCH_ROOT=$(cd "$(dirname "$0")/.." && pwd)
BIN=${BIN:-$BENCH_ROOT/build/bin}
BENCH_PLACES=${BENCH_PLACES:-/dev/shm /var/tmp}
BENCH_ROUNDS=${BENCH_ROUNDS:-11}
BENCH_PEER_ROUNDS=${BENCH_PEER_ROUNDS:-3}
BENCH_STARTUP_RUNS=${BENCH_STARTUP_RUNS:-100}

# The converters' goal: no more than this times the time cat takes to copy
# a file the size of the larger of the input and the output.
BENCH_COPY_GOAL="<=1.3"

command -v python3 >/dev/null || { echo "bench: needs python3" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

interleave() { python3 "$BENCH_ROOT/bench/interleave.py" "$@"; }

# needs_programs <name>...: stops unless the build has made them.
needs_programs() {
    for program in "$@"; do
        [ -x "$BIN/$program" ] || { echo "bench: build first, $BIN/$program is missing" >&2; exit 1; }
    done
}

# Every folder made for the run goes when the script ends.
BENCH_DIRS=""
trap 'rm -rf $BENCH_DIRS' EXIT
trap 'exit 130' INT TERM

# enter_place <folder>: a new folder in it becomes WORK; PLACE names the
# storage it is on.
enter_place() {
    WORK=$(mktemp -d "$1/suite-bench.XXXXXX")
    BENCH_DIRS="$BENCH_DIRS $WORK"
    case $(stat -f -c %T "$1") in
        tmpfs) PLACE="$1 (tmpfs)" ;;
        *) PLACE="$1 ($(stat -f -c %T "$1"), its page cache)" ;;
    esac
}

mib() { python3 -c "import sys; print(f'{int(sys.argv[1]) / 2**20:.1f}')" "$1"; }

# converter_block <name> <input> <output> <command>: the command (writing
# <output> from <input>) against cat of the input and cat of a file the size
# of its output, in interleaved rounds; the goal is on the larger of the two.
converter_block() {
    name=$1 input=$2 output=$3 command=$4
    # Once untimed, for a file the size of its output.
    sh -c "$command" >/dev/null
    cp "$output" "$WORK/output-sized"
    in_size=$(wc -c <"$input")
    out_size=$(wc -c <"$output")
    in_goal=$BENCH_COPY_GOAL out_goal=-
    if [ "$out_size" -gt "$in_size" ]; then
        in_goal=- out_goal=$BENCH_COPY_GOAL
    fi
    cat "$input" "$WORK/output-sized" >/dev/null  # both in the page cache
    interleave time --rounds "$BENCH_ROUNDS" \
        --title "$name: $(mib "$in_size") MiB in, $(mib "$out_size") MiB out, in $PLACE" \
        --prepare "rm -f $output $WORK/cat-input.out $WORK/cat-output.out" \
        --run "$name" "$command" \
        --run "cat-input" "cat $input >$WORK/cat-input.out" \
        --run "cat-output-size" "cat $WORK/output-sized >$WORK/cat-output.out" \
        --ratio "$name/cat-input" "$in_goal" \
        --ratio "$name/cat-output-size" "$out_goal"
    rm -f "$output" "$WORK/output-sized" "$WORK/cat-input.out" "$WORK/cat-output.out"
}

# peer_block <title> <name> <command> <peer> <peer command> [<peer> <command>]...:
# the command against tools that do a like job, in fewer rounds; a ratio
# above 1 says ours is faster. The commands write into WORK's *.out.
peer_block() {
    peer_title=$1 ours=$2
    shift
    # The pairs become the helper's words, at the end of the list.
    pairs=$(($# / 2))
    while [ "$pairs" -gt 0 ]; do
        peer=$1 peer_command=$2
        shift 2
        set -- "$@" --run "$peer" "$peer_command"
        [ "$peer" = "$ours" ] || set -- "$@" --ratio "$peer/$ours" -
        pairs=$((pairs - 1))
    done
    interleave time --rounds "$BENCH_PEER_ROUNDS" --warmup 0 \
        --title "$peer_title, in $PLACE (above 1: ours is faster)" \
        --prepare "rm -f $WORK/*.out" "$@"
    rm -f "$WORK"/*.out
}

# startup_block <small input> <name> <command> [<name> <command>]...: runs
# on a small input against cat of it, many runs a turn.
startup_block() {
    start_input=$1
    shift
    pairs=$(($# / 2))
    while [ "$pairs" -gt 0 ]; do
        set -- "$@" --run "$1" "$2" --ratio "$1/cat" "<=1"
        shift 2
        pairs=$((pairs - 1))
    done
    interleave time --rounds 21 --repeat "$BENCH_STARTUP_RUNS" \
        --title "start-up: a $(wc -c <"$start_input")-byte input, $BENCH_STARTUP_RUNS runs a turn, in $PLACE" \
        --prepare "rm -f $WORK/*.out" --run cat "cat $start_input >$WORK/cat.out" "$@"
    rm -f "$WORK"/*.out
}

# memory_block <input>... -- <name> <command with {in}>...: peak resident
# memory of each command on each input; flat from the last input but one to
# the last is the goal.
memory_block() {
    while [ "$1" != "--" ]; do
        set -- "$@" --input "$(size_label "$1")" "$1"
        shift
    done
    shift
    pairs=0
    for word in "$@"; do
        [ "$word" = "--input" ] && break
        pairs=$((pairs + 1))
    done
    pairs=$((pairs / 2))
    while [ "$pairs" -gt 0 ]; do
        set -- "$@" --run "$1" "$2"
        shift 2
        pairs=$((pairs - 1))
    done
    interleave memory --title "peak resident memory against input size, in $PLACE" \
        --flat 256 --prepare "rm -f $WORK/*.out" "$@"
}

# size_label <file>: its size in bytes, KiB or MiB.
size_label() {
    python3 -c "
import os, sys
size = os.path.getsize(sys.argv[1])
print(f'{size} B' if size < 2**14 else f'{size / 2**10:.0f} KiB' if size < 2**20 else f'{size / 2**20:.0f} MiB')
" "$1"
}

# libraries <program>...: the shared libraries each program loads.
libraries() {
    for program in "$@"; do
        echo "   $program loads: $(ldd "$BIN/$program" | awk '$1 !~ /vdso|ld-linux/ {printf "%s ", $1}')"
    done
}
