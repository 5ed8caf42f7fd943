"""What the checks return: immutable results whose truth is the verdict."""

import dataclasses
from typing import Any, NoReturn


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

    def _not_a_tuple(self) -> str:
        fields = ", ".join(field.name for field in dataclasses.fields(self))  # type: ignore[arg-type]
        return (f"{self._check} returns {type(self).__name__} objects since tavrel8_math 2.0, not the tuple "
                f"{self._former_tuple}: use its fields {fields}; passed is not exceeds, and the result "
                "itself is true when the check passed")


@dataclasses.dataclass(frozen=True)
class AbsResult(_CheckResult):
    """The result of check_abs: the verdict, the inputs as the doubles checked, and the deviation."""

    passed: bool
    value: float
    reference: float
    limit: float
    #: |rounded value - rounded reference|, whatever the verdict.
    deviation: float

    _check = "check_abs"
    _former_tuple = "(exceeds, deviation)"


@dataclasses.dataclass(frozen=True)
class PercentResult(_CheckResult):
    """The result of check_percent: the verdict, the inputs as the doubles checked, the texts and the percentage."""

    passed: bool
    scale: float
    reference: float
    value: float
    limit: float
    #: The limit rounded to two significant digits, right-aligned for a report.
    limit_text: str
    #: The deviation rounded as the check compares it, right-aligned.
    deviation_text: str
    #: (value - reference) × 100 / scale in IEEE arithmetic, unrounded: a zero
    #: scale gives an infinity, or NaN for equal values.
    percentage: float

    _check = "check_percent"
    _former_tuple = "(exceeds, limit_text, deviation_text)"
