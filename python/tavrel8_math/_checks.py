"""The library's two checks, loaded at the first call, with Python arguments and results.

Single numbers take the scalar path: one call of the library's check. An
argument that is an array or a list takes the array path (_arrays, which
needs numpy), found by the TypeError the scalar conversion raises for it,
so that single numbers pay nothing for arrays.

The decision's arguments (uncertainty, guard_factor, rule) arrive as
keywords in one mapping, and any given takes a path of its own, which adds
the decision (_decisions) to the plain check's result: a call with the
defaults costs an empty mapping and its test, 0.02 to 0.04 µs, where three
keyword-only arguments with their identity tests cost 0.07 µs. The plain
path makes its result itself, which saves more than that (see check_abs).
The functions' signatures show the three as keywords.
"""

import ctypes
from types import ModuleType
from typing import Any, Dict, Tuple, Union

from . import _native
from ._array_results import AbsArrayResult, PercentArrayResult
from ._decisions import keyword_arguments, scalar_guard, with_decision_signature
from ._doubles import ArrayArgument, as_double, ieee_divide
from ._results import AbsResult, PercentResult, abs_result, decide, new_result as _new_result, percent_result

# TAVREL8_MATH_TEXT_CAPACITY of the C header: room for any text the
# percentage check writes, terminator included. A buffer made from the array
# type costs a quarter of ctypes.create_string_buffer's 0.16 µs.
_TEXT_CAPACITY = 16
_TextBuffer = ctypes.c_char * _TEXT_CAPACITY
# The percentage's factor: hundredths of the scale.
_PERCENT = 100.0

# The recorder of the measurements while a test runs under the pytest plugin
# (a _recording.Recorder, which sets it); None elsewhere, where testing it
# is all that recording costs a check.
recorder: Any = None


def library_path() -> str:
    """The path or name the library was loaded from, loading it if need be."""
    return _native.library().path


def _name_the_overflow(*arguments: Tuple[str, Any]) -> None:
    """Raises as_double's OverflowError, which names the argument, for the first of arguments beyond the range."""
    for name, number in arguments:
        as_double(name, number)


def _array_path(array: ArrayArgument) -> ModuleType:
    """The array checks, or an error saying that the array argument needs numpy."""
    try:
        from . import _arrays
    except ImportError as error:
        if error.name != "numpy":
            raise
        raise ModuleNotFoundError(f"{array.name} is an array: checking arrays needs numpy, which cannot be imported "
                                  f"({error})", name="numpy") from error
    return _arrays


