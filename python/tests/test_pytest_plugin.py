"""The pytest plugin as pytest runs it: test files run by pytester in pytest processes of their own, reports read back.

Run under pytest (a CTest of its own, and the wheel's test). Where the
package is installed with its entry point, pytest loads the plugin by
itself, and -p no:tavrel8_math turns it off; in the source tree each run
names it with -p. TAVREL8_MATH_PLUGIN_INSTALLED=1 says that the entry point
must be there, so that an install that lost it fails instead of passing
through -p.
"""

import importlib.metadata
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

from tavrel8_math import _measurements, _recording, check_abs, check_percent

pytest_plugins = ["pytester"]

PLUGIN = "tavrel8_math"
INSTALLED_VARIABLE = "TAVREL8_MATH_PLUGIN_INSTALLED"

PASSING = """
    from tavrel8_math import check_abs, check_percent

    def test_rail():
        assert check_abs(5.01, 5.0, 0.05, name="rail 5V")
        assert check_percent(10, 5, 5.1, 1.5)

    def test_no_checks():
        pass
"""
FAILING = """
    import numpy
    from tavrel8_math import assert_abs, check_abs, check_percent

    def test_supply():
        assert check_percent(10, 5, 5.1, 1.5, name="ripple")
        check_percent(10, 5, 6.56, 15, name="gain")  # fails, not asserted
        assert_abs(4.9, 5.0, 0.05, name="supply")

    def test_rails():
        assert check_abs(numpy.array([5.0, 99.0, 5.01]), 5.0, 0.05)

    def test_a_failed_check_in_a_passing_test():
        assert not check_abs(1.0, float("nan"), 1.0, name="probe")
"""


def entry_point_installed():
    return any(entry.name == PLUGIN for entry in importlib.metadata.entry_points(group="pytest11"))


def plugin_arguments():
    """What loads the plugin into a pytest run: nothing where the package is installed."""
    if os.environ.get(INSTALLED_VARIABLE) == "1":
        assert entry_point_installed(), "the installed package has no pytest11 entry point tavrel8_math"
    return [] if entry_point_installed() else ["-p", "tavrel8_math.pytest_plugin"]


def run(pytester, *arguments):
    return pytester.runpytest_subprocess(*plugin_arguments(), "-p", "no:cacheprovider", *arguments)


def bounds(result):
    """The record's fields of result's window and margin."""
    low, high = (None, None) if result.window is None else result.window
    return {"low": low, "high": high, "margin": None if result.window is None else result.margin}


def test_junit_xml_of_both_families(pytester):
    pytester.makepyfile(test_passing=PASSING, test_failing=FAILING)
    for family in ("xunit1", "xunit2"):
        report = pytester.path / f"{family}.xml"
        outcome = run(pytester, f"--junitxml={report}", "-o", f"junit_family={family}")
        outcome.assert_outcomes(passed=3, failed=2)
        cases = {case.get("name"): case for case in ElementTree.parse(report).getroot().iter("testcase")}
        properties = {name: [(item.get("name"), item.get("value")) for item in case.iter("property")]
                      for name, case in cases.items()}
        failures = {name: case.find("failure").text for name, case in cases.items() if case.find("failure") is not None}
        assert sorted(failures) == ["test_rails", "test_supply"]
        # Every family: the failure text lists the test's failed measurements.
        assert ("gain: check_percent(scale=10.0, reference=5.0, value=6.56, limit=15.0): deviation_text '     16', "
                "limit_text '    15', percentage 15.599999999999998") in failures["test_supply"]
        assert "supply: check_abs(value=4.9, reference=5.0, limit=0.05): deviation 0.09999999999999964" \
            in failures["test_supply"]
        assert "\nripple: " not in failures["test_supply"]  # it passed
        assert ("check_abs over shape (3,): 1 of 3 readings failed, worst at (1,): value=99.0, reference=5.0, "
                "limit=0.05: deviation 94.0") in failures["test_rails"]
        if family == "xunit2":
            # Its test cases have no properties (the Jenkins xUnit schema).
            assert [case.get("name") for case in cases.values() if case.find("properties") is not None] == []
            continue
        assert [name for name, _ in properties["test_supply"]] == ["gain", "supply", "ripple"]
        assert [value.split()[0] for _, value in properties["test_supply"]] == ["FAIL", "FAIL", "PASS"]
        assert properties["test_rail"] == [
            ("rail 5V", "PASS check_abs(value=5.01, reference=5.0, limit=0.05): deviation 0.009999999999999787"
             + _findings_end(check_abs(5.01, 5.0, 0.05))),
            ("check_percent", "PASS check_percent(scale=10.0, reference=5.0, value=5.1, limit=1.5): "
             "deviation_text '    1.0', limit_text '   1.5', percentage 0.9999999999999964"
             + _findings_end(check_percent(10, 5, 5.1, 1.5))),
        ]
        assert properties["test_rails"][0][1].startswith("FAIL check_abs over shape (3,)")
        assert properties["test_no_checks"] == []


