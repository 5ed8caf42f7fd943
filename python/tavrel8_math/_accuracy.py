"""Absolute limits from accuracy specifications, as datasheets write them, worked out by the companion library.

A specification such as ±(0.05 % of reading + 0.01 % of range + 2 mV) or
"5 W or 2 %, whichever is greater" is three terms: |reference| ×
percent_of_reference / 100, |range| × percent_of_range / 100 and offset.
combine="sum" adds them as ((a + b) + c), combine="max" takes the largest
(NaN if any is NaN), each in IEEE doubles in that order, as the companion,
the checker and the explanations work them out in one place.
"""

import ctypes
from typing import Any

from . import _decisions, _loader, _native
from ._doubles import ArrayArgument, as_double
from ._strided import single

# The ways of combining the terms, by the companion's codes
# (TAVREL8_MATH_ARRAYS_COMBINE_*, their positions here).
COMBINATIONS = ("sum", "max")
# The arguments in the companion's order.
_NAMES = ("reference", "percent_of_reference", "percent_of_range", "range", "offset")


def combination_code(combine: Any) -> int:
    """The companion's code of combine; ValueError naming both for any other."""
    if isinstance(combine, str) and combine in COMBINATIONS:
        return COMBINATIONS.index(combine)
    raise ValueError(f"combine must be 'sum' or 'max', not {combine!r}")


def limit_function() -> Any:
    """The companion's accuracyLimit, loading it if need be."""
    return _native.companion_function("accuracy_limit", _loader.COMPANION_ACCURACY_LIMIT, "an accuracy limit")


def accuracy_limit(reference: Any, *, percent_of_reference: Any = 0, percent_of_range: Any = 0, range: Any = 0,
                   offset: Any = 0, combine: str = "sum") -> Any:
    """The absolute limit of an accuracy specification at reference, for check_abs's limit.

    "±(0.05 % of reading + 0.01 % of range + 2 mV)" on the 20 V range at a
    reading of 10 V:

    >>> accuracy_limit(10, percent_of_reference=0.05, percent_of_range=0.01, range=20, offset=0.002)
    0.009000000000000001

    "5 W or 2 %, whichever is greater", at 100 W and at 400 W:

    >>> [accuracy_limit(watts, percent_of_reference=2, offset=5, combine="max") for watts in (100, 400)]
    [5.0, 8.0]

    The terms are |reference| × percent_of_reference / 100, |range| ×
    percent_of_range / 100 and offset, each 0 unless given; combine="sum"
    (the default) adds them as ((a + b) + c), combine="max" takes the
    largest (NaN if any is NaN), in IEEE doubles. A float for numbers; any
    argument may be an array or an array-like, broadcast as numpy
    broadcasts, and the result is then a float64 array of that shape
    (which needs numpy). It needs the companion library tavrel8_math_arrays.
    """
    code = combination_code(combine)
    arguments = (reference, percent_of_reference, percent_of_range, range, offset)
    try:
        numbers = [as_double(name, argument) for name, argument in zip(_NAMES, arguments)]
    except ArrayArgument as array:
        from ._checks import _array_path  # pylint: disable=import-outside-toplevel  # it says what numpy is for

        return _array_path(array).accuracy_limit(_NAMES, arguments, code)
    limit = ctypes.c_double()
    status = limit_function()(0, None, *single(numbers), code, ctypes.byref(limit))
    if status != _decisions.DONE:
        raise RuntimeError(f"the companion library refused the accuracy specification (status {status})")
    return limit.value