@with_decision_signature
def check_abs(value: Any, reference: Any, limit: Any, *, name: Any = None,
              **decision: Any) -> Union[AbsResult, AbsArrayResult]:
    """Is the absolute deviation of value from reference within limit?

    value and reference are each rounded to seven significant digits first,
    and limit is widened by one part in a thousand million, so that decimal
    noise far below the seventh digit never fails a check. A negative limit
    fails every pair; NaN anywhere fails unless value == reference.

    For numbers the result is an AbsResult, true when the check passed; its
    deviation is |rounded value - rounded reference|, whatever the verdict.

    >>> check_abs(123456789, 123456700, 0)
    AbsResult(passed=False, value=123456789.0, reference=123456700.0, limit=0.0, deviation=100.0)
    >>> bool(check_abs(1.1, 1.0, 0.1))
    True

    Any argument may be a numpy array or an array-like (a list, a pandas
    Series); the arguments are broadcast against each other as numpy
    broadcasts, and the result is an AbsArrayResult of arrays of that shape,
    true when it holds at least one reading and every one passed.

    uncertainty (U, the value's expanded uncertainty in its units),
    guard_factor (the guard band w = guard_factor × U) and rule decide under
    uncertainty: rule "simple", the default, is the check at the limit, U
    ignored; "guarded-acceptance" passes only values that pass at limit - w
    (a pass proven despite U), "guarded-rejection" fails only those that fail
    at limit + w, and "non-binary" tells the four outcomes in decision:

    >>> [check_abs(value, 5, 0.05, uncertainty=0.004, rule="non-binary").decision
    ...  for value in (5.04, 5.048, 5.052, 5.06)]
    ['pass', 'conditional pass', 'conditional fail', 'fail']
    >>> result = check_abs(5.048, 5, 0.05, uncertainty=0.004, rule="guarded-acceptance")
    >>> bool(result), result.acceptance_limit, result.window  # the values that pass at 0.046
    (False, 0.046, (4.9539995, 5.0460005))
    >>> check_abs(5.052, 5, 0.05, uncertainty=0.004, rule="guarded-rejection").passed
    True

    The result is true, and passed, for "pass" only, and under
    guarded-rejection for all but "fail"; window and margin are those of
    the values the rule counts as passed. Each may be an array, broadcast
    with the other arguments. A negative or NaN uncertainty or guard factor
    and an unknown rule are a ValueError, under every rule.

    name names the measurement in the reports of the pytest plugin
    (tavrel8_math.pytest_plugin); it changes nothing else.
    """
    if decision:
        return _decided_abs(value, reference, limit, name, decision)
    # Floats and ints, the usual arguments, are converted here rather than by
    # a call of as_double, which costs 0.06 µs an argument more (a call takes
    # about 1 µs; scripts/measure_python_scalars.py).
    try:
        value_ = value if type(value) is float else float(value) if type(value) is int else as_double("value", value)
        reference_ = (reference if type(reference) is float else float(reference) if type(reference) is int
                      else as_double("reference", reference))
        limit_ = limit if type(limit) is float else float(limit) if type(limit) is int else as_double("limit", limit)
    except ArrayArgument as array:
        array_result = _array_path(array).check_abs(value, reference, limit)
        if recorder is not None:
            recorder.record(array_result, name)
        return array_result
    except OverflowError:  # an int beyond the range of a double: as_double says which
        _name_the_overflow(("value", value), ("reference", reference), ("limit", limit))
        raise
    # ctypes passes the double's address for the pointer argument itself,
    # 0.06 µs sooner than a call of ctypes.byref (scripts/measure_python_scalars.py).
    deviation = ctypes.c_double()
    exceeds = (_native.loaded_library or _native.library()).absolute(value_, reference_, limit_, deviation)
    # abs_result's work written out, as the call of it costs more than the
    # decision's keywords do: against the module without them
    # (scripts/measure_python_scalars.py --baseline 549ef22), a default call
    # takes 0.98× to 0.99× with this and 1.02× to 1.05× with the call.
    result = _new_result(AbsResult)
    fields = result.__dict__
    fields["passed"] = exceeds == 0
    fields["value"] = value_
    fields["reference"] = reference_
    fields["limit"] = limit_
    fields["deviation"] = deviation.value
    if recorder is not None:
        recorder.record(result, name)
    return result


def _decided_abs(value: Any, reference: Any, limit: Any, name: Any,
                 decision: Dict[str, Any]) -> Union[AbsResult, AbsArrayResult]:
    """check_abs given any of the decision's arguments: the plain check's result, decided."""
    uncertainty, guard_factor, rule = keyword_arguments("check_abs", decision)
    try:
        guard = scalar_guard(uncertainty, guard_factor, rule)
        numbers = [as_double(name_, number) for name_, number in (("value", value), ("reference", reference),
                                                                   ("limit", limit))]
    except ArrayArgument as array:
        result: Any = _array_path(array).check_abs(value, reference, limit, uncertainty, guard_factor, rule)
    else:
        deviation = ctypes.c_double()
        exceeds = _native.library().absolute(*numbers, deviation)
        result = decide(abs_result(exceeds == 0, *numbers, deviation.value), guard)
    if recorder is not None:
        recorder.record(result, name)
    return result