def _findings_end(result):
    """What a measurement's line ends with after what the check found: the window and margin."""
    fields = bounds(result)
    if fields["low"] is None:
        return ", no value passes"
    return f", passes for {fields['low']!r} ≤ value ≤ {fields['high']!r}, margin {fields['margin']!r}"


def test_the_terminal_summary_lists_the_failed_measurements(pytester):
    pytester.makepyfile(test_failing=FAILING)
    outcome = run(pytester)
    outcome.assert_outcomes(passed=1, failed=2)
    outcome.stdout.fnmatch_lines([
        "*= tavrel8_math: failed measurements =*",
        "FAILED test_failing.py::test_supply 'gain' - check_percent(scale=10.0, reference=5.0, value=6.56, "
        "limit=15.0): deviation_text '     16', limit_text '    15', percentage 15.599999999999998*",
        "FAILED test_failing.py::test_supply 'supply' - check_abs(value=4.9, reference=5.0, limit=0.05): "
        "deviation 0.09999999999999964*",
        "FAILED test_failing.py::test_rails - check_abs over shape (3,): 1 of 3 readings failed, worst at (1,):*",
        "FAILED test_failing.py::test_a_failed_check_in_a_passing_test 'probe' - check_abs(value=1.0, "
        "reference=nan, limit=1.0): deviation nan*",
        "4 of 5 measurements failed, in 3 tests",
        "*= short test summary info =*",
    ])
    pytester.makepyfile(test_failing=PASSING)
    outcome = run(pytester)
    outcome.assert_outcomes(passed=2)
    assert "failed measurements" not in outcome.stdout.str()


