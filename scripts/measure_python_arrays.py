#!/usr/bin/python3
"""The Python module's array path against a loop of its scalar calls and against the library alone.

Usage: measure_python_arrays.py [--brief] LIBRARY COMPANION

LIBRARY is the built library (build/ci/libtavrel8_math.so.1), COMPANION the
companion library for arrays (build/ci/arrays/libtavrel8_math_arrays.so.1).
Run it under Debian's /usr/bin/python3 with python3-numpy; it takes the
module from python/ beside this script and compiles scripts/library_loop.c
with cc (or $CC).

On the same readings (float64, around one reference, with a single limit,
a fixed seed), in interleaved rounds, it times for each check:
  - a Python loop of scalar calls of the module, on a subsample, per call;
  - the array path: one call on all readings, per reading;
  - the library alone: library_loop.c calling the check for each reading,
    per reading (the percentage check writing both texts, as the array path
    has it write them), the last of a few passes in a fresh process, once
    its first passes have warmed it up as the earlier rounds warm up this
    process;
  - the first touch of fresh output memory: numpy.empty arrays of the array
    path's outputs (bool, float64, and for the percentage the deviation
    texts, allocated as the module does as nine 32-bit code units: 9 or 45
    bytes a reading; a single limit's text is written once), each filled
    once, per reading; the array path pays it too, as every result is new
    memory;
and prints the medians and their ratios. These are warm figures: each check
has run on the same readings before, so its outputs' memory comes from
pages the process has had.

Then the first call: in a fresh process for each check, on 10,000,000
readings of the same kind, after one check of a single reading has loaded
the libraries, the time of the first array call and how much the process's
peak resident memory grew during it, the medians of a few processes per
check, interleaved: check_abs, check_percent, and check_percent with
texts=False.

--brief measures fewer readings in fewer rounds, to show that the script
works; its figures are not the measurement. No figure is judged here.
"""

import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import numpy

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The module of this source tree; it loads the libraries at its first check,
# from the variables main() sets.
sys.path.insert(0, os.path.join(SOURCE, "python"))
import tavrel8_math  # noqa: E402  pylint: disable=wrong-import-position
# Readings, rounds and the loop's subsample: the measurement, and the brief run.
SIZES = {False: (1_000_000, 7, 20_000), True: (50_000, 2, 2_000)}
SEED = 20240611
# The readings: around a nominal 5 V with a spread that makes some fail.
REFERENCE, SPREAD = 5.0, 0.03
ABS_LIMIT = 0.05
SCALE, PERCENT_LIMIT = 10.0, 1.5
NANOSECONDS = 1e9
# Passes of library_loop per round: its first pass or two run slower.
LOOP_PASSES = 3
# The first call: readings and fresh processes per check, for the
# measurement and the brief run.
FIRST_CALL_SIZES = {False: (10_000_000, 5), True: (200_000, 1)}
MEBIBYTE = 1024 * 1024
# ru_maxrss is in kibibytes on Linux.
MAXRSS_UNIT = 1024
FIRST_CALLS = {
    # name: the check of the readings
    "absolute": lambda readings: tavrel8_math.check_abs(readings, REFERENCE, ABS_LIMIT),
    "percentage, both texts": lambda readings: tavrel8_math.check_percent(SCALE, REFERENCE, readings, PERCENT_LIMIT),
    "percentage, texts=False": lambda readings: tavrel8_math.check_percent(SCALE, REFERENCE, readings, PERCENT_LIMIT,
                                                                           texts=False),
}


def compile_loop(folder):
    program = os.path.join(folder, "library_loop")
    compiler = os.environ.get("CC", "cc")
    subprocess.run([compiler, "-O2", "-Wall", "-Wextra", "-Werror", "-o", program, os.path.join(SOURCE, "scripts", "library_loop.c"), "-ldl"],
                   check=True)
    return program


def library_time(program, library, readings_file, loop_check, fixed):
    """The library's nanoseconds per reading in the last pass of library_loop."""
    completed = subprocess.run([program, library, readings_file, str(LOOP_PASSES), loop_check]
                               + [repr(float(a)) for a in fixed], check=True, capture_output=True, text=True)
    return float(completed.stdout.split()[-1])


def array_time(check, arguments):
    start = time.perf_counter()
    check(*arguments)
    return time.perf_counter() - start


def first_touch_time(outputs, count):
    """Nanoseconds per reading to allocate and fill once arrays of count elements of the dtypes outputs."""
    start = time.perf_counter()
    for dtype in outputs:
        array = numpy.empty(count, dtype)
        array.view(numpy.uint8).fill(0)
    return (time.perf_counter() - start) * NANOSECONDS / count


