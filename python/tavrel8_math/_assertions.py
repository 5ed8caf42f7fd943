"""The checks as assertions for tests: an AssertionError that tells the numbers, or the result."""

from typing import SupportsFloat

from ._checks import check_abs, check_percent
from ._results import AbsResult, PercentResult


def assert_abs(value: SupportsFloat, reference: SupportsFloat, limit: SupportsFloat) -> AbsResult:
    """check_abs's result if it passed, else AssertionError with the value, reference, limit and deviation.

    >>> assert_abs(99.0, 5.0, 0.05)
    Traceback (most recent call last):
    ...
    AssertionError: value 99.0 is not within limit 0.05 of reference 5.0: deviation 94.0
    """
    __tracebackhide__ = True  # pytest shows the caller's line, not this one
    result = check_abs(value, reference, limit)
    if not result:
        raise AssertionError(f"value {result.value!r} is not within limit {result.limit!r} of reference "
                             f"{result.reference!r}: deviation {result.deviation!r}")
    return result


def assert_percent(scale: SupportsFloat, reference: SupportsFloat, value: SupportsFloat,
                   limit: SupportsFloat) -> PercentResult:
    """check_percent's result if it passed, else AssertionError with the inputs and both texts.

    >>> assert_percent(10, 5, 6.56, 15)
    Traceback (most recent call last):
    ...
    AssertionError: value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text '     16', \
limit_text '    15' (percentage 15.599999999999998)
    """
    __tracebackhide__ = True
    result = check_percent(scale, reference, value, limit)
    if not result:
        raise AssertionError(
            f"value {result.value!r} is not within limit {result.limit!r}% of scale {result.scale!r} of reference "
            f"{result.reference!r}: deviation_text {result.deviation_text!r}, limit_text {result.limit_text!r} "
            f"(percentage {result.percentage!r})")
    return result
