#!/usr/bin/env python3
"""Rows per second of `tavrel8-check batch` on generated measurements.

Usage: scripts/measure_checker_throughput.py CHECKER [ROWS [RUNS]] [--format FORMAT] [--baseline OTHER]
                                            [--decimal-comma]

Writes ROWS rows (default 1000000), half abs and half percent checks, with
values in the round-trip form of 17 significant digits, the longest a
number reads in, to a temporary file; then runs CHECKER batch on it RUNS
times (default 5) with the output thrown away (in the form FORMAT when
given: csv, jsonl or junit), and prints every run and the median. With
--baseline, the checker OTHER runs on the same file too, each of its runs
right after one of CHECKER's, and the last line gives CHECKER's median time
over OTHER's. With --decimal-comma the rows are the same numbers as a
spreadsheet in a decimal-comma locale writes them, separated by semicolons,
and the checkers read them with --delimiter ';' --decimal-comma. A machine
shared with other work varies from run to run: compare medians taken side by
side.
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


def write_rows(file, count, decimal_comma=False):
    generator = random.Random(SEED)
    delimiter = ";" if decimal_comma else ","

    def number(value):
        return repr(value).replace(".", ",") if decimal_comma else repr(value)

    file.write(delimiter.join(["name", "check", "scale", "reference", "value", "limit"]) + "\n")
    for row in range(count):
        reference = generator.uniform(-100.0, 100.0)
        value = reference + generator.gauss(0.0, 0.5)
        if row % 2:
            fields = [f"r{row}", "abs", "", number(reference), number(value), number(generator.choice((0.1, 0.5, 1.0)))]
        else:
            fields = [f"r{row}", "percent", "200", number(reference), number(value),
                      number(generator.choice((0.15, 0.25, 1.5)))]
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


def main():
    arguments = sys.argv[1:]
    decimal_comma = "--decimal-comma" in arguments
    if decimal_comma:
        arguments.remove("--decimal-comma")
    form = option(arguments, "--format")
    form = ["--format", form] if form else []
    if decimal_comma:
        form += ["--delimiter", ";", "--decimal-comma"]
    baseline = option(arguments, "--baseline")
    checker = arguments[0]
    rows = int(arguments[1]) if len(arguments) > 1 else 1000000
    runs = int(arguments[2]) if len(arguments) > 2 else 5
    checkers = [checker] + ([baseline] if baseline else [])
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as file:
        write_rows(file, rows, decimal_comma)
    try:
        seconds = {name: [] for name in checkers}
        for run in range(runs):
            for name in checkers:
                seconds[name].append(timed_run(name, form, file.name))
                label = f" {name}" if baseline else ""
                print(f"run {run + 1}{label}: {seconds[name][-1]:.3f} s, {rows / seconds[name][-1]:,.0f} rows/s")
        for name in checkers:
            median = statistics.median(seconds[name])
            label = f" {name}" if baseline else ""
            print(f"median of {runs}{label}: {median:.3f} s, {rows / median:,.0f} rows/s "
                  f"({rows} rows, {os.path.getsize(file.name):,} bytes)")
        if baseline:
            ratio = statistics.median(seconds[checker]) / statistics.median(seconds[baseline])
            print(f"time {checker} / {baseline}: {ratio:.3f}")
    finally:
        os.remove(file.name)


if __name__ == "__main__":
    main()
