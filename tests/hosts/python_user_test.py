"""The installed wheel as a test author uses it under pytest (python_wheel_test.sh)."""

import os
import sys

import numpy
import pandas
import pytest

import tavrel8_math
from tavrel8_math import assert_abs, assert_percent, check_abs, check_percent
from tavrel8_math import _native


def test_the_module_and_its_library_come_from_the_wheel():
    package_folder = os.path.dirname(os.path.abspath(tavrel8_math.__file__))
    assert package_folder.startswith(sys.prefix + os.sep)
    assert os.path.dirname(tavrel8_math.library_path()) == package_folder
    assert tavrel8_math.ENVIRONMENT_VARIABLE not in os.environ
    assert tavrel8_math.COMPANION_ENVIRONMENT_VARIABLE not in os.environ
    check_abs([1.0], 1.0, 0.0)
    assert os.path.dirname(_native.companion().path) == package_folder


def test_a_column_rechecked_against_a_new_limit():
    log = pandas.DataFrame({"station": ["A", "A", "B"], "volts": [5.01, 5.04, 4.98]})
    assert check_abs(log["volts"], 5.0, 0.05)
    tighter = check_abs(log["volts"], 5.0, 0.02)
    assert not tighter
    assert log[~tighter.passed]["station"].tolist() == ["A"]
    assert isinstance(tighter.deviation, numpy.ndarray)


def test_checks_assert_as_they_read():
    assert check_percent(10, 5, 5.1, 1.5)
    assert not check_percent(10, 5, 6.56, 15)
    assert check_abs(1.23456789, 1.2345, 0.0001)
    assert assert_percent(10, 5, 5.1, 1.5).deviation_text == "    1.0"
    assert assert_abs(value=1.1, reference=1.0, limit=0.1).passed


def test_a_failed_assertion_tells_the_numbers():
    with pytest.raises(AssertionError, match=r"^value 6\.56 is not within limit 15\.0% of scale 10\.0 of reference "
                                             r"5\.0: deviation_text '     16', limit_text '    15'"):
        assert_percent(10, 5, 6.56, 15)


def test_pytest_reports_a_failed_check_with_its_result(pytester):
    pytester.makepyfile("""
        import numpy
        import pandas
        from tavrel8_math import assert_abs, assert_percent, check_abs, check_percent

        def test_check():
            assert check_percent(10, 5, 6.56, 15)

        def test_assertion():
            assert_abs(99.0, 5.0, 0.05)

        def test_array_check():
            assert check_abs(numpy.array([5.0, 99.0, 5.01]), 5.0, 0.05)

        def test_array_assertion():
            assert_percent(10, 5, [5.1, 6.56], 15)

        def test_many_labelled_readings():
            volts = pandas.Series([5.1 + i for i in range(8)], index=[f"ch{i}" for i in range(8)])
            assert check_abs(volts, 5.0, 0.05)
    """)
    outcome = pytester.runpytest_subprocess()
    outcome.assert_outcomes(failed=5)
    outcome.stdout.fnmatch_lines([
        "*assert PercentResult(passed=False, scale=10.0, reference=5.0, value=6.56, limit=15.0, "
        "limit_text='    15', deviation_text='     16', percentage=15.599999999999998)",
        "*AssertionError: value 99.0 is not within limit 0.05 of reference 5.0: deviation 94.0; "
        "passes for 4.9499995000000006 ≤ value ≤ 5.0500004999999994, margin -93.9499995",
        "*assert AbsArrayResult(shape=(3,), passed=2, failed=1, failing: at (1,) value=99.0 deviation=94.0)",
        "*AssertionError: 1 of 2 readings failed check_percent, shape (2,):",
        "*at (1,): value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text '     16', "
        "limit_text '    15' (percentage 15.599999999999998)",
        "*the worst at (1,), explained:",
        "*percentage check of value 6.56 against reference 5, scale 10, limit 15 %",
        # pytest shortens a long repr in its middle: the counts and the worst stay.
        "*assert AbsArrayResult(shape=(8,), passed=0, failed=8, worst: at 'ch7' (7,) value=12.1 *...* and 3 more)",
    ])
    # The assertion's own frame is hidden: the failure points at the test's line.
    assert "_assertions.py" not in outcome.stdout.str()