def test_the_record_has_every_measurement_as_a_json_line(pytester):
    pytester.makepyfile(test_failing=FAILING + """
    def test_more():
        check_percent(0, 1, 2, 1, texts=False)
        check_abs([], 1.0, 1.0, name="nothing")
    """)
    run(pytester, "--tavrel8-record", "measurements.jsonl").assert_outcomes(passed=2, failed=2)
    with open(pytester.path / "measurements.jsonl", encoding="utf-8") as record:
        text = record.read()
    assert text.endswith("\n")
    lines = [json.loads(line) for line in text.split("\n")[:-1]]
    supply, rails, probe, more = "test_failing.py::test_supply", "test_failing.py::test_rails", \
        "test_failing.py::test_a_failed_check_in_a_passing_test", "test_failing.py::test_more"
    expected = [
        {"test": supply, "name": "ripple", "check": "check_percent", "verdict": "PASS", "scale": 10.0,
         "reference": 5.0, "value": 5.1, "limit": 1.5, "limit_text": "   1.5", "deviation_text": "    1.0",
         "percentage": 0.9999999999999964, **bounds(check_percent(10, 5, 5.1, 1.5))},
        {"test": supply, "name": "gain", "check": "check_percent", "verdict": "FAIL", "scale": 10.0,
         "reference": 5.0, "value": 6.56, "limit": 15.0, "limit_text": "    15", "deviation_text": "     16",
         "percentage": 15.599999999999998, **bounds(check_percent(10, 5, 6.56, 15))},
        {"test": supply, "name": "supply", "check": "check_abs", "verdict": "FAIL", "value": 4.9, "reference": 5.0,
         "limit": 0.05, "deviation": 0.09999999999999964, **bounds(check_abs(4.9, 5.0, 0.05))},
        # An array is one measurement: its shape, counts and worst reading.
        {"test": rails, "name": None, "check": "check_abs", "verdict": "FAIL", "shape": [3], "readings": 3,
         "failed": 1, "worst": {"position": [1], "verdict": "FAIL", "value": 99.0, "reference": 5.0, "limit": 0.05,
                                "deviation": 94.0, **bounds(check_abs(99.0, 5.0, 0.05))}},
        # What JSON has no number for, in the checker's words.
        {"test": probe, "name": "probe", "check": "check_abs", "verdict": "FAIL", "value": 1.0, "reference": "nan",
         "limit": 1.0, "deviation": "nan", **_words(bounds(check_abs(1.0, float("nan"), 1.0)))},
        {"test": more, "name": None, "check": "check_percent", "verdict": "FAIL", "scale": 0.0, "reference": 1.0,
         "value": 2.0, "limit": 1.0, "limit_text": None, "deviation_text": None, "percentage": "inf",
         **_words(bounds(check_percent(0, 1, 2, 1)))},
        {"test": more, "name": "nothing", "check": "check_abs", "verdict": "FAIL", "shape": [0], "readings": 0,
         "failed": 0, "worst": None},
    ]
    assert lines == expected


def _words(fields):
    return {name: _measurements._number(number) for name, number in fields.items()}  # pylint: disable=protected-access


def test_many_checks_keep_the_failed_and_a_bounded_sample_of_the_passed(pytester):
    checks, failures = 20_000, _recording.FAILED_LISTED + 2
    pytester.makepyfile(test_loop=f"""
        import threading
        from tavrel8_math import check_abs

        def test_loop():
            def checks():
                for index in range({checks} // 4):
                    check_abs(5.0 + index * 1e-9, 5.0, 0.05)
            threads = [threading.Thread(target=checks) for _ in range(4)]
            for thread in threads:
                thread.start()
            for index in range({failures}):
                check_abs(99.0 + index, 5.0, 0.05, name=f"failure {{index}}")
            for thread in threads:
                thread.join()
    """)
    report = pytester.path / "report.xml"
    outcome = run(pytester, f"--junitxml={report}", "-o", "junit_family=xunit1", "--tavrel8-record", "record.jsonl")
    outcome.assert_outcomes(passed=1)
    # The test's report: every failed measurement, the first passed ones, a count of the others.
    properties = [(item.get("name"), item.get("value")) for item in ElementTree.parse(report).iter("property")]
    kept = _recording.PASSED_KEPT
    assert [name for name, _ in properties[:failures]] == [f"failure {index}" for index in range(failures)]
    assert [value.split()[0] for _, value in properties[failures:-1]] == ["PASS"] * kept
    assert properties[-1] == ("tavrel8_math passed, not listed", str(checks - kept))
    # The run's summary: the first failed ones, and how many.
    outcome.stdout.fnmatch_lines([f"FAILED test_loop.py::test_loop 'failure {_recording.FAILED_LISTED - 1}' - *",
                                  "and 2 more", f"{failures} of {checks + failures} measurements failed, in 1 test"])
    # The record: every measurement.
    with open(pytester.path / "record.jsonl", encoding="utf-8") as record:
        verdicts = [json.loads(line)["verdict"] for line in record]
    assert sorted(verdicts) == ["FAIL"] * failures + ["PASS"] * checks


