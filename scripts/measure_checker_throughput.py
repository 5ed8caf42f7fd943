#!/usr/bin/env python3
"""Rows per second of `tavrel8-check batch` on generated measurements.

Usage: scripts/measure_checker_throughput.py CHECKER [ROWS [RUNS]] [--format FORMAT] [--baseline OTHER]
                                            [--decimal-comma] [--explain] [--repeating]

Writes ROWS rows (default 1000000), half abs and half percent checks, with
values in the round-trip form of 17 significant digits, the longest a
number reads in, to a temporary file; then runs CHECKER batch on it RUNS
times (default 5) with the output thrown away (in the form FORMAT when
given: csv, jsonl or junit), and prints every run and the median. With
--baseline, the checker OTHER runs on the same file too, each of its runs
right after one of CHECKER's, and the last line gives CHECKER's median time
over OTHER's. With --decimal-comma the rows are the same numbers as a
spreadsheet in a decimal-comma locale writes them, separated by semicolons,
and the checkers read them with --delimiter ';' --decimal-comma. With
--explain, each checker runs with --explain too, right after its plain run,
and the last lines give the time with it over the time without, and what it
costs a row. Every row has a reference and limit of its own, unless
--repeating: then each check's rows come in runs of REPEATS that share them,
as a step of a test measured many times writes them. A machine shared with
other work varies from run to run: compare medians taken side by side.
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

# A fixed seed, so that every measurement reads the same rows.
SEED = 20240117
# With --repeating, the rows of each check that share a reference and limit.
REPEATS = 100


def write_rows(file, count, decimal_comma=False, repeating=False):
    generator = random.Random(SEED)
    delimiter = ";" if decimal_comma else ","

    def number(value):
        return repr(value).replace(".", ",") if decimal_comma else repr(value)

    file.write(delimiter.join(["name", "check", "scale", "reference", "value", "limit"]) + "\n")
    # Each check's reference and limit, by the check (row % 2).
    steps = [None, None]
    for row in range(count):
        kind = row % 2
        if not repeating or row // 2 % REPEATS == 0:
            limits = (0.1, 0.5, 1.0) if kind else (0.15, 0.25, 1.5)
            steps[kind] = (generator.uniform(-100.0, 100.0), generator.choice(limits))
        reference, limit = steps[kind]
        value = reference + generator.gauss(0.0, 0.5)
        if kind:
            fields = [f"r{row}", "abs", "", number(reference), number(value), number(limit)]
        else:
            fields = [f"r{row}", "percent", "200", number(reference), number(value), number(limit)]
        file.write(delimiter.join(fields) + "\n")


def option(arguments, name):
    """Removes --name VALUE from the arguments and returns VALUE, or None."""
    if name not in arguments:
        return None
    at = arguments.index(name)
    value = arguments[at + 1]
    del arguments[at:at + 2]
    return value


def timed_run(checker, form, path):
    start = time.perf_counter()
    with open(os.devnull, "wb") as sink:
        # The summary line on standard error is kept out of the figures.
        completed = subprocess.run([checker, "batch"] + form + [path], stdout=sink, stderr=subprocess.PIPE,
                                   check=False)
    seconds = time.perf_counter() - start
    if completed.returncode not in (0, 1):
        sys.exit(f"{checker} batch exited with {completed.returncode}: {completed.stderr.decode()}")
    return seconds


def flag(arguments, name):
    """Removes --name from the arguments and tells whether it was there."""
    if name not in arguments:
        return False
    arguments.remove(name)
    return True


def main():
    arguments = sys.argv[1:]
    decimal_comma = flag(arguments, "--decimal-comma")
    explain = flag(arguments, "--explain")
    repeating = flag(arguments, "--repeating")
    form = option(arguments, "--format")
    form = ["--format", form] if form else []
    if decimal_comma:
        form += ["--delimiter", ";", "--decimal-comma"]
    baseline = option(arguments, "--baseline")
    checker = arguments[0]
    rows = int(arguments[1]) if len(arguments) > 1 else 1000000
    runs = int(arguments[2]) if len(arguments) > 2 else 5
    # (label, checker, options) of each measurement, taken in this order in
    # every run.
    variants = []
    for name in [checker] + ([baseline] if baseline else []):
        label = f" {name}" if baseline else ""
        variants.append((label, name, form))
        if explain:
            variants.append((label + " --explain", name, form + ["--explain"]))
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as file:
        write_rows(file, rows, decimal_comma, repeating)
    try:
        seconds = {label: [] for label, _, _ in variants}
        for run in range(runs):
            for label, name, options in variants:
                seconds[label].append(timed_run(name, options, file.name))
                print(f"run {run + 1}{label}: {seconds[label][-1]:.3f} s, {rows / seconds[label][-1]:,.0f} rows/s")
        medians = {label: statistics.median(times) for label, times in seconds.items()}
        for label, median in medians.items():
            print(f"median of {runs}{label}: {median:.3f} s, {rows / median:,.0f} rows/s "
                  f"({rows} rows, {os.path.getsize(file.name):,} bytes)")
        if explain:
            for label, name, _ in variants[::2]:
                plain, explained = medians[label], medians[label + " --explain"]
                print(f"time{label} --explain / without: {explained / plain:.3f}, "
                      f"{(explained - plain) / rows * 1e9:,.0f} ns a row more")
        if baseline:
            half = len(variants) // 2
            for (label, _, _), (other, _, _) in zip(variants[:half], variants[half:]):
                print(f"time{label} / {other.strip()}: {medians[label] / medians[other]:.3f}")
    finally:
        os.remove(file.name)


if __name__ == "__main__":
    main()
