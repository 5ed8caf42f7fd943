"""Arrays as the companion library takes them: each by its address and byte strides, shapes and strides as int64_t.

Nothing here imports numpy: an array is anything with numpy's ctypes.data
and strides.
"""

import ctypes
from typing import Any, List, Sequence


def lengths(numbers: Sequence[int]) -> Any:
    """A shape or strides as the companion takes them: an array of int64_t."""
    return (ctypes.c_int64 * len(numbers))(*numbers)


def strided(arrays: Sequence[Any]) -> List[Any]:
    """Each array's address and byte strides, as the companion takes them."""
    arguments: List[Any] = []
    for array in arrays:
        arguments += [array.ctypes.data, lengths(array.strides)]
    return arguments
