#!/usr/bin/python3
"""The Python module's scalar calls against those of an earlier commit's module, side by side.

Usage: measure_python_scalars.py [--brief] [--baseline COMMIT] LIBRARY

LIBRARY is the built library (build/ci/libtavrel8_math.so.1). Both modules
load it: the module of this source tree (python/ beside this script), and
the module as it was at COMMIT (2d11285 unless given, whose checks returned
tuples), unpacked from git into a temporary folder and imported under a
name of its own. Run it under the interpreter to measure, such as Debian's
/usr/bin/python3.

For each check and each kind of arguments (floats; ints and floats, as a
test often writes them), the same calls are timed for both modules in
interleaved rounds, the order of the two swapped from round to round, and
the medians are printed in microseconds per call with their ratio. --brief
times fewer calls in fewer rounds, to show that the script works; its
figures are not the measurement. No figure is judged here.
"""

import argparse
import importlib.util
import os
import statistics
import subprocess
import sys
import tarfile
import tempfile
import time

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(SOURCE, "python"))
import tavrel8_math  # noqa: E402  pylint: disable=wrong-import-position

# Calls per round and rounds: the measurement, and the brief run.
SIZES = {False: (20_000, 15), True: (500, 2)}
MICROSECONDS = 1e6
# The calls: a check, and a few argument rows it is called with in turn.
CALLS = [
    ("check_abs, floats", "check_abs", [(5.01, 5.0, 0.05), (4.97, 5.0, 0.02), (1.23456789, 1.2345, 0.0001)]),
    ("check_abs, ints and floats", "check_abs", [(5.01, 5, 0.05), (123456789, 123456700, 0), (7, 5, 1)]),
    ("check_percent, floats", "check_percent", [(10.0, 5.0, 5.1, 1.5), (10.0, 5.0, 6.56, 15.0),
                                                (1.0, 0.0, 0.1049, 0.0015)]),
    ("check_percent, ints and floats", "check_percent", [(10, 5, 5.1, 1.5), (10, 5, 6.56, 15), (100, 0, 3, 2)]),
]


def baseline_module(commit, folder):
    """The package python/tavrel8_math as it was at commit, imported as tavrel8_math_baseline."""
    archive = os.path.join(folder, "baseline.tar")
    subprocess.run(["git", "-C", SOURCE, "archive", "--output", archive, commit, "python/tavrel8_math"], check=True)
    with tarfile.open(archive) as tar:
        tar.extractall(folder)
    package = os.path.join(folder, "python", "tavrel8_math")
    spec = importlib.util.spec_from_file_location("tavrel8_math_baseline", os.path.join(package, "__init__.py"),
                                                  submodule_search_locations=[package])
    module = importlib.util.module_from_spec(spec)
    sys.modules[spec.name] = module
    spec.loader.exec_module(module)
    return module


def per_call(check, rows, calls):
    """Microseconds per call of check over calls calls, cycling through rows."""
    arguments = (rows * (calls // len(rows) + 1))[:calls]
    start = time.perf_counter()
    for row in arguments:
        check(*row)
    return (time.perf_counter() - start) * MICROSECONDS / calls


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--brief", action="store_true", help="few calls and rounds, to show that it runs")
    parser.add_argument("--baseline", default="2d11285", help="the commit of the module to compare with")
    parser.add_argument("library")
    options = parser.parse_args()
    # Both modules read the same variable at their first check.
    os.environ[tavrel8_math.ENVIRONMENT_VARIABLE] = os.path.abspath(options.library)
    calls, rounds = SIZES[options.brief]
    with tempfile.TemporaryDirectory() as folder:
        baseline = baseline_module(options.baseline, folder)
        modules = {"this tree": tavrel8_math, options.baseline: baseline}
        times = {(name, label): [] for name, *_ in CALLS for label in modules}
        for name, check, rows in CALLS:  # loads the library into both, warms up
            for label, module in modules.items():
                per_call(getattr(module, check), rows, calls)
        for round_ in range(rounds):
            order = list(modules.items())
            if round_ % 2:
                order.reverse()
            for name, check, rows in CALLS:
                for label, module in order:
                    times[(name, label)].append(per_call(getattr(module, check), rows, calls))

    print(f"{calls} calls per round, medians of {rounds} interleaved rounds; µs per call")
    print(f"Python {sys.version.split()[0]} ({sys.executable}); both modules load {options.library}")
    print(f"| call | this tree | {options.baseline} | this tree / {options.baseline} |")
    print("|---|---:|---:|---:|")
    for name, *_ in CALLS:
        new, old = (statistics.median(times[(name, label)]) for label in modules)
        print(f"| {name} | {new:.2f} µs | {old:.2f} µs | {new / old:.2f}× |")


if __name__ == "__main__":
    main()
