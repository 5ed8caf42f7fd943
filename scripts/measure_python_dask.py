#!/usr/bin/python3
"""Readings per second of the README's Dask recipe on clusters of 1, 2 and 4 worker processes, against one process.

Usage: measure_python_dask.py [--brief] [--readings N] [--rounds R] LIBRARY COMPANION

LIBRARY is the built library (build/ci/libtavrel8_math.so.1), COMPANION its
companion for arrays (build/ci/libtavrel8_math_arrays.so.1); the workers
find them through the variables this script sets, which they inherit. Run
it under Debian's /usr/bin/python3 with python3-numpy, python3-pandas,
python3-dask and python3-distributed; it takes the module from python/
beside this script.

The readings (20,000,000 unless given: float64 around a few nominal values,
a fixed seed) are made on the workers, partition by partition, and kept
there (persist) before anything is timed, so that what is timed is the
recipe's map_partitions over a frame the cluster holds, its result also
kept on the workers: no transfer to this process. The single-process
figures are the same function called on the whole frame in this process,
one array call: its first call, its second (warm), and the check alone. Two functions: the
recipe's, verdicts and percentages without texts; and the same with both
texts as columns, which pandas keeps as one Python str per reading. Each
cluster (LocalCluster, one thread per worker process) is started afresh in
every round, the rounds interleaved; the script prints the medians in
millions of readings per second, the clusters' against the function's warm
call in one process. --brief measures 1,000,000 readings on one cluster of 2 workers in
one round, to show that the script works; its figures are not the
measurement. No figure is judged here.
"""

import argparse
import os
import statistics
import sys
import time
import warnings

import dask.dataframe
import distributed
import numpy
import pandas

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python"))
import tavrel8_math  # noqa: E402  pylint: disable=wrong-import-position

WORKERS = (1, 2, 4)
PARTITION_READINGS = 500_000
SEED = 20240611
NOMINALS = [1.0, 5.0, 12.0, 230.0]
SCALE_FACTOR, LIMIT = 2.0, 0.5
MILLION = 1e6


def partition(index, readings):
    """Partition index of the readings: volts near a nominal value, with its nominal and scale."""
    draw = numpy.random.default_rng([SEED, index])
    nominal = draw.choice(NOMINALS, readings)
    return pandas.DataFrame({"volts": nominal * (1 + draw.normal(0, 0.003, readings)), "nominal": nominal,
                             "scale": nominal * SCALE_FACTOR})


def verdicts(frame):
    """The README's recipe: each reading's verdict and percentage, without texts."""
    result = tavrel8_math.check_percent(frame["scale"], frame["nominal"], frame["volts"], LIMIT, texts=False)
    return frame.assign(passed=result.passed, percentage=result.percentage)


def with_texts(frame):
    """The recipe with both texts as columns."""
    result = tavrel8_math.check_percent(frame["scale"], frame["nominal"], frame["volts"], LIMIT)
    return frame.assign(passed=result.passed, percentage=result.percentage, limit_text=result.limit_text,
                        deviation_text=result.deviation_text)


FUNCTIONS = {"verdicts and percentages": verdicts, "with both texts": with_texts}


def sizes(readings):
    """The partitions' sizes: PARTITION_READINGS each, the last one what is left."""
    full, rest = divmod(readings, PARTITION_READINGS)
    return [PARTITION_READINGS] * full + ([rest] if rest else [])


def on_cluster(workers, readings):
    """Seconds of each function over the readings on a fresh cluster of workers processes."""
    seconds = {}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore", DeprecationWarning)  # the event loop's, from inside distributed
        with distributed.LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, memory_limit=0,
                                      dashboard_address=":0") as cluster, distributed.Client(cluster) as client:
            partitions = sizes(readings)
            frame = dask.dataframe.from_map(partition, range(len(partitions)), partitions).persist()
            distributed.wait(frame)
            client.run(tavrel8_math.library_path)  # loads the libraries in every worker
            for name, function in FUNCTIONS.items():
                meta = function(partition(0, 2)).iloc[:0]
                start = time.perf_counter()
                checked = frame.map_partitions(function, meta=meta).persist()
                distributed.wait(checked)
                seconds[name] = time.perf_counter() - start
                del checked
    return seconds


def in_one_process(readings):
    """Seconds of each function called on all readings in this process: its first call, and its second, warm.

    The first call copies the frame into memory fresh from the system,
    which on some machines costs more than the checks (the second call gets
    pages the first gave back); the check alone is timed warm, after both.
    """
    partitions = sizes(readings)
    frame = pandas.concat([partition(index, size) for index, size in enumerate(partitions)], ignore_index=True)
    seconds = {}
    for name, function in FUNCTIONS.items():
        for call in ("first call", "warm"):
            start = time.perf_counter()
            checked = function(frame)
            seconds[(name, call)] = time.perf_counter() - start
            del checked
        start = time.perf_counter()
        result = tavrel8_math.check_percent(frame["scale"], frame["nominal"], frame["volts"], LIMIT,
                                            texts=function is with_texts)
        seconds[(name, "check alone")] = time.perf_counter() - start
        del result
    return seconds


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--brief", action="store_true", help="few readings, one cluster, to show that it runs")
    parser.add_argument("--readings", type=int, default=20_000_000)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("library")
    parser.add_argument("companion")
    options = parser.parse_args()
    os.environ[tavrel8_math.ENVIRONMENT_VARIABLE] = os.path.abspath(options.library)
    os.environ[tavrel8_math.COMPANION_ENVIRONMENT_VARIABLE] = os.path.abspath(options.companion)
    # Brief: one cluster, of the fewest workers that share partitions.
    readings, rounds, workers = (1_000_000, 1, (2,)) if options.brief else (options.readings, options.rounds, WORKERS)

    in_one_process(PARTITION_READINGS)  # loads the libraries
    alone = ("check alone", "first call", "warm")
    times = {(name, where): [] for name in FUNCTIONS for where in alone + workers}
    for _ in range(rounds):
        for where in ("one process",) + workers:
            if where == "one process":
                seconds = in_one_process(readings)
                for key, taken in seconds.items():
                    times[key].append(taken)
            else:
                for name, taken in on_cluster(where, readings).items():
                    times[(name, where)].append(taken)

    def rate(name, where):
        return readings / statistics.median(times[(name, where)])

    print(f"{readings} readings in {len(sizes(readings))} partitions, medians of {rounds} rounds; "
          f"Python {sys.version.split()[0]}, dask {dask.__version__}, {os.cpu_count()} CPUs, "
          f"{len(os.sched_getaffinity(0))} allowed; millions of readings per second, and against one process, warm")
    print("| function | one process: check alone | first call | warm | "
          + " | ".join(f"{count} worker{'s' * (count > 1)}" for count in workers) + " |")
    print("|---|---:|---:|---:|" + "---:|" * len(workers))
    for name in FUNCTIONS:
        cells = [f"{rate(name, where) / MILLION:.1f}" for where in alone]
        cells += [f"{rate(name, count) / MILLION:.1f} ({rate(name, count) / rate(name, 'warm'):.2f}×)"
                  for count in workers]
        print(f"| {name} | " + " | ".join(cells) + " |")

if __name__ == "__main__":
    main()
