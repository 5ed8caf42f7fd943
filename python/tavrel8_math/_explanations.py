"""A single verdict explained step by step, in the companion library's words.

The companion states every figure from the library's own exports and the
pass window's search over them, so an explanation never disagrees with
the verdict; this module only hands it the doubles checked and reads the
text back.
"""

import ctypes
from typing import Callable, Sequence

from . import _loader, _native

# TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY of the companion's header: room
# for any explanation, terminator included.
EXPLANATION_CAPACITY = 4096
# What needs the companion here, as its errors say.
_PURPOSE = "an explanation"


def _explanation_function(percentage: bool) -> Callable[..., int]:
    if percentage:
        return _native.companion_function("percentage_explanation", _loader.COMPANION_PERCENTAGE_EXPLANATION, _PURPOSE)
    return _native.companion_function("absolute_explanation", _loader.COMPANION_ABSOLUTE_EXPLANATION, _PURPOSE)


def _explain(percentage: bool, inputs: Sequence[float]) -> str:
    function = _explanation_function(percentage)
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
