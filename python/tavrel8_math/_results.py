"""What the checks return: immutable results whose truth is the verdict, and which explain it on demand."""

import dataclasses
from typing import Any, NoReturn, Optional, Tuple

from . import _explanations, _windows


class _CheckResult:
    """The behaviour both results share: true when the check passed, and no tuple.

    Up to version 1 the checks returned tuples that began with exceeds, the
    inverted verdict. Unpacking or indexing a result raises a TypeError that
    says so, where taking a result for such a tuple would quietly invert it.
    """

    __slots__ = ()
    passed: bool
    _check: str
    _former_tuple: str

    def __bool__(self) -> bool:
        return self.passed

    def __iter__(self) -> NoReturn:
        raise TypeError(self._not_a_tuple())

    def __getitem__(self, index: Any) -> NoReturn:
        raise TypeError(self._not_a_tuple())

    # The window, the margin and the explanation are worked out when asked
    # for, by the companion library, so that a check costs no more for them.
    @property
    def window(self) -> Optional[Tuple[float, float]]:
        """(low, high), the lowest and highest value that passes with these other inputs, or None if none does."""
        return self._window_and_margin()[0]

    @property
    def margin(self) -> float:
        """How far the value may move toward the nearer end of window and still pass.

        min(value - low, high - value): 0 at an end, negative for a value
        that failed (how far outside it lies), NaN for a NaN value or
        without a window.
        """
        return self._window_and_margin()[1]

    def _window_and_margin(self) -> Tuple[Optional[Tuple[float, float]], float]:
        raise NotImplementedError

    def _not_a_tuple(self) -> str:
        fields = ", ".join(field.name for field in dataclasses.fields(self))  # type: ignore[arg-type]
        return (f"{self._check} returns {type(self).__name__} objects since tavrel8_math 2.0, not the tuple "
                f"{self._former_tuple}: use its fields {fields}; passed is not exceeds, and the result "
                "itself is true when the check passed")


@dataclasses.dataclass(frozen=True)
class AbsResult(_CheckResult):
    """The result of check_abs: the verdict, the inputs as the doubles checked, and the deviation.

    window, margin and explain() tell why, when asked.
    """

    passed: bool
    value: float
    reference: float
    limit: float
    #: |rounded value - rounded reference|, whatever the verdict.
    deviation: float

    _check = "check_abs"
    _former_tuple = "(exceeds, deviation)"

    def _window_and_margin(self) -> Tuple[Optional[Tuple[float, float]], float]:
        return _windows.window_abs(self.value, self.reference, self.limit)

    def explain(self) -> str:
        """The decision step by step, as lines that each end in a newline, every number as the double it is.

        The value and the reference rounded to seven digits, their
        difference, the widened limit, the comparison and the verdict, then
        the window and the margin.
        """
        return _explanations.explain_abs(self.value, self.reference, self.limit)


@dataclasses.dataclass(frozen=True)
class PercentResult(_CheckResult):
    """The result of check_percent: the verdict, the inputs as the doubles checked, the texts and the percentage.

    window, margin and explain() tell why, when asked.
    """

    passed: bool
    scale: float
    reference: float
    value: float
    limit: float
    #: The limit rounded to two significant digits, right-aligned for a report
    #: (None when the check was asked for no texts).
    limit_text: Optional[str]
    #: The deviation rounded as the check compares it, right-aligned (or None).
    deviation_text: Optional[str]
    #: (value - reference) × 100 / scale in IEEE arithmetic, unrounded: a zero
    #: scale gives an infinity, or NaN for equal values.
    percentage: float

    _check = "check_percent"
    _former_tuple = "(exceeds, limit_text, deviation_text)"

    def _window_and_margin(self) -> Tuple[Optional[Tuple[float, float]], float]:
        return _windows.window_percent(self.scale, self.reference, self.value, self.limit)

    def explain(self) -> str:
        """The decision step by step, as lines that each end in a newline, every number as the double it is.

        The percentage, the limit rounded to two digits and the decimal
        place it sets, the deviation rounded there, the comparison of the
        two, the verdict and the texts, then the window and the margin.
        """
        return _explanations.explain_percent(self.scale, self.reference, self.value, self.limit)


# The checks make a result for every call, so they write its fields straight
# into its __dict__: the frozen dataclass's __init__ sets each field through
# object.__setattr__, 0.4 µs more for the five fields of an AbsResult (of a
# check_abs call of about 1 µs) and more for the eight of a PercentResult.
# The object is the same, equal to and hashed as one made by __init__.
_new = object.__new__


def abs_result(passed: bool, value: float, reference: float, limit: float, deviation: float) -> AbsResult:
    """AbsResult(passed, value, reference, limit, deviation), made without __init__'s frozen assignments."""
    result = _new(AbsResult)
    fields = result.__dict__
    fields["passed"] = passed
    fields["value"] = value
    fields["reference"] = reference
    fields["limit"] = limit
    fields["deviation"] = deviation
    return result


def percent_result(passed: bool, scale: float, reference: float, value: float, limit: float,
                   limit_text: Optional[str], deviation_text: Optional[str], percentage: float) -> PercentResult:
    """PercentResult of these fields, made as abs_result makes an AbsResult."""
    result = _new(PercentResult)
    fields = result.__dict__
    fields["passed"] = passed
    fields["scale"] = scale
    fields["reference"] = reference
    fields["value"] = value
    fields["limit"] = limit
    fields["limit_text"] = limit_text
    fields["deviation_text"] = deviation_text
    fields["percentage"] = percentage
    return result
