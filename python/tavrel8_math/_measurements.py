"""What a check measured, as the reports show it: one line of text, or one line of JSON for the record.

A measurement is one check made during a test, a check over an array too:
its shape, its counts and its worst reading, never a measurement per
reading. It holds no array, only the scalar result of that reading.
"""

import dataclasses
import json
import math
from typing import Any, Dict, NamedTuple, Optional, Tuple, Union

from ._array_results import AbsArrayResult, PercentArrayResult
from ._decisions import DECISIONS, RULES, SIMPLE, Guard
from ._loader import LibraryNotFoundError
from ._results import AbsResult, PercentResult, abs_result, percent_result, with_decision

# The fields of a scalar result that a measurement shows, in the record's
# order: the inputs, then what the check found.
_ABS_FIELDS = ("value", "reference", "limit", "deviation")
_PERCENT_FIELDS = ("scale", "reference", "value", "limit", "limit_text", "deviation_text", "percentage")

# What a decided measurement records beside them.
_DECISION_FIELDS = ("rule", "uncertainty", "guard_factor", "decision", "acceptance_limit", "rejection_limit")

ScalarResult = Union[AbsResult, PercentResult]


class ArrayCounts(NamedTuple):
    """What a check over an array measured, beside its worst reading."""

    shape: Tuple[int, ...]
    readings: int
    failed: int
    worst: Optional[Tuple[int, ...]]  # the worst reading's position, None when none failed


@dataclasses.dataclass(frozen=True)
class Measurement:
    """One check made during a test: the result of a scalar check, or an array check's counts and worst reading."""

    test: str  # the test's pytest node id
    name: Optional[str]
    passed: bool
    #: The scalar check's result, or the worst reading of an array check as
    #: a scalar result (None when no reading failed).
    reading: Optional[ScalarResult]
    #: None for a scalar check.
    array: Optional[ArrayCounts]
    #: "check_abs" or "check_percent".
    check: str
    #: An array check's decision rule where it is not simple, and how many
    #: readings had each decision, in DECISIONS' order; None otherwise.
    rule: Optional[str] = None
    decisions: Optional[Tuple[int, ...]] = None


def measurement(test: str, name: Any, result: Any) -> Measurement:
    """The measurement of result, the check's or an array check's, named name (any object, taken as its str)."""
    name_ = None if name is None else str(name)
    check = "check_abs" if isinstance(result, (AbsResult, AbsArrayResult)) else "check_percent"
    if isinstance(result, (AbsResult, PercentResult)):
        return Measurement(test, name_, result.passed, result, None, check)
    failures = result._failures  # pylint: disable=protected-access
    counts = ArrayCounts(result.shape, result.passed.size, failures.count, result.worst)
    reading = None if failures.worst is None else _reading(result, failures.worst)
    if result.rule == SIMPLE:
        return Measurement(test, name_, bool(result), reading, counts, check)
    import numpy  # pylint: disable=import-outside-toplevel  # an array check's, which has it

    decisions = tuple(int(numpy.count_nonzero(result.decision == word)) for word in DECISIONS)
    return Measurement(test, name_, bool(result), reading, counts, check, result.rule, decisions)


def _reading(result: Union[AbsArrayResult, PercentArrayResult], flat: int) -> ScalarResult:
    """Reading flat of an array result as the scalar check's result, which holds no array."""
    # pylint: disable=protected-access
    def field(name: str) -> Any:
        return None if getattr(result, name) is None else result._at(name, flat).item()

    passed = bool(result._at("passed", flat))
    if isinstance(result, AbsArrayResult):
        reading: ScalarResult = abs_result(passed, *(field(name) for name in _ABS_FIELDS))
    else:
        reading = percent_result(passed, *(field(name) for name in _PERCENT_FIELDS))
    if "rule" not in result.__dict__:  # not decided
        return reading
    guard = Guard(result.rule, RULES.index(result.rule), field("uncertainty"), field("guard_factor"))
    acceptance = field("acceptance_limit")
    return with_decision(reading, guard, field("decision"), None if math.isnan(acceptance) else acceptance,
                         field("rejection_limit"))


def _bounds(reading: ScalarResult) -> Tuple[bool, Optional[Tuple[float, float]], Optional[float]]:
    """Whether the reading's window is known, the window ((low, high) or None) and the margin (None without a window).

    The window comes from the companion library: where it cannot be loaded,
    a measurement has no bounds, rather than the check an error.
    """
    try:
        window = reading.window
    except LibraryNotFoundError:
        return False, None, None
    return True, window, None if window is None else reading.margin


