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
from ._loader import LibraryNotFoundError
from ._results import AbsResult, PercentResult, abs_result, percent_result

# The fields of a scalar result that a measurement shows, in the record's
# order: the inputs, then what the check found.
_ABS_FIELDS = ("value", "reference", "limit", "deviation")
_PERCENT_FIELDS = ("scale", "reference", "value", "limit", "limit_text", "deviation_text", "percentage")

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


def measurement(test: str, name: Any, result: Any) -> Measurement:
    """The measurement of result, the check's or an array check's, named name (any object, taken as its str)."""
    name_ = None if name is None else str(name)
    check = "check_abs" if isinstance(result, (AbsResult, AbsArrayResult)) else "check_percent"
    if isinstance(result, (AbsResult, PercentResult)):
        return Measurement(test, name_, result.passed, result, None, check)
    failures = result._failures  # pylint: disable=protected-access
    counts = ArrayCounts(result.shape, result.passed.size, failures.count, result.worst)
    reading = None if failures.worst is None else _reading(result, failures.worst)
    return Measurement(test, name_, bool(result), reading, counts, check)


def _reading(result: Union[AbsArrayResult, PercentArrayResult], flat: int) -> ScalarResult:
    """Reading flat of an array result as the scalar check's result, which holds no array."""
    # pylint: disable=protected-access
    def field(name: str) -> Any:
        return None if getattr(result, name) is None else result._at(name, flat).item()

    passed = bool(result._at("passed", flat))
    if isinstance(result, AbsArrayResult):
        return abs_result(passed, *(field(name) for name in _ABS_FIELDS))
    return percent_result(passed, *(field(name) for name in _PERCENT_FIELDS))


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
    head = f"{item.check} over shape {counts.shape}: "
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
    known, window, margin = _bounds(reading)
    if not known:
        return found
    if window is None:
        return found + ", no value passes"
    return found + f", passes for {window[0]!r} ≤ value ≤ {window[1]!r}, margin {margin!r}"


def verdict(passed: bool) -> str:
    """The verdict's word, as the checker writes it."""
    return "PASS" if passed else "FAIL"


def record_line(item: Measurement) -> str:
    """The measurement as one line of JSON (without the line end), for a test-results database.

    Numbers are exact (they read back to the same double); NaN and the
    infinities, which JSON has no number for, are "nan", "inf" and "-inf",
    as the checker's JSON Lines write them.
    """
    fields: Dict[str, Any] = {"test": item.test, "name": item.name, "check": item.check}
    if item.array is None:
        assert item.reading is not None
        fields.update(_reading_fields(item.reading))
    else:
        counts = item.array
        fields.update(verdict=verdict(item.passed), shape=list(counts.shape), readings=counts.readings,
                      failed=counts.failed)
        fields["worst"] = None if item.reading is None else {"position": list(counts.worst or ()),
                                                             **_reading_fields(item.reading)}
    return json.dumps(fields, ensure_ascii=False, allow_nan=False)


def _reading_fields(reading: ScalarResult) -> Dict[str, Any]:
    names = _ABS_FIELDS if isinstance(reading, AbsResult) else _PERCENT_FIELDS
    fields: Dict[str, Any] = {"verdict": verdict(reading.passed)}
    fields.update((name, _number(getattr(reading, name))) for name in names)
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
