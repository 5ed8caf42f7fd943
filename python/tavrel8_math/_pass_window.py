"""The lowest and highest value that passes a check, found with the library's own verdict.

The window is searched for, never worked out from the rules, so that it is
whatever the library decides. The doubles are put in order as integer keys:
key(x) is x's bits for a clear sign bit and -(bits without the sign) - 1 for
a set one, so that -0.0 is the key just below +0.0 and -inf and +inf are the
ends (NaN has no key). The values that pass are one run of keys around the
reference; on each side a binary search finds its last key.
"""

import math
import struct
from typing import Callable, Optional, SupportsFloat, Tuple

from ._checks import abs_exceeds, percent_exceeds
from ._doubles import as_double

_SIGN_BIT = 1 << 63
_MAGNITUDE_BITS = _SIGN_BIT - 1


def _key(number: float) -> int:
    (bits,) = struct.unpack("<Q", struct.pack("<d", number))
    return -(bits & _MAGNITUDE_BITS) - 1 if bits & _SIGN_BIT else bits


def _double(key: int) -> float:
    bits = key if key >= 0 else (-key - 1) | _SIGN_BIT
    (number,) = struct.unpack("<d", struct.pack("<Q", bits))
    return float(number)


def _last_passing(passes: Callable[[float], bool], inside: int, outside: int) -> int:
    """The last key from inside (passes) towards outside (does not) that passes."""
    while abs(outside - inside) > 1:
        middle = (inside + outside) // 2
        if passes(_double(middle)):
            inside = middle
        else:
            outside = middle
    return inside


def _bound(passes: Callable[[float], bool], reference: float, end: float) -> float:
    if passes(end):
        return end
    return _double(_last_passing(passes, _key(reference), _key(end)))


def _window(passes: Callable[[float], bool], reference: float) -> Optional[Tuple[float, float]]:
    if math.isnan(reference) or not passes(reference):
        return None
    return _bound(passes, reference, -math.inf), _bound(passes, reference, math.inf)


def pass_window_abs(reference: SupportsFloat, limit: SupportsFloat) -> Optional[Tuple[float, float]]:
    """(low, high): the lowest and highest value that passes check_abs against reference and limit.

    None when no value passes: a negative limit, a NaN reference. An
    infinite limit gives (-inf, inf); a NaN limit (reference, reference).

    >>> pass_window_abs(1.0, 0.5)  # values are rounded to seven digits first
    (0.49999995, 1.5000004999999998)
    """
    reference_, limit_ = as_double("reference", reference), as_double("limit", limit)
    return _window(lambda value: not abs_exceeds(value, reference_, limit_), reference_)


def pass_window_percent(scale: SupportsFloat, reference: SupportsFloat,
                        limit: SupportsFloat) -> Optional[Tuple[float, float]]:
    """(low, high): the lowest and highest value that passes check_percent with scale, reference and limit.

    None when the reference is NaN. A limit that counts as zero (zero,
    negative, infinite, NaN) and a zero or NaN scale give (reference,
    reference); a negative scale gives the window of its magnitude.

    >>> pass_window_percent(10, 5, 1.55)  # the limit reads 1.6: deviations that round to at most 1.6 pass
    (4.835000000000001, 5.164999999999999)
    """
    scale_, reference_, limit_ = as_double("scale", scale), as_double("reference", reference), as_double("limit", limit)
    return _window(lambda value: not percent_exceeds(scale_, reference_, value, limit_), reference_)
