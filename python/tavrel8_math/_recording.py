"""The measurements of a test run: every check the module makes while a test runs, kept for the run's reports.

The pytest plugin (pytest_plugin) makes a Recorder the checks' recorder
(_checks.recorder) while each test runs. Elsewhere that is None, and a check
does no more than test it: outside pytest, with the plugin off, and between
tests.

What a Recorder keeps does not grow with the passed checks: of the test that
runs, every failed measurement (its report lists them), the first
PASSED_KEPT passed ones and a count of the others; of the run, the first
FAILED_LISTED failed ones and a count of all. The record file, where the run
has one, gets every measurement, passed or failed, as one JSON line when it
is made. Nothing here imports pytest or numpy.
"""

import threading
from typing import Any, List, Optional, TextIO

from . import _checks
from ._measurements import Measurement, measurement, record_line

# The passed measurements of a test kept for its report (the JUnit
# properties): enough to show what a test measured, bounded for a test that
# loops over a million checks. The record file has them all.
PASSED_KEPT = 20
# The failed measurements of the run that its summary lists: the failures of
# a suite that checks that failing values fail can run to millions; the
# record file has them all.
FAILED_LISTED = 50


class TestMeasurements:
    """What a Recorder keeps of one test: its failed measurements, the first passed ones and a count of the rest."""

    __test__ = False  # not a test class, for pytest

    def __init__(self, test: str) -> None:
        self.test = test
        self.passed_kept: List[Measurement] = []
        self.passed_not_kept = 0
        self.failed: List[Measurement] = []


class Recorder:
    """The measurements of a run, taken from the checks while each test runs; safe for checks from threads.

    record is every check's hook; between begin(test) and end() the checks
    call it. record_file, when given, is a text file that gets each
    measurement's record_line as it is made; a write that fails stops the
    writing, and write_error says why.
    """

    def __init__(self, record_file: Optional[TextIO] = None) -> None:
        self._lock = threading.Lock()
        self._record_file = record_file
        self.write_error: Optional[OSError] = None
        #: The run's first FAILED_LISTED failed measurements, and how many failed.
        self.failed_listed: List[Measurement] = []
        self.failed_count = 0
        #: The tests with a failed measurement, counted once each.
        self.failed_tests = 0
        self.measurements = 0
        self._test: Optional[TestMeasurements] = None
        self._outer: Optional["Recorder"] = None

    def begin(self, test: str) -> None:
        """Takes the checks' measurements for test from now, until end."""
        with self._lock:
            self._test = TestMeasurements(test)
        # The recorder of an outer run in this process (a test of a plugin
        # that runs pytest within pytest) gets the checks back at end.
        self._outer, _checks.recorder = _checks.recorder, self

    def end(self) -> Optional[TestMeasurements]:
        """Ends the test begun: the checks record nothing more for it; what was kept of it."""
        _checks.recorder, self._outer = self._outer, None
        with self._lock:
            test, self._test = self._test, None
            self._write(None)
        return test

    def current(self) -> Optional[TestMeasurements]:
        """What is kept of the test that runs, or None between tests."""
        return self._test

    def record(self, result: Any, name: Any) -> None:
        """The checks' hook: result's measurement, made by a check of the test that runs, named name."""
        test = self._test
        if test is None:  # a thread's check after its test ended
            return
        item = measurement(test.test, name, result)
        line = record_line(item) if self._record_file is not None and self.write_error is None else None
        with self._lock:
            if test is not self._test:
                return
            self.measurements += 1
            if not item.passed:
                self.failed_tests += not test.failed
                test.failed.append(item)
                self.failed_count += 1
                if len(self.failed_listed) < FAILED_LISTED:
                    self.failed_listed.append(item)
            elif len(test.passed_kept) < PASSED_KEPT:
                test.passed_kept.append(item)
            else:
                test.passed_not_kept += 1
            if line is not None:
                self._write(line)

    def close(self) -> None:
        """Writes out and closes the record file, if any; a failure is in write_error."""
        with self._lock:
            record_file, self._record_file = self._record_file, None
            if record_file is None:
                return
            try:
                record_file.close()
            except OSError as error:
                if self.write_error is None:
                    self.write_error = error

    def _write(self, line: Optional[str]) -> None:
        """Writes line and a line end into the record file (None: flushes it), under the lock."""
        if self._record_file is None or self.write_error is not None:
            return
        try:
            if line is None:
                self._record_file.flush()
            else:
                self._record_file.write(line + "\n")
        except OSError as error:
            self.write_error = error
