"""Arrays as the companion library takes them: each by its address and byte strides, shapes and strides as int64_t.

Nothing here imports numpy: an array is anything with numpy's ctypes.data
and strides. Single numbers are a call over one element (0 dimensions).
"""

import ctypes
from typing import Any, List, Sequence

DOUBLE_BYTES = ctypes.sizeof(ctypes.c_double)


def lengths(numbers: Sequence[int]) -> Any:
    """A shape or strides as the companion takes them: an array of int64_t."""
    return (ctypes.c_int64 * len(numbers))(*numbers)


def strided(arrays: Sequence[Any]) -> List[Any]:
    """Each array's address and byte strides, as the companion takes them."""
    arguments: List[Any] = []
    for array in arrays:
        arguments += [array.ctypes.data, lengths(array.strides)]
    return arguments


def single(numbers: Sequence[float]) -> List[Any]:
    """Single doubles as the inputs of a call over one element: each its address, without strides.

    The addresses keep the doubles they point into alive.
    """
    held = (ctypes.c_double * len(numbers))(*numbers)
    arguments: List[Any] = []
    for index in range(len(numbers)):
        arguments += [ctypes.byref(held, index * DOUBLE_BYTES), None]
    return arguments


def addresses(outputs: Any) -> List[Any]:
    """The address of each double of an array of ctypes doubles, the outputs of a call over one element."""
    return [ctypes.byref(outputs, index * DOUBLE_BYTES) for index in range(len(outputs))]
