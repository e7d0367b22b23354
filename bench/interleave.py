#!/usr/bin/env python3
"""Whole processes timed in interleaved rounds, the one timing helper of bench/.

A shared machine's speed drifts from second to second, so commands timed one
after the other are compared at different moments. Here every round runs each
command once, in an order rotated from round to round, and a ratio is the
median of the ratios within the rounds: whatever slows one round slows both
sides of its ratio.

    interleave.py time [--rounds N] [--repeat K] [--prepare CMD] [--title T]
                       [--bytes N] [--json FILE]
                       --run NAME 'COMMAND' ... --ratio A/B GOAL ...

Each COMMAND is split as the shell would split it, with `<FILE` and `>FILE`
(also `< FILE`, `> FILE`) as its standard input and output; without them they
are /dev/null. No shell runs between the timer and the program, so a short run
measures the program's own start. --repeat runs a command K times back to
back within its turn (for runs too short to time one by one); times are per
run. --prepare is a shell command run, untimed, before every timed turn (to
delete the outputs of the turn before, say). A GOAL is `<=1.3` or `>=5`: the
ratio's median is shown next to it, with "ok" or "MISSED"; `-` is none. The
ratio of the processor times (user and system) is shown too: it leaves out
the time a run waits, for the disk or for a processor.

    interleave.py memory [--runs N] [--flat KIB] [--json FILE]
                         --input LABEL FILE ... --run NAME 'COMMAND {in}' ...

Peak resident memory of each command on each input (`{in}` is replaced by
the input's file), the median of a few runs; with --flat, also how much it
grew from the last input but one to the last, against that goal. (Give first an input so small that the
program's blocks are not yet filled: its peak is shown beside them.)
Every block starts with the machine's load average, and timed blocks end
with it too.
"""

import argparse
import json
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def load_line():
    one, five, fifteen = os.getloadavg()
    return f"load average {one:.2f} {five:.2f} {fifteen:.2f} ({os.cpu_count()} processors)"


class Command:
    """One program with its words and its standard input and output."""

    def __init__(self, name, text):
        self.name = name
        self.text = text
        self.stdin = os.devnull
        self.stdout = os.devnull
        words = []
        tokens = iter(shlex.split(text))
        for token in tokens:
            if token in ("<", ">"):
                target = next(tokens)
                self._redirect(token, target)
            elif token[0] in "<>" and len(token) > 1:
                self._redirect(token[0], token[1:])
            else:
                words.append(token)
        if shutil.which(words[0]) is None:
            sys.exit(f"interleave.py: {words[0]} is not found")
        self.words = words

    def _redirect(self, sign, target):
        if sign == "<":
            self.stdin = target
        else:
            self.stdout = target

    def spawn(self, words):
        actions = [
            (os.POSIX_SPAWN_OPEN, 0, self.stdin, os.O_RDONLY, 0),
            (os.POSIX_SPAWN_OPEN, 1, self.stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644),
        ]
        pid = os.posix_spawn(shutil.which(words[0]), words, os.environ, file_actions=actions)
        _, status, usage = os.wait4(pid, 0)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"interleave.py: {self.text!r} failed with {os.waitstatus_to_exitcode(status)}")
        return usage

    def seconds(self):
        """Runs the command once: its wall time and its processor time (user
        and system)."""
        start = time.perf_counter()
        usage = self.spawn(self.words)
        return time.perf_counter() - start, usage.ru_utime + usage.ru_stime

    def peak_kib(self):
        """Runs the command once under /usr/bin/time and returns its peak
        resident memory. (A child of this process starts out sharing the
        interpreter's memory, and its own peak would count that.)"""
        with tempfile.NamedTemporaryFile("r") as report:
            self.spawn(["/usr/bin/time", "-f", "%M", "-o", report.name] + self.words)
            return int(report.read().split()[-1])


def parse_goal(text):
    if text == "-":
        return None
    for sign in ("<=", ">="):
        if text.startswith(sign):
            return sign, float(text[len(sign):])
    sys.exit(f"interleave.py: a goal is <=N or >=N, not {text!r}")


