"""The array checks in threads: the native call releases the GIL, threads agree, and no Python object per reading."""

import threading
import tracemalloc
import unittest
from unittest import mock

from needed_packages import optional

from tavrel8_math import _checks, check_abs, check_percent

numpy = optional("numpy")
if numpy is not None:
    from tavrel8_math import _arrays

# Readings in one native call that the observing thread watches: some
# milliseconds of work, so that a thread that may run meanwhile does.
WATCHED_READINGS = 4_000_000
# Calls watched before concluding that no other thread ever ran during one.
WATCHED_CALLS = 20
# A deviation no check writes (they are magnitudes or NaN): not written yet.
UNWRITTEN = -1.0
# What besides the outputs an array check may allocate: the ctypes
# arguments, the result object, numpy's bookkeeping; far less than one
# Python float per reading (24 bytes each).
ALLOWANCE = 256 * 1024


@unittest.skipIf(numpy is None, "numpy is not installed")
class ThreadsTest(unittest.TestCase):
    def test_another_thread_runs_python_while_the_companion_checks(self):
        # The native call runs in a thread while this one reads its output:
        # seeing the first deviation written and the last not yet proves
        # that this thread ran Python code in the middle of the call, which
        # it could not if the call held the GIL. No time is measured.
        shape = (WATCHED_READINGS,)
        inputs = [numpy.broadcast_to(number, shape) for number in (5.0, 5.0, 0.05)]
        for _ in range(WATCHED_CALLS):
            passed = numpy.zeros(shape, numpy.bool_)
            deviation = numpy.full(shape, UNWRITTEN)
            thread = threading.Thread(target=_arrays.run_abs, args=(shape, inputs, passed, deviation))
            thread.start()
            seen_midway = False
            while thread.is_alive() and not seen_midway:
                seen_midway = deviation[0] != UNWRITTEN and deviation[-1] == UNWRITTEN
            thread.join()
            self.assertEqual(deviation[-1], 0.0)
            if seen_midway:
                return
        self.fail(f"in {WATCHED_CALLS} calls this thread never ran while the companion was checking")

    def test_threads_checking_different_arrays_agree_with_one_thread(self):
        draw = numpy.random.default_rng(7)
        work = [(draw.normal(5.0, 0.05, 200_000), draw.uniform(0.01, 0.1, 200_000)) for _ in range(6)]
        alone = [(check_abs(readings, 5.0, limits), check_percent(10.0, 5.0, readings, limits * 10))
                 for readings, limits in work]
        together = [None] * len(work)

        def check(index):
            readings, limits = work[index]
            together[index] = (check_abs(readings, 5.0, limits), check_percent(10.0, 5.0, readings, limits * 10))

        threads = [threading.Thread(target=check, args=(index,)) for index in range(len(work))]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for index, ((absolute, percentage), (absolute_alone, percentage_alone)) in enumerate(zip(together, alone)):
            with self.subTest(index=index):
                self.assertTrue(numpy.array_equal(absolute.passed, absolute_alone.passed))
                self.assertTrue(numpy.array_equal(absolute.deviation, absolute_alone.deviation))
                self.assertTrue(numpy.array_equal(percentage.deviation_text, percentage_alone.deviation_text))
                self.assertTrue(numpy.array_equal(percentage.limit_text, percentage_alone.limit_text))


def check_percent_without_texts(*arguments):
    return check_percent(*arguments, texts=False)


@unittest.skipIf(numpy is None, "numpy is not installed")
class MemoryTest(unittest.TestCase):
    """The memory a check takes: its outputs, a float64 copy of an input that was not float64, and nothing per reading."""

    def peak(self, check, *arguments):
        # The check alone: under pytest, the module's plugin records each
        # check, and scans a failing array for its worst reading as a
        # failed assertion's message does, in blocks of a bounded size.
        with mock.patch.object(_checks, "recorder", None):
            return self.traced_peak(check, *arguments)

    def traced_peak(self, check, *arguments):
        tracemalloc.start()
        try:
            check(*arguments)
            return tracemalloc.get_traced_memory()[1]
        finally:
            tracemalloc.stop()

    def test_memory_is_the_outputs_and_conversions(self):
        count = 1_000_000
        readings = numpy.linspace(4.9, 5.1, count)
        self.assertGreaterEqual(self.peak(numpy.ones, count), 8 * count)  # tracemalloc sees numpy's arrays
        bools, doubles, texts = 1, 8, 4 * 9
        cases = [
            # check, arguments, bytes per reading: the outputs, and a float64 copy of a float32 input
            (check_abs, (readings, 5.0, 0.05), bools + doubles),
            (check_abs, (readings[::-2], readings[::2], 0.05), bools + doubles),  # strided views: no copy
            (check_abs, (readings.astype(numpy.float32), 5.0, 0.05), bools + doubles + doubles),
            (check_percent, (10.0, 5.0, readings[:200_000], 1.5), bools + doubles + 2 * texts),
            (check_percent_without_texts, (10.0, 5.0, readings, 1.5), bools + doubles),
        ]
        for check, arguments, per_reading in cases:
            readings_checked = numpy.broadcast_shapes(*(numpy.shape(argument) for argument in arguments))[0]
            with self.subTest(check=check.__name__, per_reading=per_reading, readings=readings_checked):
                self.assertLess(self.peak(check, *arguments), per_reading * readings_checked + ALLOWANCE)


if __name__ == "__main__":
    unittest.main()
