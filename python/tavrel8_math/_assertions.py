"""The checks as assertions for tests: an AssertionError that tells the numbers, or the result."""

import functools
from typing import Any, List, Optional, Union

from ._array_results import AbsArrayResult, PercentArrayResult, failure_lines
from ._checks import check_abs, check_percent
from ._decisions import GUARDED_ACCEPTANCE_CODE, GUARDED_REJECTION_CODE, RULES, SIMPLE, with_decision_signature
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


def _judged(rule: str, uncertainty: float, guard_factor: float, acceptance_limit: Optional[float],
            rejection_limit: float, unit: str) -> str:
    """What a decision was judged with: "(U 0.004, acceptance limit 0.046)", the limits the rule counts by.

    The guard factor where it is not 1; the acceptance limit under
    guarded-acceptance, the rejection limit under guarded-rejection, both
    under non-binary.
    """
    code = RULES.index(rule)
    parts = [f"U {uncertainty!r}"] + ([] if guard_factor == 1.0 else [f"guard factor {guard_factor!r}"])
    if code != GUARDED_REJECTION_CODE:
        parts.append("no acceptance limit" if acceptance_limit is None or acceptance_limit != acceptance_limit
                     else f"acceptance limit {acceptance_limit!r}{unit}")
    if code != GUARDED_ACCEPTANCE_CODE:
        parts.append(f"rejection limit {rejection_limit!r}{unit}")
    return f"({', '.join(parts)})"


def _abs_decision_failure(rule: str, value: float, reference: float, limit: float, deviation: float, decision: str,
                          uncertainty: float, guard_factor: float, acceptance_limit: Optional[float],
                          rejection_limit: float) -> str:
    """A failed decision under a rule other than simple: "value 5.048 is a conditional pass under ..."."""
    return (f"value {value!r} is a {decision} under {rule} "
            f"{_judged(rule, uncertainty, guard_factor, acceptance_limit, rejection_limit, '')} "
            f"against limit {limit!r} of reference {reference!r}: deviation {deviation!r}")


def _percent_decision_failure(rule: str, scale: float, reference: float, value: float, limit: float,
                              limit_text: Optional[str], deviation_text: Optional[str], percentage: float,
                              decision: str, uncertainty: float, guard_factor: float,
                              acceptance_limit: Optional[float], rejection_limit: float) -> str:
    beginning = (f"value {value!r} is a {decision} under {rule} "
                 f"{_judged(rule, uncertainty, guard_factor, acceptance_limit, rejection_limit, '%')} "
                 f"against limit {limit!r}% of scale {scale!r} of reference {reference!r}: ")
    if deviation_text is None:
        return beginning + f"percentage {percentage!r}"
    return beginning + f"deviation_text {deviation_text!r}, limit_text {limit_text!r} (percentage {percentage!r})"


# The decision's fields a failed reading's message tells, after the check's.
_DECISION_FIELDS = ["decision", "uncertainty", "guard_factor", "acceptance_limit", "rejection_limit"]
_ABS_FIELDS = ["value", "reference", "limit", "deviation"]
_PERCENT_FIELDS = ["scale", "reference", "value", "limit", "limit_text", "deviation_text", "percentage"]


def _single_failure(result: Union[AbsResult, PercentResult]) -> str:
    """A failed single result's message before its bounds: the plain check's under simple, else the decision's."""
    percentage = isinstance(result, PercentResult)
    fields = _PERCENT_FIELDS if percentage else _ABS_FIELDS
    if result.rule == SIMPLE:
        return (_percent_failure if percentage else _abs_failure)(*(getattr(result, name) for name in fields))
    failure = _percent_decision_failure if percentage else _abs_decision_failure
    return failure(result.rule, *(getattr(result, name) for name in fields + _DECISION_FIELDS))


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
                   failure: Any, decision_failure: Any) -> str:
    """How many readings of result failed out of how many, the worst, and the first few with their positions.

    Under a rule other than simple, each reading's decision, and the counts
    say which rule failed them.
    """
    if result.passed.size == 0:
        return f"no reading was checked: the arguments of {check} broadcast to the empty shape {result.shape}"
    if result.rule != SIMPLE:
        check = f"{check} under {result.rule}"
        fields = fields + _DECISION_FIELDS
        failure = functools.partial(decision_failure, result.rule)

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


@with_decision_signature
def assert_abs(value: Any, reference: Any, limit: Any, *, name: Any = None,
               **decision: Any) -> Union[AbsResult, AbsArrayResult]:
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

    uncertainty, guard_factor and rule decide as for check_abs, and the
    assertion passes when the rule counts the decision as passed. Under a
    rule other than simple the message names the decision, the rule, U (and
    a guard factor other than 1) and the limits the rule counts by, and the
    bounds are the rule's:

    >>> assert_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="guarded-acceptance")  # doctest: +ELLIPSIS
    Traceback (most recent call last):
    ...
    AssertionError: value 5.048 is a conditional pass under guarded-acceptance (U 0.004, acceptance limit 0.046) \
against limit 0.05 of reference 5.0: deviation 0.04800000000000004; passes for 4.9539995 ≤ value ≤ 5.0460005, \
margin -0.001999500000000154
    """
    __tracebackhide__ = True  # pytest shows the caller's line, not this one
    result = check_abs(value, reference, limit, name=name, **decision)
    if not result:
        if isinstance(result, AbsArrayResult):
            raise AssertionError(_named(name, _array_message(result, "check_abs", _ABS_FIELDS, _abs_failure,
                                                             _abs_decision_failure)))
        raise AssertionError(_named(name, _single_failure(result) + _applied_bounds(result)))
    return result


@with_decision_signature
def assert_percent(scale: Any, reference: Any, value: Any, limit: Any, *, texts: bool = True, name: Any = None,
                   **decision: Any) -> Union[PercentResult, PercentArrayResult]:
    """check_percent's result if it passed, else AssertionError with the inputs, both texts, the bounds and the margin.

    >>> assert_percent(10, 5, 6.56, 15)
    Traceback (most recent call last):
    ...
    AssertionError: value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text '     16', \
limit_text '    15' (percentage 15.599999999999998); passes for 3.45 ≤ value ≤ 6.55, margin -0.009999999999999787

    For arrays, as assert_abs: every reading must pass, and there must be one.
    texts=False checks without texts, as check_percent does; the message
    then gives the percentage alone. uncertainty, guard_factor, rule and
    name as for assert_abs; the limits are in percent.
    """
    __tracebackhide__ = True
    result = check_percent(scale, reference, value, limit, texts=texts, name=name, **decision)
    if not result:
        if isinstance(result, PercentArrayResult):
            raise AssertionError(_named(name, _array_message(result, "check_percent", _PERCENT_FIELDS,
                                                             _percent_failure, _percent_decision_failure)))
        raise AssertionError(_named(name, _single_failure(result) + _applied_bounds(result)))
    return result
