"""The checks of a Dask dataframe, partition by partition on a cluster of worker processes, as the README shows.

Each worker is a process of its own that imports the module and finds the
library as any process does: under CTest from the build tree the variables
that name the libraries reach the workers from this process; in the wheel's
venv (python_wheel_test.sh) none is set anywhere, and the workers find the
libraries in the installed package. Needs dask and distributed (Debian's
python3-dask and python3-distributed); see needed_packages.py.
"""

import os
import unittest
import warnings

from needed_packages import optional

import tavrel8_math
from tavrel8_math import check_abs, check_percent

numpy = optional("numpy")
pandas = optional("pandas")
dask_dataframe = optional("dask.dataframe")
distributed = optional("distributed")
if numpy is not None:
    from test_arrays import same_doubles

PARTITIONS = 7
READINGS = 7_000
WORKERS = 2
# The columns the checks add, and their dtypes: verdicts, numbers, texts.
CHECKED_COLUMNS = {"abs_passed": bool, "deviation": float, "percent_passed": bool, "percentage": float,
                   "limit_text": object, "deviation_text": object}


def checked(partition):
    """The README's function shape: a pandas frame of readings in, the same frame with the checks' columns out."""
    absolute = check_abs(partition["volts"], partition["nominal"], 0.05)  # a limit broadcast to every reading
    percent = check_percent(partition["scale"], partition["nominal"], partition["volts"], partition["limit"])
    return partition.assign(abs_passed=absolute.passed, deviation=absolute.deviation, percent_passed=percent.passed,
                            percentage=percent.percentage, limit_text=percent.limit_text,
                            deviation_text=percent.deviation_text)


def readings(count):
    """A frame of readings with what the checks treat apart: NaN, infinities, missing values, zero scales."""
    draw = numpy.random.default_rng(20240611)
    nominal = draw.choice([1.0, 5.0, 12.0, 230.0], count)
    volts = nominal * (1 + draw.normal(0, 0.01, count))
    volts[draw.random(count) < 0.02] = numpy.nan
    volts[draw.random(count) < 0.01] = numpy.inf
    volts[draw.random(count) < 0.01] = -numpy.inf
    scale = nominal * draw.choice([1.0, 2.0, 10.0], count)
    scale[draw.random(count) < 0.01] = 0.0
    limit = draw.choice([0.05, 0.1, 0.25, 1.5, 15.0, 0.996], count)
    frame = pandas.DataFrame({"volts": volts, "nominal": pandas.array(nominal, dtype="Float64"),
                              "scale": scale, "limit": pandas.array(limit, dtype="Float64")})
    frame.loc[draw.random(count) < 0.02, "nominal"] = pandas.NA  # a missing reference: NaN, which fails
    return frame


def worker_state():
    """On a worker: the libraries it loaded, and whether a variable named them."""
    return (tavrel8_math.library_path(), os.environ.get(tavrel8_math.ENVIRONMENT_VARIABLE),
            os.environ.get(tavrel8_math.COMPANION_ENVIRONMENT_VARIABLE))


@unittest.skipIf(None in (numpy, pandas, dask_dataframe, distributed), "numpy, pandas, dask or distributed is missing")
class DaskClusterTest(unittest.TestCase):
    def test_a_cluster_checks_a_partitioned_frame_as_one_process_does(self):
        frame = readings(READINGS)
        alone = checked(frame)  # one array call per check, in this process
        partitioned = dask_dataframe.from_pandas(frame, npartitions=PARTITIONS)
        self.assertEqual(partitioned.npartitions, PARTITIONS)
        meta = frame.iloc[:0].assign(**{name: pandas.Series(dtype=dtype) for name, dtype in CHECKED_COLUMNS.items()})
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", DeprecationWarning)  # the event loop's, from inside distributed
            with distributed.LocalCluster(n_workers=WORKERS, threads_per_worker=1, processes=True,
                                          dashboard_address=":0") as cluster, distributed.Client(cluster) as client:
                on_cluster = partitioned.map_partitions(checked, meta=meta).compute()
                states = client.run(worker_state)
                pids = client.run(os.getpid)
        self.assertEqual(len(set(pids.values()) - {os.getpid()}), WORKERS, "worker processes of their own")
        for worker, (library, named, companion_named) in states.items():
            with self.subTest(worker=worker):
                # The same library, found the same way, with a variable only where this process has one.
                self.assertEqual(library, tavrel8_math.library_path())
                self.assertEqual(named, os.environ.get(tavrel8_math.ENVIRONMENT_VARIABLE))
                self.assertEqual(companion_named, os.environ.get(tavrel8_math.COMPANION_ENVIRONMENT_VARIABLE))
        self.assertTrue(on_cluster.index.equals(alone.index))
        self.assertEqual(list(on_cluster.columns), list(alone.columns))
        for column in CHECKED_COLUMNS:
            with self.subTest(column=column):
                cluster_column, alone_column = on_cluster[column].to_numpy(), alone[column].to_numpy()
                self.assertEqual(cluster_column.dtype, alone_column.dtype)
                if cluster_column.dtype == numpy.float64:
                    self.assertTrue(same_doubles(cluster_column, alone_column).all())
                else:
                    self.assertEqual(cluster_column.tolist(), alone_column.tolist())
        # The frame reaches what it is there for.
        self.assertTrue(numpy.isnan(alone["percentage"]).any() and numpy.isinf(alone["percentage"]).any())
        self.assertTrue(alone["abs_passed"].any() and not alone["abs_passed"].all())
        self.assertTrue(alone["percent_passed"].any() and not alone["percent_passed"].all())


if __name__ == "__main__":
    unittest.main()