def time_block(args):
    commands = [Command(name, text) for name, text in args.run]
    by_name = {command.name: command for command in commands}
    ratios = []
    for pair, goal in args.ratio or []:
        top, bottom = pair.split("/")
        if top not in by_name or bottom not in by_name:
            sys.exit(f"interleave.py: {pair} names a command not given with --run")
        ratios.append((top, bottom, parse_goal(goal)))

    def turn(command):
        if args.prepare:
            subprocess.run(args.prepare, shell=True, check=True)
        runs = [command.seconds() for _ in range(args.repeat)]
        return tuple(sum(part) / args.repeat for part in zip(*runs))

    print(f"== {args.title}" if args.title else "==")
    print(f"   {args.rounds} rounds, {args.repeat} run(s) a turn; {load_line()}")
    for _ in range(args.warmup):
        for command in commands:
            turn(command)
    times = {command.name: [] for command in commands}
    processor = {command.name: [] for command in commands}
    for round_number in range(args.rounds):
        shift = round_number % len(commands)
        for command in commands[shift:] + commands[:shift]:
            wall, cpu = turn(command)
            times[command.name].append(wall)
            processor[command.name].append(cpu)

    width = max(len(command.name) for command in commands)
    for command in commands:
        median = statistics.median(times[command.name])
        rate = ""
        if args.bytes:
            rate = f"  {args.bytes / median / 2**20:8.0f} MiB/s"
        cpu = statistics.median(processor[command.name])
        print(f"   {command.name:<{width}}  {median * 1000:9.3f} ms{rate}"
              f"   processor {cpu * 1000:9.3f} ms")
    for top, bottom, goal in ratios:
        per_round = sorted(a / b for a, b in zip(times[top], times[bottom]))
        median = statistics.median(per_round)
        quarter = len(per_round) // 4
        spread = f"{per_round[quarter]:.2f}-{per_round[-1 - quarter]:.2f}"
        cpu = statistics.median(a / max(b, 1e-6)
                                for a, b in zip(processor[top], processor[bottom]))
        verdict = ""
        if goal is not None:
            sign, limit = goal
            met = median <= limit if sign == "<=" else median >= limit
            verdict = f"  goal {sign} {limit:g}  {'ok' if met else 'MISSED'}"
        print(f"   {top + ' / ' + bottom:<{2 * width + 3}}  {median:6.2f}"
              f"  (middle half {spread}; processor {cpu:5.2f}){verdict}")
    print(f"   after: {load_line()}")
    if args.json:
        with open(args.json, "w") as out:
            json.dump({name: statistics.median(runs) for name, runs in times.items()}, out)


def memory_block(args):
    print(f"== {args.title}" if args.title else "== peak resident memory")
    print(f"   {load_line()}")
    labels = [label for label, _ in args.input]
    width = max(len(name) for name, _ in args.run)
    growth_label = "  growth to the last" if args.flat is not None else ""
    print(f"   {'':<{width}}  " + "".join(f"{label:>12}" for label in labels) + growth_label)
    found = {}
    for name, text in args.run:
        peaks = []
        for _, path in args.input:
            command = Command(name, text.replace("{in}", path))
            runs = []
            for _ in range(args.runs):
                runs.append(command.peak_kib())
                if args.prepare:
                    subprocess.run(args.prepare, shell=True, check=True)
            peaks.append(int(statistics.median(runs)))
        verdict = ""
        if args.flat is not None:
            growth = peaks[-1] - peaks[-2]
            met = growth <= args.flat
            verdict = f"  {growth:6d} KiB  goal <= {args.flat} KiB  {'ok' if met else 'MISSED'}"
        print(f"   {name:<{width}}  " + "".join(f"{peak:8d} KiB" for peak in peaks) + verdict)
        found[name] = peaks
    if args.json:
        with open(args.json, "w") as out:
            json.dump(found, out)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    modes = parser.add_subparsers(dest="mode", required=True)
    timing = modes.add_parser("time")
    timing.add_argument("--rounds", type=int, default=11)
    timing.add_argument("--warmup", type=int, default=1, help="untimed rounds first")
    timing.add_argument("--repeat", type=int, default=1)
    timing.add_argument("--prepare")
    timing.add_argument("--title")
    timing.add_argument("--bytes", type=int, help="bytes a run moves, for MiB/s")
    timing.add_argument("--run", nargs=2, action="append", required=True,
                        metavar=("NAME", "COMMAND"))
    timing.add_argument("--ratio", nargs=2, action="append", metavar=("A/B", "GOAL"))
    timing.add_argument("--json", help="a file for the median seconds of each command")
    memory = modes.add_parser("memory")
    memory.add_argument("--title")
    memory.add_argument("--prepare")
    memory.add_argument("--runs", type=int, default=5,
                        help="runs of each command on each input, whose median is shown")
    memory.add_argument("--flat", type=int,
                        help="the most KiB the peak may grow by to the last input")
    memory.add_argument("--json", help="a file for the peaks of each command, in KiB")
    memory.add_argument("--input", nargs=2, action="append", required=True,
                        metavar=("LABEL", "FILE"))
    memory.add_argument("--run", nargs=2, action="append", required=True,
                        metavar=("NAME", "COMMAND"))
    args = parser.parse_args()
    if args.mode == "time":
        time_block(args)
    else:
        memory_block(args)


if __name__ == "__main__":
    main()
