"""The library's two checks, loaded at the first call, with Python arguments and results."""

import ctypes
import os
import threading
from typing import Callable, NamedTuple, Optional, SupportsFloat

from . import _loader
from ._doubles import as_double, ieee_divide
from ._results import AbsResult, PercentResult

# TAVREL8_MATH_TEXT_CAPACITY of the C header: room for any text the
# percentage check writes, terminator included.
_TEXT_CAPACITY = 16
# The percentage's factor: hundredths of the scale.
_PERCENT = 100.0
_PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))


class _Library(NamedTuple):
    path: str
    absolute: Callable[..., int]
    percentage: Callable[..., int]


_lock = threading.Lock()
_library: Optional[_Library] = None


def _loaded() -> _Library:
    global _library
    with _lock:
        if _library is None:
            places = _loader.candidates(os.environ, _PACKAGE_FOLDER, installed=_loader.installed_relative_path())
            library, path = _loader.load(places, _loader.loader_for())
            _library = _Library(path, *_loader.declare(library))
        return _library


def library_path() -> str:
    """The path or name the library was loaded from, loading it if need be."""
    return _loaded().path


def abs_exceeds(value: float, reference: float, limit: float) -> bool:
    """The absolute check's verdict alone, for doubles."""
    return _loaded().absolute(value, reference, limit, None) != 0


def percent_exceeds(scale: float, reference: float, value: float, limit: float) -> bool:
    """The percentage check's verdict alone, for doubles."""
    return _loaded().percentage(scale, reference, value, limit, None, None) != 0


def check_abs(value: SupportsFloat, reference: SupportsFloat, limit: SupportsFloat) -> AbsResult:
    """Is the absolute deviation of value from reference within limit?

    value and reference are each rounded to seven significant digits first,
    and limit is widened by one part in a thousand million, so that decimal
    noise far below the seventh digit never fails a check. A negative limit
    fails every pair; NaN anywhere fails unless value == reference.

    The result is true when the check passed; its deviation is
    |rounded value - rounded reference|, whatever the verdict.

    >>> check_abs(123456789, 123456700, 0)
    AbsResult(passed=False, value=123456789.0, reference=123456700.0, limit=0.0, deviation=100.0)
    >>> bool(check_abs(1.1, 1.0, 0.1))
    True
    """
    value_, reference_, limit_ = as_double("value", value), as_double("reference", reference), as_double("limit", limit)
    deviation = ctypes.c_double()
    exceeds = _loaded().absolute(value_, reference_, limit_, ctypes.byref(deviation))
    return AbsResult(passed=exceeds == 0, value=value_, reference=reference_, limit=limit_, deviation=deviation.value)


def check_percent(scale: SupportsFloat, reference: SupportsFloat, value: SupportsFloat, limit: SupportsFloat) -> PercentResult:
    """Is the deviation of value from reference, in percent of scale, within limit percent?

    The limit is rounded to two significant digits and the deviation
    (value - reference) × 100 / scale to the decimal place of the limit's
    second digit before they are compared. A zero scale fails unless value ==
    reference; a zero, negative, infinite or NaN limit fails every value that
    differs from reference.

    The result is true when the check passed. limit_text and deviation_text
    are the rounded limit and deviation as the library writes them for a
    report, right-aligned with leading blanks, at most 9 characters each
    ("   1.5", ">100.0", "1.5e-05"); percentage is the unrounded deviation.

    >>> check_percent(10, 5, 6.56, 15)  # doctest: +NORMALIZE_WHITESPACE
    PercentResult(passed=False, scale=10.0, reference=5.0, value=6.56, limit=15.0,
                  limit_text='    15', deviation_text='     16', percentage=15.599999999999998)
    """
    scale_, reference_ = as_double("scale", scale), as_double("reference", reference)
    value_, limit_ = as_double("value", value), as_double("limit", limit)
    limit_text = ctypes.create_string_buffer(_TEXT_CAPACITY)
    deviation_text = ctypes.create_string_buffer(_TEXT_CAPACITY)
    exceeds = _loaded().percentage(scale_, reference_, value_, limit_, limit_text, deviation_text)
    return PercentResult(passed=exceeds == 0, scale=scale_, reference=reference_, value=value_, limit=limit_,
                         limit_text=limit_text.value.decode("ascii"), deviation_text=deviation_text.value.decode("ascii"),
                         percentage=ieee_divide((value_ - reference_) * _PERCENT, scale_))
