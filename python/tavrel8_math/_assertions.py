"""The checks as assertions for tests: an AssertionError that tells the numbers, or the result."""

from typing import Any, List, Optional, Union

from ._array_results import AbsArrayResult, PercentArrayResult, failure_lines
from ._checks import check_abs, check_percent
from ._loader import LibraryNotFoundError
from ._results import AbsResult, PercentResult


def _abs_failure(value: float, reference: float, limit: float, deviation: float) -> str:
    return f"value {value!r} is not within limit {limit!r} of reference {reference!r}: deviation {deviation!r}"


def _percent_failure(scale: float, reference: float, value: float, limit: float, limit_text: Optional[str],
                     deviation_text: Optional[str], percentage: float) -> str:
    beginning = f"value {value!r} is not within limit {limit!r}% of scale {scale!r} of reference {reference!r}: "
    if deviation_text is None:  # checked without texts
        return beginning + f"percentage {percentage!r}"
    return beginning + f"deviation_text {deviation_text!r}, limit_text {limit_text!r} (percentage {percentage!r})"


def _applied_bounds(result: Union[AbsResult, PercentResult]) -> str:
    """The end of a failing check's message: the window of values that pass and the value's margin in it.

    They come from the companion library; without it the message says so
    and stays the failure it is.
    """
    try:
        window, margin = result._window_and_margin()  # pylint: disable=protected-access  # one call for both
    except LibraryNotFoundError as error:
        return "; the applied bounds are unknown: " + " ".join(str(error).splitlines())
    if window is None:
        return "; no value passes"
    return f"; passes for {window[0]!r} ≤ value ≤ {window[1]!r}, margin {margin!r}"


def _array_message(result: Union[AbsArrayResult, PercentArrayResult], check: str, fields: List[str],
                   failure: Any) -> str:
    """How many readings of result failed out of how many, the worst, and the first few with their positions."""
    if result.passed.size == 0:
        return f"no reading was checked: the arguments of {check} broadcast to the empty shape {result.shape}"

    def describe(flat: int) -> str:
        # pylint: disable=protected-access
        return failure(*(None if getattr(result, field) is None else result._at(field, flat).item()
                         for field in fields))

    return "\n".join(failure_lines(result, check, describe) + _worst_explained(result))


def _worst_explained(result: Union[AbsArrayResult, PercentArrayResult]) -> List[str]:
    """The last lines of an array's message: the worst reading's explanation, indented under its position."""
    # pylint: disable=protected-access
    where = result._where(result._failures.worst)
    try:
        explanation = result.explain()
    except LibraryNotFoundError as error:
        return [f"  the worst at {where} is not explained: " + " ".join(str(error).splitlines())]
    return [f"  the worst at {where}, explained:"] + ["    " + line for line in explanation.splitlines()]


def _named(name: Any, message: str) -> str:
    """The assertion message of the measurement named name (or of an unnamed one): "supply voltage: value ..."."""
    return message if name is None else f"{name}: {message}"


def assert_abs(value: Any, reference: Any, limit: Any, *, name: Any = None) -> Union[AbsResult, AbsArrayResult]:
    """check_abs's result if it passed, else AssertionError with the numbers, the applied bounds and the margin.

    The message tells the value, reference, limit and deviation, then the
    window of values that pass against this reference and limit ("no value
    passes" if none does) and the value's margin, negative: how far outside
    the window it lies.

    >>> assert_abs(99.0, 5.0, 0.05)
    Traceback (most recent call last):
    ...
    AssertionError: value 99.0 is not within limit 0.05 of reference 5.0: deviation 94.0; \
passes for 4.9499995000000006 ≤ value ≤ 5.0500004999999994, margin -93.9499995

    For arrays it passes when every reading passed and there is at least
    one; the error tells how many failed out of how many, the worst (the
    farthest outside its limit, relative to the limit) and the first five,
    each with its position (and its label, for a pandas Series), then the
    worst reading's explanation (as its single result's explain() gives
    it); or that no reading was checked. name names the measurement, as for
    check_abs, and begins the message.
    """
    __tracebackhide__ = True  # pytest shows the caller's line, not this one
    result = check_abs(value, reference, limit, name=name)
    if not result:
        if isinstance(result, AbsArrayResult):
            raise AssertionError(_named(name, _array_message(result, "check_abs",
                                                             ["value", "reference", "limit", "deviation"],
                                                             _abs_failure)))
        raise AssertionError(_named(name, _abs_failure(result.value, result.reference, result.limit,
                                                       result.deviation) + _applied_bounds(result)))
    return result


def assert_percent(scale: Any, reference: Any, value: Any, limit: Any, *, texts: bool = True,
                   name: Any = None) -> Union[PercentResult, PercentArrayResult]:
    """check_percent's result if it passed, else AssertionError with the inputs, both texts, the bounds and the margin.

    >>> assert_percent(10, 5, 6.56, 15)
    Traceback (most recent call last):
    ...
    AssertionError: value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text '     16', \
limit_text '    15' (percentage 15.599999999999998); passes for 3.45 ≤ value ≤ 6.55, margin -0.009999999999999787

    For arrays, as assert_abs: every reading must pass, and there must be one.
    texts=False checks without texts, as check_percent does; the message
    then gives the percentage alone. name as for assert_abs.
    """
    __tracebackhide__ = True
    result = check_percent(scale, reference, value, limit, texts=texts, name=name)
    if not result:
        if isinstance(result, PercentArrayResult):
            raise AssertionError(_named(name, _array_message(
                result, "check_percent",
                ["scale", "reference", "value", "limit", "limit_text", "deviation_text", "percentage"],
                _percent_failure)))
        raise AssertionError(_named(name, _percent_failure(result.scale, result.reference, result.value,
                                                           result.limit, result.limit_text, result.deviation_text,
                                                           result.percentage) + _applied_bounds(result)))
    return result
