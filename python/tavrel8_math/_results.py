"""What the checks return: immutable results whose truth is the verdict, and which explain it on demand.

A check with an uncertainty, a guard factor or a rule other than the
defaults returns the same classes; its result holds them, its decision
and the limits it was judged at beside the fields (decided), and its
truth, window, margin and explanation are the rule's. A result of the
defaults is exactly what it was before decisions came: the same fields,
repr, equality and hash.
"""

import dataclasses
from typing import Any, Callable, ClassVar, NoReturn, Optional, Tuple

from . import _decisions, _explanations, _windows
from ._decisions import FAIL, PASS, SIMPLE, Guard

# What a decided result holds beside its fields, in its repr's order: the
# decision's inputs, then what was decided.
_DECISION_INPUTS = ("rule", "uncertainty", "guard_factor")
_DECIDED = _DECISION_INPUTS + ("decision", "acceptance_limit", "rejection_limit")


class _Defaulted:
    """An attribute that a result of the defaults works out from its fields, and a decided result holds.

    A descriptor without __set__, so that the value in a decided result's
    __dict__ comes first; a result of the defaults holds nothing more than
    its fields.
    """

    def __init__(self, default: Callable[[Any], Any], doc: str) -> None:
        self._default = default
        self.__doc__ = doc

    def __get__(self, instance: Any, owner: Any = None) -> Any:
        if instance is None:
            return self
        return self._default(instance)


class _CheckResult:
    """The behaviour both results share: true when the check passed, and no tuple.

    Up to version 1 the checks returned tuples that began with exceeds, the
    inverted verdict. Unpacking or indexing a result raises a TypeError that
    says so, where taking a result for such a tuple would quietly invert it.
    """

    __slots__ = ()
    passed: bool
    limit: float
    _check: str
    _former_tuple: str

    #: The decision rule: "simple" (the default), "guarded-acceptance",
    #: "guarded-rejection" or "non-binary".
    rule: ClassVar[str] = SIMPLE
    #: The expanded uncertainty of the value, in its units (0 by default).
    uncertainty: ClassVar[float] = 0.0
    #: The guard band's multiple of the uncertainty (1 by default).
    guard_factor: ClassVar[float] = 1.0
    decision = _Defaulted(lambda result: PASS if result.passed else FAIL,
                          """"pass", "conditional pass", "conditional fail" or "fail"; under simple the verdict.""")
    acceptance_limit = _Defaulted(lambda result: result.limit, """The limit a pass was judged at: limit - guard band
        (for check_percent the two-digit limit at or below that, in percent);
        the limit itself under simple; None where the guard band leaves none.""")
    rejection_limit = _Defaulted(lambda result: result.limit, """The limit a fail was judged at: limit + guard band
        (check_percent: the two-digit limit at or above it); the limit itself under simple.""")

    def __bool__(self) -> bool:
        return self.passed

    def __iter__(self) -> NoReturn:
        raise TypeError(self._not_a_tuple())

    def __getitem__(self, index: Any) -> NoReturn:
        raise TypeError(self._not_a_tuple())

    def _decided(self) -> bool:
        """Is it a decided result, one that holds its decision's inputs?"""
        return "rule" in self.__dict__  # type: ignore[attr-defined]

    def _guard(self) -> Guard:
        return Guard(self.rule, _decisions.RULES.index(self.rule), self.uncertainty, self.guard_factor)

    def _key(self) -> Tuple[Any, ...]:
        """What equality and the hash compare: the fields, as a dataclass compares them, and a decision's inputs."""
        fields = self.__dict__  # type: ignore[attr-defined]
        key = tuple(fields[field.name] for field in dataclasses.fields(self))  # type: ignore[arg-type]
        if self._decided():
            key += (tuple(fields[name] for name in _DECISION_INPUTS),)
        return key

    def __eq__(self, other: Any) -> bool:
        if other.__class__ is not self.__class__:
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self) -> int:
        return hash(self._key())

    def __repr__(self) -> str:
        shown = [f"{field.name}={getattr(self, field.name)!r}" for field in dataclasses.fields(self)]  # type: ignore
        if self._decided():
            shown += [f"{name}={getattr(self, name)!r}" for name in _DECIDED[:4]]
        return f"{type(self).__qualname__}({', '.join(shown)})"

    # The window, the margin and the explanation are worked out when asked
    # for, by the companion library, so that a check costs no more for them.
    @property
    def window(self) -> Optional[Tuple[float, float]]:
        """(low, high), the lowest and highest value that passes with these other inputs, or None if none does.

        For a decided result, the values its rule counts as passed.
        """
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
        if self.rule == SIMPLE:  # the limit's own window
            return self._plain_window_and_margin()
        return _decisions.window(self._percentage, self._inputs(), self._guard())

    def _plain_window_and_margin(self) -> Tuple[Optional[Tuple[float, float]], float]:
        raise NotImplementedError

    _percentage: ClassVar[bool]

    def _inputs(self) -> Tuple[float, ...]:
        raise NotImplementedError

    def _not_a_tuple(self) -> str:
        fields = ", ".join(field.name for field in dataclasses.fields(self))  # type: ignore[arg-type]
        return (f"{self._check} returns {type(self).__name__} objects since tavrel8_math 2.0, not the tuple "
                f"{self._former_tuple}: use its fields {fields}; passed is not exceeds, and the result "
                "itself is true when the check passed")