def loop_time(check, arguments, subsample):
    """Nanoseconds per scalar call of check over the first readings of the array among arguments."""
    columns = [argument[:subsample].tolist() if hasattr(argument, "shape") else [argument] * subsample
               for argument in arguments]
    rows = list(zip(*columns))
    start = time.perf_counter()
    for row in rows:
        check(*row)
    return (time.perf_counter() - start) * NANOSECONDS / subsample


def first_call(name, count):
    """In this fresh process: seconds of the first call of check name on count readings, and MiB of peak growth."""
    readings = numpy.random.default_rng(SEED).normal(REFERENCE, SPREAD, count)
    FIRST_CALLS[name](readings[:1])  # loads the libraries
    before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    start = time.perf_counter()
    FIRST_CALLS[name](readings)
    seconds = time.perf_counter() - start
    grown = (resource.getrusage(resource.RUSAGE_SELF).ru_maxrss - before) * MAXRSS_UNIT / MEBIBYTE
    print(seconds, grown)


def first_calls(options):
    """The medians of first_call in fresh processes, each check in turn, as a table."""
    count, processes = FIRST_CALL_SIZES[options.brief]
    figures = {name: [] for name in FIRST_CALLS}
    for _ in range(processes):
        for name in FIRST_CALLS:
            completed = subprocess.run([sys.executable, os.path.abspath(__file__), "--first-call", name, str(count),
                                        options.library, options.companion], check=True, capture_output=True, text=True)
            figures[name].append([float(word) for word in completed.stdout.split()])
    print(f"\nThe first call on {count} readings in a fresh process, medians of {processes} processes per check")
    print("| check | first call | per reading | peak memory grown |")
    print("|---|---:|---:|---:|")
    for name, measured in figures.items():
        seconds = statistics.median(seconds for seconds, _ in measured)
        grown = statistics.median(grown for _, grown in measured)
        print(f"| {name} | {seconds:.3f} s | {seconds * NANOSECONDS / count:.1f} ns | +{grown:.0f} MiB |")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--brief", action="store_true", help="few readings and rounds, to show that it runs")
    parser.add_argument("--first-call", nargs=2, metavar=("CHECK", "COUNT"), help=argparse.SUPPRESS)
    parser.add_argument("library")
    parser.add_argument("companion")
    options = parser.parse_args()
    os.environ[tavrel8_math.ENVIRONMENT_VARIABLE] = options.library
    os.environ[tavrel8_math.COMPANION_ENVIRONMENT_VARIABLE] = options.companion
    if options.first_call:
        first_call(options.first_call[0], int(options.first_call[1]))
        return

    count, rounds, subsample = SIZES[options.brief]
    readings = numpy.random.default_rng(SEED).normal(REFERENCE, SPREAD, count)
    checks = [
        # name, the module's check and its arguments, library_loop's check and fixed arguments, the outputs
        ("absolute", tavrel8_math.check_abs, (readings, REFERENCE, ABS_LIMIT), ("abs", [REFERENCE, ABS_LIMIT]),
         ["?", "f8"]),
        ("percentage, both texts", tavrel8_math.check_percent, (SCALE, REFERENCE, readings, PERCENT_LIMIT),
         ("percent", [SCALE, REFERENCE, PERCENT_LIMIT]), ["?", "f8", "9u4"]),
    ]
    with tempfile.TemporaryDirectory() as folder:
        program = compile_loop(folder)
        readings_file = os.path.join(folder, "readings")
        readings.tofile(readings_file)
        times = {name: {"loop": [], "array": [], "library": [], "touch": []} for name, *_ in checks}
        for name, check, arguments, *_ in checks:
            check(*arguments)  # loads the libraries and warms the caches
        for _ in range(rounds):
            for name, check, arguments, loop_arguments, outputs in checks:
                times[name]["library"].append(library_time(program, options.library, readings_file, *loop_arguments))
                times[name]["array"].append(array_time(check, arguments) * NANOSECONDS / count)
                times[name]["touch"].append(first_touch_time(outputs, count))
                times[name]["loop"].append(loop_time(check, arguments, subsample))

    print(f"{count} float64 readings, one reference and limit; medians of {rounds} interleaved rounds, warm, "
          f"the Python loop on {subsample} of them; ns per reading")
    print(f"Python {sys.version.split()[0]} ({sys.executable}), numpy {numpy.__version__}")
    print("| check | Python loop | array path | library alone | outputs' first touch | array / library "
          "| loop / array |")
    print("|---|---:|---:|---:|---:|---:|---:|")
    for name, *_ in checks:
        loop, array, library, touch = (statistics.median(times[name][kind])
                                       for kind in ("loop", "array", "library", "touch"))
        print(f"| {name} | {loop:.0f} ns | {array:.1f} ns | {library:.1f} ns | {touch:.1f} ns | "
              f"{array / library:.2f}× | {loop / array:.0f}× |")
    first_calls(options)


if __name__ == "__main__":
    main()
