#!/usr/bin/env python3
"""Rows per second of `tavrel8-check batch` on generated measurements.

Usage: scripts/measure_checker_throughput.py CHECKER [ROWS [RUNS]] [--format FORMAT] [--decimal-comma]

Writes ROWS rows (default 1000000), half abs and half percent checks, with
values in the round-trip form of 17 significant digits, the longest a
number reads in, to a temporary file; then runs CHECKER batch on it RUNS
times (default 5) with the output thrown away (in the form FORMAT when
given: csv, jsonl or junit), and prints every run and the median. With
--decimal-comma the rows are the same numbers as a spreadsheet in a
decimal-comma locale writes them, separated by semicolons, and the checker
reads them with --delimiter ';' --decimal-comma. A machine shared with other
work varies from run to run: compare medians taken side by side.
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


def main():
    arguments = sys.argv[1:]
    form = []
    decimal_comma = "--decimal-comma" in arguments
    if decimal_comma:
        arguments.remove("--decimal-comma")
        form += ["--delimiter", ";", "--decimal-comma"]
    if "--format" in arguments:
        at = arguments.index("--format")
        form += ["--format", arguments[at + 1]]
        del arguments[at:at + 2]
    checker = arguments[0]
    rows = int(arguments[1]) if len(arguments) > 1 else 1000000
    runs = int(arguments[2]) if len(arguments) > 2 else 5
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as file:
        write_rows(file, rows, decimal_comma)
    try:
        seconds = []
        for run in range(runs):
            start = time.perf_counter()
            with open(os.devnull, "wb") as sink:
                # The summary line on standard error is kept out of the figures.
                completed = subprocess.run([checker, "batch"] + form + [file.name], stdout=sink,
                                           stderr=subprocess.PIPE, check=False)
            seconds.append(time.perf_counter() - start)
            if completed.returncode not in (0, 1):
                sys.exit(f"{checker} batch exited with {completed.returncode}: {completed.stderr.decode()}")
            print(f"run {run + 1}: {seconds[-1]:.3f} s, {rows / seconds[-1]:,.0f} rows/s")
        median = statistics.median(seconds)
        print(f"median of {runs}: {median:.3f} s, {rows / median:,.0f} rows/s ({rows} rows, {os.path.getsize(file.name):,} bytes)")
    finally:
        os.remove(file.name)


if __name__ == "__main__":
    main()