# eq and repr are _CheckResult's, which are the dataclass's own for a result
# of the defaults.
@dataclasses.dataclass(frozen=True, eq=False, repr=False)
class AbsResult(_CheckResult):
    """The result of check_abs: the verdict, the inputs as the doubles checked, and the deviation.

    window, margin and explain() tell why, when asked; rule, uncertainty,
    guard_factor, decision, acceptance_limit and rejection_limit tell the
    decision (under the default rule simple: the verdict at the limit).
    They are no fields; a result given an uncertainty, a guard factor or a
    rule shows the first four in its repr after the fields, and compares
    and hashes the first three with them.
    """

    passed: bool
    value: float
    reference: float
    limit: float
    #: |rounded value - rounded reference|, whatever the verdict.
    deviation: float

    _check = "check_abs"
    _former_tuple = "(exceeds, deviation)"
    _percentage = False

    def _inputs(self) -> Tuple[float, ...]:
        return self.value, self.reference, self.limit

    def _plain_window_and_margin(self) -> Tuple[Optional[Tuple[float, float]], float]:
        return _windows.window_abs(self.value, self.reference, self.limit)

    def explain(self) -> str:
        """The decision step by step, as lines that each end in a newline, every number as the double it is.

        The value and the reference rounded to seven digits, their
        difference, the widened limit, the comparison and the verdict, then
        the window and the margin; for a rule other than simple or an
        uncertainty, then the guard band, the limits judged at, the decision
        and the rule's window.
        """
        if self.rule == SIMPLE and self.uncertainty == 0.0:
            return _explanations.explain_abs(self.value, self.reference, self.limit)
        return _explanations.explain_abs_decision(self.value, self.reference, self.limit, self._guard())


@dataclasses.dataclass(frozen=True, eq=False, repr=False)
class PercentResult(_CheckResult):
    """The result of check_percent: the verdict, the inputs as the doubles checked, the texts and the percentage.

    window, margin and explain() tell why, when asked, and the decision's
    attributes the decision, as for AbsResult; its limits are in percent.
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
    _percentage = True

    def _inputs(self) -> Tuple[float, ...]:
        return self.scale, self.reference, self.value, self.limit

    def _plain_window_and_margin(self) -> Tuple[Optional[Tuple[float, float]], float]:
        return _windows.window_percent(self.scale, self.reference, self.value, self.limit)

    def explain(self) -> str:
        """The decision step by step, as lines that each end in a newline, every number as the double it is.

        The percentage, the limit rounded to two digits and the decimal
        place it sets, the deviation rounded there, the comparison of the
        two, the verdict and the texts, then the window and the margin; for
        a rule other than simple or an uncertainty, then the decision as for
        AbsResult, and which two-digit limits the guard band gave.
        """
        if self.rule == SIMPLE and self.uncertainty == 0.0:
            return _explanations.explain_percent(self.scale, self.reference, self.value, self.limit)
        return _explanations.explain_percent_decision(self.scale, self.reference, self.value, self.limit,
                                                      self._guard())


# The checks make a result for every call, so they write its fields straight
# into its __dict__ (check_abs and check_percent themselves on their plain path): the frozen dataclass's __init__ sets each field through
# object.__setattr__, 0.4 µs more for the five fields of an AbsResult (of a
# check_abs call of about 1 µs) and more for the eight of a PercentResult.
# The object is the same, equal to and hashed as one made by __init__.
new_result = object.__new__


def abs_result(passed: bool, value: float, reference: float, limit: float, deviation: float) -> AbsResult:
    """AbsResult(passed, value, reference, limit, deviation), made without __init__'s frozen assignments."""
    result = new_result(AbsResult)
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
    result = new_result(PercentResult)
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


def with_decision(result: Any, guard: Guard, decision: str, acceptance_limit: Optional[float],
                  rejection_limit: float) -> Any:
    """result, made decided: it holds guard's rule, uncertainty and factor, the decision and its limits.

    Only for a result just made, which nothing else holds yet.
    """
    fields = result.__dict__
    fields["rule"] = guard.rule
    fields["uncertainty"] = guard.uncertainty
    fields["guard_factor"] = guard.guard_factor
    fields["decision"] = decision
    fields["acceptance_limit"] = acceptance_limit
    fields["rejection_limit"] = rejection_limit
    return result


def decide(result: Any, guard: Guard) -> Any:
    """A plain check's result just made, decided under guard; as it is for the defaults.

    Under simple the decision is the verdict at the limit, which is both
    limits; under the other rules the companion decides, and passed is the
    rule's.
    """
    if _decisions.is_default(guard):
        return result
    if guard.code == _decisions.SIMPLE_CODE:
        return with_decision(result, guard, PASS if result.passed else FAIL, result.limit, result.limit)
    decided = _decisions.decide(result._percentage, result._inputs(), guard)  # pylint: disable=protected-access
    result.__dict__["passed"] = decided.passed
    return with_decision(result, guard, decided.decision, decided.acceptance_limit, decided.rejection_limit)