def test_each_report_of_a_test_lists_the_failures_made_since_the_one_before(pytester):
    pytester.makepyfile(test_fixture="""
        import pytest
        from tavrel8_math import assert_abs, check_abs

        @pytest.fixture
        def supply():
            check_abs(99.0, 5.0, 0.05, name="at setup")
            yield
            assert_abs(98.0, 5.0, 0.05, name="at teardown")

        def test_call(supply):
            assert_abs(97.0, 5.0, 0.05, name="in the call")
    """)
    report = pytester.path / "report.xml"
    run(pytester, f"--junitxml={report}").assert_outcomes(failed=1, errors=1)
    texts = {element.tag: element.text for element in ElementTree.parse(report).iter() if element.tag in
             ("failure", "error")}
    section = "tavrel8_math: failed measurements"
    listed = {tag: [line.split(":")[0] for line in text.split(section)[1].splitlines()[1:]]
              for tag, text in texts.items()}
    assert listed == {"failure": ["at setup", "in the call"], "error": ["at teardown"]}


def test_without_numpy_the_scalar_checks_are_recorded(pytester):
    pytester.makeconftest("import sys\nsys.modules['numpy'] = None  # as if numpy were not installed")
    pytester.makepyfile(test_passing=PASSING)
    run(pytester, "--tavrel8-record", "record.jsonl").assert_outcomes(passed=2)
    with open(pytester.path / "record.jsonl", encoding="utf-8") as record:
        assert [json.loads(line)["name"] for line in record] == ["rail 5V", None]


def test_a_record_that_cannot_be_written_fails_the_run(pytester):
    pytester.makepyfile(test_passing=PASSING)
    outcome = run(pytester, "--tavrel8-record", str(pytester.path / "missing" / "record.jsonl"))
    assert outcome.ret == 4  # a usage error
    outcome.stderr.fnmatch_lines(["*--tavrel8-record: cannot write *missing/record.jsonl: No such file or directory"])
    outcome = run(pytester, "--tavrel8-record", "/dev/full")
    outcome.assert_outcomes(passed=2)
    assert outcome.ret == 3
    outcome.stdout.fnmatch_lines(["tavrel8_math: the record /dev/full is incomplete: No space left on device"])


def test_the_checks_record_only_while_a_test_runs_under_the_plugin(pytester):
    pytester.makepyfile(test_recorder="""
        import sys
        from tavrel8_math import _checks, check_abs

        check_abs(99.0, 5.0, 0.05)  # at collection, outside every test
        AT_COLLECTION = _checks.recorder

        def test_recorder():
            assert AT_COLLECTION is None
            check_abs(99.0, 5.0, 0.05, name="in the test")
            print("recorder:", type(_checks.recorder).__name__)
    """)
    outcome = run(pytester, "-s")
    outcome.assert_outcomes(passed=1)
    if entry_point_installed():  # pytest names the plugins it loaded by their entry points
        outcome.stdout.fnmatch_lines(["plugins: *tavrel8?math-*"])  # pip spells it tavrel8-math
    outcome.stdout.fnmatch_lines(["*recorder: Recorder*", "FAILED test_recorder.py::test_recorder 'in the test' *",
                                  "1 of 1 measurements failed, in 1 test"])
    # Turned off: -p no: for the installed plugin, no -p in the source tree.
    outcome = pytester.runpytest_subprocess("-p", f"no:{PLUGIN}", "-p", "no:cacheprovider", "-s")
    outcome.assert_outcomes(passed=1)
    outcome.stdout.fnmatch_lines(["*recorder: NoneType*"])
    assert "failed measurements" not in outcome.stdout.str()
    assert [line for line in outcome.outlines if line.startswith("plugins:") and "tavrel8" in line] == []
    outcome = pytester.runpytest_subprocess("-p", f"no:{PLUGIN}", "--tavrel8-record", "record.jsonl")
    assert outcome.ret == 4
    outcome.stderr.fnmatch_lines(["*unrecognized arguments: --tavrel8-record*"])


def test_outside_pytest_the_module_imports_no_pytest_and_records_nothing():
    completed = subprocess.run(
        [sys.executable, "-c", "import sys, tavrel8_math; from tavrel8_math import _checks; "
                               "tavrel8_math.check_abs(99.0, 5.0, 0.05, name='x'); "
                               "print('pytest' in sys.modules, _checks.recorder)"],
        capture_output=True, text=True, timeout=60, check=True)
    assert completed.stdout == "False None\n"


