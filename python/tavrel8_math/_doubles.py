"""Python numbers as the doubles the library takes, and the IEEE division Python's floats lack."""

import math
from typing import Any

# numpy's dtype kinds of booleans and complex numbers, whose float() would
# quietly give 1.0 for True or drop an imaginary part.
_REFUSED_DTYPE_KINDS = ("b", "c")


class ArrayArgument(TypeError):
    """An argument that is an array or a sequence of numbers rather than one number.

    The checks take it to their array path; whatever takes single numbers
    only (the pass windows) lets it rise as the TypeError it is.
    """

    def __init__(self, name: str, message: str) -> None:
        super().__init__(message)
        self.name = name


def _is_array_like(number: Any) -> bool:
    """Would numpy read number as an array: a list, a tuple, an object with numpy's array protocols or a buffer?"""
    if isinstance(number, (list, tuple)) or hasattr(number, "__array__") or hasattr(number, "__array_interface__"):
        return True
    try:
        memoryview(number)
    except TypeError:
        return False
    return True


def _is_missing_reading(number: Any) -> bool:
    """Is number pandas' missing value pd.NA, which a nullable column holds for a reading it lacks?"""
    number_type = type(number)
    return number_type.__name__ == "NAType" and number_type.__module__.startswith("pandas")


def as_double(name: str, number: Any) -> float:
    """number as a double, or an error that names the argument name.

    Any real number is taken: float, int, Fraction, Decimal, numpy's scalars
    and 0-d arrays; pandas' pd.NA, a missing reading, is NaN. Refused: text,
    booleans, complex numbers (TypeError), and a finite number beyond the
    range of a double (OverflowError), which float() would make an infinity.
    Arrays of one or more dimensions, lists, tuples and buffers raise
    ArrayArgument, a TypeError.
    """
    number_type = type(number)
    if number_type is float:  # the usual argument: nothing to refuse
        return number
    if number_type is int:  # exact or the nearest double, as float() converts it
        try:
            return float(number)
        except OverflowError:
            raise _beyond(name, number) from None
    if isinstance(number, (bool, complex, str, bytes, bytearray)):
        raise TypeError(f"{name} must be a real number, not {type(number).__name__}")
    dimensions = getattr(number, "ndim", 0)
    if dimensions != 0:
        raise ArrayArgument(name, f"{name} must be a single real number, not an array of shape "
                                  f"{getattr(number, 'shape', '?')}")
    kind = getattr(getattr(number, "dtype", None), "kind", None)
    if kind in _REFUSED_DTYPE_KINDS:
        raise TypeError(f"{name} must be a real number, not {type(number).__name__}")
    try:
        converted = float(number)
    except TypeError:
        if _is_missing_reading(number):
            return math.nan
        if _is_array_like(number):
            raise ArrayArgument(name, f"{name} must be a real number, not {type(number).__name__}") from None
        raise TypeError(f"{name} must be a real number, not {type(number).__name__}") from None
    except OverflowError:
        raise _beyond(name, number) from None
    except ValueError as error:  # Decimal's signalling NaN, say, or a buffer float() takes for text
        if _is_array_like(number):
            raise ArrayArgument(name, f"{name} must be a real number, not {type(number).__name__}") from None
        raise ValueError(f"{name} cannot be a double: {error}") from None
    # Decimal and numpy's long double turn a finite number beyond the range
    # into an infinity, which no longer equals it.
    if math.isinf(converted) and number != converted:
        raise _beyond(name, number)
    return converted


def _beyond(name: str, number: Any) -> OverflowError:
    return OverflowError(f"{name} is beyond the range of a double: {number!r}")


def ieee_divide(numerator: float, denominator: float) -> float:
    """numerator / denominator as IEEE 754 divides: a zero denominator gives ±inf or NaN, never ZeroDivisionError."""
    if denominator != 0.0:
        return numerator / denominator
    if math.isnan(numerator) or numerator == 0.0:
        return math.nan
    # The sign of the infinity is the product of the signs, a zero's included.
    return math.copysign(math.inf, numerator) * math.copysign(1.0, denominator)
