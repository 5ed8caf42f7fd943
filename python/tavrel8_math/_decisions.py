"""Decisions under measurement uncertainty: the rules and decisions by name, their inputs checked, single decisions.

A reading with an expanded uncertainty U is judged at the limit and at an
acceptance limit a guard band w = guard factor × U inside it (limit - w) or
a rejection limit w outside it (limit + w): "pass" at the acceptance limit,
"conditional pass" at the limit only, "conditional fail" at the rejection
limit only, "fail" at neither. The rule says which count as passed: simple
(the default: the limit alone, U ignored, the decision "pass" or "fail" as
the check's verdict), guarded-acceptance and non-binary ("pass" only),
guarded-rejection (all but "fail"). The companion library decides, by the
library's own checks at those limits; this module names the rules and the
decisions, refuses what cannot be decided, and asks the companion for a
single reading's decision and window. Nothing here needs numpy.
"""

import ctypes
import inspect
import math
from typing import Any, Callable, Mapping, NamedTuple, Optional, Sequence, Tuple, TypeVar

from . import _loader, _native
from ._doubles import as_double
from ._strided import addresses, single

# The rules by the companion's codes (TAVREL8_MATH_ARRAYS_RULE_*, their
# positions here), and the decisions by its TAVREL8_MATH_ARRAYS_DECISION_*.
RULES = ("simple", "guarded-acceptance", "guarded-rejection", "non-binary")
SIMPLE = RULES[0]
SIMPLE_CODE = 0
GUARDED_ACCEPTANCE_CODE, GUARDED_REJECTION_CODE = 1, 2
DECISIONS = ("pass", "conditional pass", "conditional fail", "fail")
PASS, FAIL = DECISIONS[0], DECISIONS[3]
PASS_CODE, FAIL_CODE = 0, 3
# The defaults of the checks' uncertainty and guard_factor. The array path
# tests its arguments against these very objects (and rule against SIMPLE)
# to take the plain check's path.
NO_UNCERTAINTY = 0
UNIT_GUARD_FACTOR = 1
# The decision's keyword arguments of the checks and assertions, with their
# defaults, in their signatures' order.
KEYWORDS = {"uncertainty": NO_UNCERTAINTY, "guard_factor": UNIT_GUARD_FACTOR, "rule": SIMPLE}

# What the companion returns when it ran.
DONE = 0
# What needs the companion here, as its errors say.
_PURPOSE = "a decision under uncertainty"
# A single decision's outputs: the acceptance and rejection limits; and low,
# high and margin of its window.
_Limits = ctypes.c_double * 2
_Window = ctypes.c_double * 3


class Guard(NamedTuple):
    """A decision's rule (its name and code), uncertainty and guard factor, as checked."""

    rule: str
    code: int
    uncertainty: float
    guard_factor: float


def rule_code(rule: Any) -> int:
    """The companion's code of the rule named rule; ValueError naming the four for any other."""
    if isinstance(rule, str) and rule in RULES:
        return RULES.index(rule)
    raise ValueError(f"rule must be one of {', '.join(repr(name) for name in RULES)}, not {rule!r}")


def keyword_arguments(function: str, given: Mapping[str, Any]) -> Tuple[Any, Any, Any]:
    """uncertainty, guard_factor and rule from the keywords given to function, defaults for the others.

    Any other keyword is the TypeError Python raises for it.
    """
    for keyword in given:
        if keyword not in KEYWORDS:
            raise TypeError(f"{function}() got an unexpected keyword argument {keyword!r}")
    return tuple(given.get(keyword, default) for keyword, default in KEYWORDS.items())  # type: ignore[return-value]


_Function = TypeVar("_Function", bound=Callable[..., Any])


def with_decision_signature(function: _Function) -> _Function:
    """function, whose **decision takes the decision's keywords, with a signature that shows them (for help()).

    They come before name, the last keyword-only argument.
    """
    signature = inspect.signature(function)
    parameters = [parameter for parameter in signature.parameters.values()
                  if parameter.kind is not inspect.Parameter.VAR_KEYWORD]
    shown = [inspect.Parameter(keyword, inspect.Parameter.KEYWORD_ONLY, default=default,
                               annotation=str if keyword == "rule" else Any) for keyword, default in KEYWORDS.items()]
    function.__signature__ = signature.replace(parameters=parameters[:-1] + shown + parameters[-1:])  # type: ignore
    return function


def refusal(name: str, number: float, where: str = "") -> ValueError:
    """The error for an uncertainty or guard factor (name) that is negative or NaN."""
    return ValueError(f"{name} must be zero or more (not NaN): {number!r}{where}")


def _zero_or_more(name: str, number: Any) -> float:
    converted = as_double(name, number)
    if not converted >= 0.0:
        raise refusal(name, converted)
    return converted


def scalar_guard(uncertainty: Any, guard_factor: Any, rule: Any) -> Guard:
    """The guard of single numbers, checked: ValueError for a bad rule, uncertainty or factor.

    An array raises as_double's ArrayArgument, for the array path.
    """
    code = rule_code(rule)
    return Guard(RULES[code], code, _zero_or_more("uncertainty", uncertainty),
                 _zero_or_more("guard_factor", guard_factor))


def is_default(guard: Guard) -> bool:
    """Is it the checks' default, which judges as the plain check does and adds nothing to its result?"""
    return guard.code == SIMPLE_CODE and guard.uncertainty == 0.0 and guard.guard_factor == 1.0


def decision_function(percentage: bool) -> Callable[..., int]:
    """The companion's decideAbs or decidePercent, loading it if need be."""
    if percentage:
        return _native.companion_function("percentage_decision", _loader.COMPANION_PERCENTAGE_DECISION, _PURPOSE)
    return _native.companion_function("absolute_decision", _loader.COMPANION_ABSOLUTE_DECISION, _PURPOSE)


def refused(status: int) -> RuntimeError:
    return RuntimeError(f"the companion library refused the decision's arguments (status {status})")


class Decided(NamedTuple):
    """A single decision as the companion made it."""

    passed: bool
    decision: str
    acceptance_limit: Optional[float]  # None where the guard band leaves none
    rejection_limit: float


def decide(percentage: bool, inputs: Sequence[float], guard: Guard) -> Decided:
    """The decision of one reading; inputs in the order of the check's arguments."""
    passed, decision, limits = ctypes.c_uint8(), ctypes.c_uint8(), _Limits()
    status = decision_function(percentage)(0, None, *single((*inputs, guard.uncertainty, guard.guard_factor)),
                                           guard.code, ctypes.byref(passed), ctypes.byref(decision),
                                           *addresses(limits), None, None, None)
    if status != DONE:
        raise refused(status)
    acceptance, rejection = limits
    return Decided(bool(passed.value), DECISIONS[decision.value], None if math.isnan(acceptance) else acceptance,
                   rejection)


def window(percentage: bool, inputs: Sequence[float], guard: Guard) -> Tuple[Optional[Tuple[float, float]], float]:
    """The window of the values the rule counts as passed, and the margin of the reading's value in it."""
    outputs = _Window()
    status = decision_function(percentage)(0, None, *single((*inputs, guard.uncertainty, guard.guard_factor)),
                                           guard.code, None, None, None, None, *addresses(outputs))
    if status != DONE:
        raise refused(status)
    low, high, margin = outputs
    return (None if math.isnan(low) else (low, high)), margin