def test_the_readme_shows_what_the_plugin_writes(pytester):
    readme = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "README.md")
    if not os.path.exists(readme):
        return  # no source tree around the tests
    with open(readme, encoding="utf-8") as file:
        section = re.search(r"^### In pytest's reports\n(.*?)^### ", file.read(), re.MULTILINE | re.DOTALL).group(1)
    blocks = dict(re.findall(r"^```(\w+)\n(.*?)^```\n", section, re.MULTILINE | re.DOTALL))
    pytester.makepyfile(test_supply="import numpy\nfrom tavrel8_math import assert_abs, check_abs, check_percent\n\n"
                        + blocks["python"])
    outcome = run(pytester, "--tavrel8-record", "measurements.jsonl")
    outcome.assert_outcomes(failed=2)
    title, *summary = blocks["text"].splitlines()  # the title's rule is as wide as the terminal
    start = outcome.outlines.index(summary[0])
    assert outcome.outlines[start - 1].strip("= ") == title.strip("= ")
    assert outcome.outlines[start:start + len(summary)] == summary
    with open(pytester.path / "measurements.jsonl", encoding="utf-8") as record:
        lines = record.read().splitlines()
    shown = blocks["json"].splitlines()
    assert [line for line in lines if line in shown] == shown


def test_a_decided_measurement_records_its_rule_uncertainty_limits_and_decision(pytester):
    pytester.makepyfile(test_decided="""
        import numpy
        from tavrel8_math import check_abs, check_percent

        def test_decided():
            check_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="guarded-acceptance", name="rail")
            check_percent(10, 5, 5.16, 1.5, uncertainty=0.004, guard_factor=2, rule="guarded-rejection")
            check_abs(numpy.array([5.04, 5.048, 5.06]), 5.0, 0.05, uncertainty=0.004, rule="non-binary")
    """)
    report = pytester.path / "report.xml"
    run(pytester, "--tavrel8-record", "record.jsonl", f"--junitxml={report}", "-o",
        "junit_family=xunit1").assert_outcomes(passed=1)
    with open(pytester.path / "record.jsonl", encoding="utf-8") as record:
        rail, ripple, rails = [json.loads(line) for line in record]
    rail_result = check_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="guarded-acceptance")
    assert rail == {"test": "test_decided.py::test_decided", "name": "rail", "check": "check_abs", "verdict": "FAIL",
                    "value": 5.048, "reference": 5.0, "limit": 0.05, "deviation": rail_result.deviation,
                    "rule": "guarded-acceptance", "uncertainty": 0.004, "guard_factor": 1.0,
                    "decision": "conditional pass", "acceptance_limit": 0.046, "rejection_limit": 0.054000000000000006,
                    **bounds(rail_result)}
    assert (ripple["verdict"], ripple["decision"], ripple["rule"], ripple["guard_factor"], ripple["acceptance_limit"],
            ripple["rejection_limit"]) == ("PASS", "conditional fail", "guarded-rejection", 2.0, 1.4, 1.6)
    assert (rails["verdict"], rails["rule"], rails["decisions"], rails["failed"]) == (
        "FAIL", "non-binary", {"pass": 1, "conditional pass": 1, "conditional fail": 0, "fail": 1}, 2)
    assert (rails["worst"]["position"], rails["worst"]["decision"], rails["worst"]["uncertainty"]) == ([2], "fail",
                                                                                                        0.004)
    properties = [item.get("value") for item in ElementTree.parse(report).iter("property")]
    assert properties[0].startswith("FAIL check_abs(value=5.048, reference=5.0, limit=0.05): deviation ")
    assert ("conditional pass under guarded-acceptance (uncertainty 0.004, guard factor 1.0, acceptance limit 0.046, "
            "rejection limit 0.054000000000000006), passes for 4.9539995 ≤ value ≤ 5.0460005") in properties[0]
    assert properties[1].startswith("FAIL check_abs over shape (3,) under non-binary: 2 of 3 readings failed")