@with_decision_signature
def check_percent(scale: Any, reference: Any, value: Any, limit: Any, *, texts: bool = True, name: Any = None,
                  **decision: Any) -> Union[PercentResult, PercentArrayResult]:
    """Is the deviation of value from reference, in percent of scale, within limit percent?

    The limit is rounded to two significant digits and the deviation
    (value - reference) × 100 / scale to the decimal place of the limit's
    second digit before they are compared. A zero scale fails unless value ==
    reference; a zero, negative, infinite or NaN limit fails every value that
    differs from reference.

    For numbers the result is a PercentResult, true when the check passed.
    limit_text and deviation_text are the rounded limit and deviation as the
    library writes them for a report, right-aligned with leading blanks, at
    most 9 characters each ("   1.5", ">100.0", "1.5e-05"); percentage is
    the unrounded deviation.

    >>> check_percent(10, 5, 6.56, 15)  # doctest: +NORMALIZE_WHITESPACE
    PercentResult(passed=False, scale=10.0, reference=5.0, value=6.56, limit=15.0,
                  limit_text='    15', deviation_text='     16', percentage=15.599999999999998)

    Any argument may be a numpy array or an array-like, broadcast as numpy
    broadcasts; the result is then a PercentArrayResult of arrays of that
    shape, its texts str arrays of dtype "<U9".

    texts=False asks for the verdict and the percentage alone: the library
    writes no text, and limit_text and deviation_text are None. For arrays
    it saves the two text arrays, 36 bytes a reading each. name names the
    measurement, as for check_abs.

    uncertainty, guard_factor and rule decide as for check_abs; U is in
    the value's units, so the guard band is w × 100 / |scale| percent, and
    as the check rounds its limit to two significant digits, the limits
    judged at are the two-digit limits nearest to limit ∓ that on the safe
    side, in acceptance_limit and rejection_limit:

    >>> result = check_percent(10, 5, 5.15, 1.5, uncertainty=0.004, rule="non-binary")
    >>> result.decision, result.acceptance_limit, result.rejection_limit
    ('conditional pass', 1.4, 1.6)
    """
    if decision:
        return _decided_percent(scale, reference, value, limit, texts, name, decision)
    try:  # as in check_abs
        scale_ = scale if type(scale) is float else float(scale) if type(scale) is int else as_double("scale", scale)
        reference_ = (reference if type(reference) is float else float(reference) if type(reference) is int
                      else as_double("reference", reference))
        value_ = value if type(value) is float else float(value) if type(value) is int else as_double("value", value)
        limit_ = limit if type(limit) is float else float(limit) if type(limit) is int else as_double("limit", limit)
    except ArrayArgument as array:
        array_result = _array_path(array).check_percent(scale, reference, value, limit, texts=texts)
        if recorder is not None:
            recorder.record(array_result, name)
        return array_result
    except OverflowError:
        _name_the_overflow(("scale", scale), ("reference", reference), ("value", value), ("limit", limit))
        raise
    try:
        percentage = ((value_ - reference_) * _PERCENT) / scale_
    except ZeroDivisionError:
        percentage = ieee_divide((value_ - reference_) * _PERCENT, scale_)
    percentage_check = (_native.loaded_library or _native.library()).percentage
    if not texts:
        exceeds = percentage_check(scale_, reference_, value_, limit_, None, None)
        limit_text = deviation_text = None
    else:
        limit_buffer, deviation_buffer = _TextBuffer(), _TextBuffer()
        exceeds = percentage_check(scale_, reference_, value_, limit_, limit_buffer, deviation_buffer)
        # The texts are ASCII, which decode's UTF-8 takes as it is, 0.007 µs a
        # text sooner than naming the codec.
        limit_text, deviation_text = limit_buffer.value.decode(), deviation_buffer.value.decode()
    # percent_result's work written out, as in check_abs.
    result = _new_result(PercentResult)
    fields = result.__dict__
    fields["passed"] = exceeds == 0
    fields["scale"] = scale_
    fields["reference"] = reference_
    fields["value"] = value_
    fields["limit"] = limit_
    fields["limit_text"] = limit_text
    fields["deviation_text"] = deviation_text
    fields["percentage"] = percentage
    if recorder is not None:
        recorder.record(result, name)
    return result


def _decided_percent(scale: Any, reference: Any, value: Any, limit: Any, texts: bool, name: Any,
                     decision: Dict[str, Any]) -> Union[PercentResult, PercentArrayResult]:
    """check_percent given any of the decision's arguments: the plain check's result, decided."""
    uncertainty, guard_factor, rule = keyword_arguments("check_percent", decision)
    try:
        guard = scalar_guard(uncertainty, guard_factor, rule)
        numbers = [as_double(name_, number) for name_, number in (("scale", scale), ("reference", reference),
                                                                   ("value", value), ("limit", limit))]
    except ArrayArgument as array:
        result: Any = _array_path(array).check_percent(scale, reference, value, limit, texts, uncertainty,
                                                       guard_factor, rule)
    else:
        scale_, reference_, value_, _ = numbers
        percentage = ieee_divide((value_ - reference_) * _PERCENT, scale_)
        texts_ = (_TextBuffer(), _TextBuffer()) if texts else (None, None)
        exceeds = _native.library().percentage(*numbers, *texts_)
        written = [None if text is None else text.value.decode() for text in texts_]
        result = decide(percent_result(exceeds == 0, *numbers, *written, percentage), guard)
    if recorder is not None:
        recorder.record(result, name)
    return result
