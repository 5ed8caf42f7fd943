"""A single verdict, or a decision under uncertainty, explained step by step, in the companion library's words.

The companion states every figure from the library's own exports and the
pass window's search over them, so an explanation never disagrees with
the verdict; this module only hands it the doubles checked and reads the
text back.
"""

import ctypes
from typing import Callable, Sequence

from . import _loader, _native
from ._decisions import Guard

# TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY of the companion's header: room
# for any explanation, terminator included.
EXPLANATION_CAPACITY = 4096
# What needs the companion here, as its errors say.
_PURPOSE = "an explanation"


# The companion's explanations: (field, export name) of the plain checks'
# and of the decisions', each for the absolute and the percentage check.
_FUNCTIONS = {
    (False, False): ("absolute_explanation", _loader.COMPANION_ABSOLUTE_EXPLANATION),
    (False, True): ("percentage_explanation", _loader.COMPANION_PERCENTAGE_EXPLANATION),
    (True, False): ("absolute_decision_explanation", _loader.COMPANION_ABSOLUTE_DECISION_EXPLANATION),
    (True, True): ("percentage_decision_explanation", _loader.COMPANION_PERCENTAGE_DECISION_EXPLANATION),
}


def _explanation_function(decision: bool, percentage: bool) -> Callable[..., int]:
    return _native.companion_function(*_FUNCTIONS[decision, percentage], _PURPOSE)


def _explain(percentage: bool, inputs: Sequence[float], decision: bool = False) -> str:
    function = _explanation_function(decision, percentage)
    capacity = EXPLANATION_CAPACITY
    while True:
        text = ctypes.create_string_buffer(capacity)
        length = int(function(*inputs, text, capacity))
        if length < 0:
            raise RuntimeError(f"the companion library could not explain {tuple(inputs)} (status {length})")
        # The length is the whole text's even where the buffer cut it short,
        # which the capacity is meant to rule out; ask again with room.
        if length < capacity:
            return text.raw[:length].decode("utf-8")
        capacity = length + 1


def explain_abs(value: float, reference: float, limit: float) -> str:
    """check_abs's decision for these doubles, step by step, in lines ending in a newline."""
    return _explain(False, (value, reference, limit))


def explain_percent(scale: float, reference: float, value: float, limit: float) -> str:
    """check_percent's decision for these doubles, step by step, in lines ending in a newline."""
    return _explain(True, (scale, reference, value, limit))


def explain_abs_decision(value: float, reference: float, limit: float, guard: Guard) -> str:
    """check_abs's decision under guard's rule, uncertainty and guard factor, step by step."""
    return _explain(False, (value, reference, limit, guard.uncertainty, guard.guard_factor, guard.code), True)


def explain_percent_decision(scale: float, reference: float, value: float, limit: float, guard: Guard) -> str:
    """check_percent's decision under guard's rule, uncertainty and guard factor, step by step."""
    return _explain(True, (scale, reference, value, limit, guard.uncertainty, guard.guard_factor, guard.code), True)