def describe(item: Measurement) -> str:
    """The measurement in one line, for a report: the check, its inputs and what it found, the window and margin.

    check_abs(value=4.9, reference=5.0, limit=0.05): deviation 0.09999999999999964, passes for
    4.9499995000000006 ≤ value ≤ 5.0500004999999994, margin -0.04999949999999938
    """
    if item.array is None:
        assert item.reading is not None
        return f"{item.check}({_arguments(item.reading)}): {_findings(item.reading)}"
    counts = item.array
    rule = "" if item.rule is None else f" under {item.rule}"
    head = f"{item.check} over shape {counts.shape}{rule}: "
    if item.reading is None:
        return head + (f"{counts.readings} readings passed" if counts.readings else "no reading was checked")
    return (head + f"{counts.failed} of {counts.readings} readings failed, worst at {counts.worst}: "
            f"{_arguments(item.reading)}: {_findings(item.reading)}")


def _arguments(reading: ScalarResult) -> str:
    fields = _ABS_FIELDS[:3] if isinstance(reading, AbsResult) else ("scale", "reference", "value", "limit")
    return ", ".join(f"{name}={getattr(reading, name)!r}" for name in fields)


def _findings(reading: ScalarResult) -> str:
    if isinstance(reading, AbsResult):
        found = f"deviation {reading.deviation!r}"
    elif reading.deviation_text is None:
        found = f"percentage {reading.percentage!r}"
    else:
        found = (f"deviation_text {reading.deviation_text!r}, limit_text {reading.limit_text!r}, "
                 f"percentage {reading.percentage!r}")
    if "rule" in reading.__dict__:  # decided
        found += f", {_decided(reading)}"
    known, window, margin = _bounds(reading)
    if not known:
        return found
    if window is None:
        return found + ", no value passes"
    return found + f", passes for {window[0]!r} ≤ value ≤ {window[1]!r}, margin {margin!r}"


def _decided(reading: ScalarResult) -> str:
    """A decided reading's decision and what it was judged with, for a line of text."""
    unit = "%" if isinstance(reading, PercentResult) else ""
    acceptance = ("no acceptance limit" if reading.acceptance_limit is None
                  else f"acceptance limit {reading.acceptance_limit!r}{unit}")
    return (f"{reading.decision} under {reading.rule} (uncertainty {reading.uncertainty!r}, guard factor "
            f"{reading.guard_factor!r}, {acceptance}, rejection limit {reading.rejection_limit!r}{unit})")


def verdict(passed: bool) -> str:
    """The verdict's word, as the checker writes it."""
    return "PASS" if passed else "FAIL"


def record_line(item: Measurement) -> str:
    """The measurement as one line of JSON (without the line end), for a test-results database.

    Numbers are exact (they read back to the same double); NaN and the
    infinities, which JSON has no number for, are "nan", "inf" and "-inf",
    as the checker's JSON Lines write them. A check with an uncertainty, a
    guard factor or a rule other than the defaults also records rule,
    uncertainty, guard_factor, decision, acceptance_limit (null where the
    guard band leaves none) and rejection_limit, and verdict is passed
    under the rule; an array check its rule and "decisions", the count of
    each decision, beside its worst reading's. A check with the defaults
    is recorded as before decisions came.
    """
    fields: Dict[str, Any] = {"test": item.test, "name": item.name, "check": item.check}
    if item.array is None:
        assert item.reading is not None
        fields.update(_reading_fields(item.reading))
    else:
        counts = item.array
        fields.update(verdict=verdict(item.passed), shape=list(counts.shape), readings=counts.readings,
                      failed=counts.failed)
        if item.rule is not None and item.decisions is not None:
            fields.update(rule=item.rule, decisions=dict(zip(DECISIONS, item.decisions)))
        fields["worst"] = None if item.reading is None else {"position": list(counts.worst or ()),
                                                             **_reading_fields(item.reading)}
    return json.dumps(fields, ensure_ascii=False, allow_nan=False)


def _reading_fields(reading: ScalarResult) -> Dict[str, Any]:
    names = _ABS_FIELDS if isinstance(reading, AbsResult) else _PERCENT_FIELDS
    fields: Dict[str, Any] = {"verdict": verdict(reading.passed)}
    fields.update((name, _number(getattr(reading, name))) for name in names)
    if "rule" in reading.__dict__:  # decided
        fields.update((name, _number(getattr(reading, name))) for name in _DECISION_FIELDS)
    known, window, margin = _bounds(reading)
    if known:
        low, high = (None, None) if window is None else window
        fields.update(low=_number(low), high=_number(high), margin=_number(margin))
    return fields


def _number(number: Any) -> Any:
    """A float as JSON takes it: itself, or the checker's word for what JSON has no number for."""
    if isinstance(number, float) and not math.isfinite(number):
        return "nan" if math.isnan(number) else "inf" if number > 0 else "-inf"
    return number
