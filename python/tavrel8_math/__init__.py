"""Deviation checks of measured values against absolute and percentage limits.

The two checks of the native library tavrel8_math, through ctypes:

>>> check_abs(1.23456789, 1.2345, 0.0001)
(False, 6.800000000017903e-05)
>>> check_percent(10.0, 5.0, 5.1, 1.5)
(False, '   1.5', '    1.0')

The library is loaded at the first check, from the first of these places
that has it:

1. the file named by the environment variable TAVREL8_MATH_LIBRARY (when it
   is set, no other place is tried);
2. libtavrel8_math.so.1 (tavrel8_math.dll on Windows) inside this package's
   folder, or beside that folder;
3. the system's loader, which finds an installed library (on Windows,
   a tavrel8_math.dll on the PATH).

If none has it, LibraryNotFoundError names every place that was tried.
"""

import ctypes
import os
import threading

from ._loader import ENVIRONMENT_VARIABLE, LibraryNotFoundError
from . import _loader

__all__ = ["check_abs", "check_percent", "library_path", "LibraryNotFoundError", "ENVIRONMENT_VARIABLE"]
__version__ = "1.0.0"
LibraryNotFoundError.__module__ = __name__

# TAVREL8_MATH_TEXT_CAPACITY of the C header: room for any text the
# percentage check writes, terminator included.
_TEXT_CAPACITY = 16

_lock = threading.Lock()
_bound = None


def _functions():
    global _bound
    with _lock:
        if _bound is None:
            places = _loader.candidates(os.environ, os.path.dirname(os.path.abspath(__file__)))
            library, path = _loader.load(places, _loader.loader_for())
            _bound = (path,) + _loader.declare(library)
        return _bound


def _as_double(name, number):
    # ctypes would take a str's failure as its own ArgumentError; a number
    # given as text is a caller's mistake worth a plain TypeError.
    if isinstance(number, (str, bytes, bytearray)):
        raise TypeError(f"{name} must be a real number, not {type(number).__name__}")
    return float(number)


def check_abs(value, reference, limit):
    """Is the absolute deviation of value from reference within limit?

    value and reference are each rounded to seven significant digits first,
    and limit is widened by one part in a thousand million, so that decimal
    noise far below the seventh digit never fails a check.

    Returns (exceeds, deviation): exceeds is True when the deviation is
    beyond the limit, deviation is |rounded value - rounded reference|.
    A negative limit fails every pair; NaN anywhere fails unless value ==
    reference.

    >>> check_abs(123456789, 123456700, 0)
    (True, 100.0)
    """
    deviation = ctypes.c_double()
    exceeds = _functions()[1](
        _as_double("value", value), _as_double("reference", reference), _as_double("limit", limit),
        ctypes.byref(deviation))
    return exceeds != 0, deviation.value


def check_percent(scale, reference, value, limit):
    """Is the deviation of value from reference, in percent of scale, within limit percent?

    The limit is rounded to two significant digits and the deviation
    (value - reference) * 100 / scale to the decimal place of the limit's
    second digit before they are compared. A zero scale fails unless value ==
    reference; a zero, negative, infinite or NaN limit fails every value that
    differs from reference.

    Returns (exceeds, limit_text, deviation_text): exceeds is True when the
    deviation is beyond the limit; the texts are the rounded limit and
    deviation as the library writes them for a report, right-aligned with
    leading blanks, at most 9 characters each ("   1.5", ">100.0",
    "1.5e-05").

    >>> check_percent(10, 5, 6.56, 15)
    (True, '    15', '     16')
    """
    limit_text = ctypes.create_string_buffer(_TEXT_CAPACITY)
    deviation_text = ctypes.create_string_buffer(_TEXT_CAPACITY)
    exceeds = _functions()[2](
        _as_double("scale", scale), _as_double("reference", reference), _as_double("value", value),
        _as_double("limit", limit), limit_text, deviation_text)
    return exceeds != 0, limit_text.value.decode("ascii"), deviation_text.value.decode("ascii")


def library_path():
    """The path or name the library was loaded from, loading it if need be."""
    return _functions()[0]
