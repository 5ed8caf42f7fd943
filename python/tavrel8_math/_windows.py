"""The window of values that pass a check, and a value's margin, from the companion library.

The companion searches the window over the library's own verdicts, the
search the checker uses too, so that a window always agrees with the
checks: for single numbers in a call over one element (0 dimensions), for
arrays in one call over the broadcast inputs. A window is (low, high), the
lowest and highest value that passes; a margin is min(value - low, high -
value), negative for a failing value, NaN for a NaN value or where no value
passes. Nothing here needs numpy but the arrays' outputs.
"""

import ctypes
import math
from typing import Any, Callable, Optional, Sequence, SupportsFloat, Tuple

from . import _loader, _native
from ._doubles import as_double
from ._strided import addresses, lengths, single, strided

Window = Optional[Tuple[float, float]]

# What the companion returns when it ran.
_DONE = 0
# Each single call's outputs: low, high and margin.
_Outputs = ctypes.c_double * 3
# What needs the companion here, as its errors say.
_PURPOSE = "a pass window"


def _window_function(percentage: bool) -> Tuple[Callable[..., int], str]:
    """The companion's window function of the check and its name, loading the companion if need be."""
    field, name = (("percentage_window", _loader.COMPANION_PERCENTAGE_WINDOW) if percentage
                   else ("absolute_window", _loader.COMPANION_ABSOLUTE_WINDOW))
    return _native.companion_function(field, name, _PURPOSE), name


def _refused(status: int, name: str) -> RuntimeError:
    return RuntimeError(f"the companion library's {name} refused its arguments (status {status})")


def _single(percentage: bool, inputs: Sequence[float]) -> Tuple[Window, float]:
    """The window and margin of one element; inputs in the order of the check's arguments."""
    function, name = _window_function(percentage)
    outputs = _Outputs()
    status = function(0, None, *single(inputs), *addresses(outputs))
    if status != _DONE:
        raise _refused(status, name)
    low, high, margin = outputs
    # Both ends are NaN where no value passes; an end itself never is.
    return (None if math.isnan(low) else (low, high)), margin


def window_abs(value: float, reference: float, limit: float) -> Tuple[Window, float]:
    """The window of check_abs against reference and limit, and the margin of value in it."""
    return _single(False, (value, reference, limit))


def window_percent(scale: float, reference: float, value: float, limit: float) -> Tuple[Window, float]:
    """The window of check_percent with scale, reference and limit, and the margin of value in it."""
    return _single(True, (scale, reference, value, limit))


def array_windows(percentage: bool, shape: Tuple[int, ...], inputs: Sequence[Any]) -> Tuple[Any, Any, Any]:
    """low, high and margin of every element of the broadcast inputs, as read-only float64 arrays of shape."""
    import numpy  # pylint: disable=import-outside-toplevel  # only arrays need it

    function, name = _window_function(percentage)
    outputs = tuple(numpy.empty(shape, numpy.float64) for _ in range(3))
    status = function(len(shape), lengths(shape), *strided(inputs), *(output.ctypes.data for output in outputs))
    if status != _DONE:
        raise _refused(status, name)
    for output in outputs:
        output.flags.writeable = False
    return outputs


def pass_window_abs(reference: SupportsFloat, limit: SupportsFloat) -> Window:
    """(low, high): the lowest and highest value that passes check_abs against reference and limit.

    None when no value passes: a negative limit, a NaN reference. An
    infinite limit gives (-inf, inf); a NaN limit (reference, reference).

    >>> pass_window_abs(1.0, 0.5)  # values are rounded to seven digits first
    (0.49999995, 1.5000004999999998)
    """
    reference_, limit_ = as_double("reference", reference), as_double("limit", limit)
    return window_abs(reference_, reference_, limit_)[0]


def pass_window_percent(scale: SupportsFloat, reference: SupportsFloat, limit: SupportsFloat) -> Window:
    """(low, high): the lowest and highest value that passes check_percent with scale, reference and limit.

    None when the reference is NaN. A limit that counts as zero (zero,
    negative, infinite, NaN) and a zero or NaN scale give (reference,
    reference); a negative scale gives the window of its magnitude.

    >>> pass_window_percent(10, 5, 1.55)  # the limit reads 1.6: deviations that round to at most 1.6 pass
    (4.835000000000001, 5.164999999999999)
    """
    scale_, reference_, limit_ = as_double("scale", scale), as_double("reference", reference), as_double("limit", limit)
    return window_percent(scale_, reference_, reference_, limit_)[0]
