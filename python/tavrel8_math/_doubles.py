"""Python numbers as the doubles the library takes, and the IEEE division Python's floats lack."""

import math
from typing import Any

# numpy's dtype kinds of booleans and complex numbers, whose float() would
# quietly give 1.0 for True or drop an imaginary part.
_REFUSED_DTYPE_KINDS = ("b", "c")


def as_double(name: str, number: Any) -> float:
    """number as a double, or an error that names the argument name.

    Any real number is taken: float, int, Fraction, Decimal, numpy's scalars
    and 0-d arrays. Refused: text, booleans, complex numbers, lists and arrays
    of one or more dimensions (TypeError), and a finite number beyond the range
    of a double (OverflowError), which float() would make an infinity.
    """
    kind = getattr(getattr(number, "dtype", None), "kind", None)
    if isinstance(number, (bool, complex, str, bytes, bytearray)) or kind in _REFUSED_DTYPE_KINDS:
        raise TypeError(f"{name} must be a real number, not {type(number).__name__}")
    dimensions = getattr(number, "ndim", 0)
    if dimensions != 0:
        raise TypeError(f"{name} must be a single real number, not an array of shape {getattr(number, 'shape', '?')}")
    try:
        converted = float(number)
    except TypeError:
        raise TypeError(f"{name} must be a real number, not {type(number).__name__}") from None
    except OverflowError:
        raise OverflowError(f"{name} is beyond the range of a double: {number!r}") from None
    except ValueError as error:  # Decimal's signalling NaN, say
        raise ValueError(f"{name} cannot be a double: {error}") from None
    # Decimal and numpy's long double turn a finite number beyond the range
    # into an infinity, which no longer equals it.
    if math.isinf(converted) and number != converted:
        raise OverflowError(f"{name} is beyond the range of a double: {number!r}")
    return converted


def ieee_divide(numerator: float, denominator: float) -> float:
    """numerator / denominator as IEEE 754 divides: a zero denominator gives ±inf or NaN, never ZeroDivisionError."""
    if denominator != 0.0:
        return numerator / denominator
    if math.isnan(numerator) or numerator == 0.0:
        return math.nan
    # The sign of the infinity is the product of the signs, a zero's included.
    return math.copysign(math.inf, numerator) * math.copysign(1.0, denominator)
