"""The pytest plugin of tavrel8_math: every check a test makes, in pytest's reports.

Installed with the package (the entry point tavrel8_math in the group
pytest11), pytest loads it in every run; -p no:tavrel8_math leaves it out,
and then the checks record nothing. While a test runs, each check and
assertion of the module is one measurement (_recording), named by the
check's name argument. The measurements go

- into the JUnit XML of --junitxml: with junit_family xunit1 (or legacy),
  which allows properties in a test case, each failed measurement and the
  first passed ones as the test's properties, named by the measurement's
  name (or its check) and valued its verdict and line; xunit2, pytest's
  default, allows none there, so that a failed test's failure text, which
  every family has, lists the test's failed measurements;
- into the terminal, after the run: the failed measurements, one a line, as
  pytest's own summary lists the failed tests (the first FAILED_LISTED, and
  how many more);
- with --tavrel8-record FILE, into FILE: every measurement as one line of
  JSON.

This module imports pytest; the package itself never imports it.
"""

from typing import Any, Generator, List

import pytest

from . import _measurements, _recording

# Where the plugin's state is kept in a run's config.
_RECORDER = pytest.StashKey[_recording.Recorder]()
# The failure text's section and the terminal summary's title.
_SECTION = "tavrel8_math: failed measurements"
# The JUnit families whose test cases may have properties; "legacy" is
# pytest's other name of xunit1.
_FAMILIES_WITH_PROPERTIES = ("xunit1", "legacy")
# The property that counts a test's passed measurements beyond those listed.
_NOT_LISTED = "tavrel8_math passed, not listed"
# How many of a test's failed measurements its reports have shown.
_SHOWN = pytest.StashKey[int]()


def pytest_addoption(parser: pytest.Parser) -> None:
    group = parser.getgroup("tavrel8_math", "measurements of tavrel8_math's checks")
    group.addoption("--tavrel8-record", metavar="FILE", default=None,
                    help="write every measurement of tavrel8_math's checks to FILE, one JSON object a line")


def pytest_configure(config: pytest.Config) -> None:
    config.stash[_RECORDER] = _recording.Recorder()


def pytest_sessionstart(session: pytest.Session) -> None:
    path = session.config.getoption("tavrel8_record")
    if path is None:
        return
    try:
        # Open for the run, and closed at its end.
        record_file = open(path, "w", encoding="utf-8", newline="\n")  # pylint: disable=consider-using-with
    except OSError as error:
        raise pytest.UsageError(f"--tavrel8-record: cannot write {path}: {error.strerror}") from None
    session.config.stash[_RECORDER] = _recording.Recorder(record_file)


def _recorder(config: pytest.Config) -> _recording.Recorder:
    return config.stash[_RECORDER]


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_protocol(item: pytest.Item) -> Generator[None, Any, None]:
    recorder = _recorder(item.config)
    recorder.begin(item.nodeid)
    try:
        yield
    finally:
        recorder.end()


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item: pytest.Item, call: pytest.CallInfo[None]) -> Generator[None, Any, None]:
    recorder = _recorder(item.config)
    test = recorder.current()
    if test is not None and call.when == "teardown" and _properties_allowed(item.config):
        # Before the teardown's report is made, which takes the properties.
        item.user_properties.extend(_properties(test))
    outcome = yield
    report = outcome.get_result()
    if test is None or not report.failed:
        return
    # The failed measurements not yet in an earlier report of this test.
    shown = item.stash.get(_SHOWN, 0)
    unshown = test.failed[shown:]
    item.stash[_SHOWN] = len(test.failed)
    if unshown and hasattr(report.longrepr, "addsection"):
        report.longrepr.addsection(_SECTION, "\n".join(_line(measurement) for measurement in unshown))


def _properties_allowed(config: pytest.Config) -> bool:
    """Whether the run writes a JUnit XML report whose test cases may have properties."""
    if getattr(config.option, "xmlpath", None) is None:
        return False
    try:
        return config.getini("junit_family") in _FAMILIES_WITH_PROPERTIES
    except ValueError:  # no junitxml plugin
        return False


def _properties(test: _recording.TestMeasurements) -> List[Any]:
    properties = [(_name(measurement),
                   f"{_measurements.verdict(measurement.passed)} {_measurements.describe(measurement)}")
                  for measurement in test.failed + test.passed_kept]
    if test.passed_not_kept:
        properties.append((_NOT_LISTED, str(test.passed_not_kept)))
    return properties


def _name(measurement: _measurements.Measurement) -> str:
    return measurement.check if measurement.name is None else measurement.name


def _line(measurement: _measurements.Measurement) -> str:
    """A failed measurement in a report that names its test already."""
    line = _measurements.describe(measurement)
    return line if measurement.name is None else f"{measurement.name}: {line}"


def pytest_terminal_summary(terminalreporter: Any, config: pytest.Config) -> None:
    recorder = _recorder(config)
    if recorder.failed_count:
        terminalreporter.write_sep("=", _SECTION)
        for measurement in recorder.failed_listed:
            named = "" if measurement.name is None else f" {measurement.name!r}"
            terminalreporter.write_line(f"FAILED {measurement.test}{named} - {_measurements.describe(measurement)}")
        if recorder.failed_count > len(recorder.failed_listed):
            terminalreporter.write_line(f"and {recorder.failed_count - len(recorder.failed_listed)} more")
        tests = recorder.failed_tests
        terminalreporter.write_line(f"{recorder.failed_count} of {recorder.measurements} measurements failed, "
                                    f"in {tests} test{'s' if tests > 1 else ''}")
    if recorder.write_error is not None:
        terminalreporter.write_line(f"tavrel8_math: {_lost(config, recorder.write_error)}", red=True, bold=True)


def _lost(config: pytest.Config, error: OSError) -> str:
    return f"the record {config.getoption('tavrel8_record')} is incomplete: {error.strerror or error}"


@pytest.hookimpl(tryfirst=True)
def pytest_sessionfinish(session: pytest.Session) -> None:
    recorder = _recorder(session.config)
    recorder.close()
    if recorder.write_error is not None:
        # A record that lost measurements fails the run, even one whose
        # tests passed.
        session.exitstatus = pytest.ExitCode.INTERNAL_ERROR
