"""The checks over numpy arrays and array-likes, run by the companion library in one native call per check.

Every argument becomes a float64 array once: a float64 array as it is,
whatever its strides; any other real dtype, pandas' nullable ones included,
converted. The arguments are broadcast as numpy broadcasts
(numpy.broadcast_to views, whose repeated dimensions have stride 0), and the
companion walks them by their byte strides, calling the library's own check
for each reading, with the GIL released (ctypes releases it around every
foreign call). Nothing is made per reading in Python, except where the
readings are Python objects (a list of Decimal, say), each converted as a
single number is.

>>> check_abs([1.23456789, 99.0], 1.2345, 0.0001).passed
array([ True, False])
>>> check_percent(10, 5, numpy.array([[5.1], [6.56]]), [15, 1.5]).deviation_text
array([['      1', '    1.0'],
       ['     16', '     16']], dtype='<U9')

An uncertainty and a guard factor are broadcast with the other arguments,
and the decisions of a rule other than simple are the companion's too, in
one call over the broadcast inputs:

>>> check_abs([5.04, 5.048, 5.052], 5, 0.05, uncertainty=[[0.0], [0.004]], rule="non-binary").decision
array([['pass', 'pass', 'fail'],
       ['pass', 'conditional pass', 'conditional fail']], dtype='<U16')
"""

from typing import Any, List, Optional, Sequence, Tuple

import numpy

from . import _decisions, _native
from ._array_results import AbsArrayResult, PercentArrayResult, decided
from ._decisions import NO_UNCERTAINTY, SIMPLE, UNIT_GUARD_FACTOR, Guard
from ._doubles import ArrayArgument, as_double
from ._strided import lengths, strided

# The dtype kinds of real numbers: floats, signed and unsigned integers.
# Booleans, complex numbers, text, dates and objects are refused, as the
# scalar checks refuse them.
_REAL_KINDS = "fiu"
# numpy's dtype of the companion's texts: TAVREL8_MATH_ARRAYS_TEXT_LENGTH
# code units of 32 bits each, zero-padded.
_TEXT_DTYPE = "<U9"
# The 32-bit code units of each text: the texts are allocated as an array of
# them and viewed as _TEXT_DTYPE.
_TEXT_LENGTH = 9
# What the companion returns when it ran.
_DONE = 0


def _as_float64(name: str, argument: Any) -> Any:
    """argument as a float64 array (0-d for a single number), or an error that names it.

    A single number is converted as the scalar checks convert it. An array
    of float64 is returned as it is; integers become the nearest double, as
    float() of a Python int does; other floats are widened, or for long
    double rounded, to the nearest double, and a finite long double beyond
    the range of a double is an OverflowError. pandas' nullable columns
    (Float64, Int64 and the like) are read with pd.NA as NaN; an array of
    Python objects (a list of Decimal or Fraction, say) is converted one
    element at a time, as a single number is.
    """
    try:
        return numpy.asarray(as_double(name, argument))
    except ArrayArgument:
        pass
    if isinstance(argument, numpy.ma.MaskedArray):
        # numpy.asarray would drop the mask and check the hidden readings.
        raise TypeError(f"{name} is a masked array: fill or compress it first, as the checks see every element")
    given = getattr(argument, "dtype", None)
    if given is not None and not isinstance(given, numpy.dtype):
        return _pandas_column(name, argument, given)
    try:
        array = numpy.asarray(argument)
    except (TypeError, ValueError) as error:  # ragged nested lists, say
        raise TypeError(f"{name} cannot be read as an array of real numbers: {error}") from None
    if array.dtype == numpy.object_:
        return _objects_as_float64(name, array)
    return _real_as_float64(name, array, array.dtype)


def _pandas_column(name: str, argument: Any, given: Any) -> Any:
    """A pandas Series, Index or array of an extension dtype (given), as float64.

    Its own to_numpy converts the real ones (Float64, Int64, UInt8, ...):
    each number as float() converts it, and pd.NA, a missing reading, as
    NaN, which fails. Others (category, sparse) are read as numpy reads
    them; whatever is not real numbers is refused under the user's dtype
    (boolean, string), not numpy's object.
    """
    if getattr(given, "kind", None) in _REAL_KINDS:
        return argument.to_numpy(dtype=numpy.float64, na_value=numpy.nan)
    try:
        array = numpy.asarray(argument)
    except (TypeError, ValueError):
        array = None
    if array is None or array.dtype.kind not in _REAL_KINDS:
        raise TypeError(f"{name} must be an array of real numbers, not of dtype {given}")
    return _real_as_float64(name, array, given)


def _real_as_float64(name: str, array: Any, given: Any) -> Any:
    """An array of numpy's dtypes as float64, or a TypeError that names the dtype given."""
    dtype = array.dtype
    if dtype.kind not in _REAL_KINDS:
        raise TypeError(f"{name} must be an array of real numbers, not of dtype {given}")
    if dtype == numpy.float64:  # native byte order: the companion reads it as it is
        return array
    with numpy.errstate(over="ignore"):  # a long double beyond the range, refused below
        converted = array.astype(numpy.float64)
    if dtype.kind == "f" and dtype.itemsize > converted.dtype.itemsize:
        if numpy.any(numpy.isinf(converted) & ~numpy.isinf(array)):
            raise OverflowError(f"{name} holds a number beyond the range of a double")
    return converted


def _objects_as_float64(name: str, array: Any) -> Any:
    """An array of Python objects as float64, each element converted as as_double converts a single number.

    An element that is no real number raises the error as_double raises
    for it, which says where it is.
    """
    converted = numpy.empty(array.shape, numpy.float64)
    flat = converted.reshape(-1)
    for index, element in enumerate(array.flat):
        try:
            flat[index] = as_double(name, element)
        except (TypeError, ValueError, OverflowError) as error:
            position = tuple(int(i) for i in numpy.unravel_index(index, array.shape))
            refusal = TypeError if isinstance(error, TypeError) else type(error)  # an ArrayArgument too
            raise refusal(f"{error}, at {position} of its array of dtype object") from None
    return converted


def _broadcast(names: Sequence[str], arguments: Sequence[Any]) -> Tuple[Tuple[int, ...], List[Any]]:
    """The common shape of the arguments, and each as a read-only float64 view of it."""
    arrays = [_as_float64(name, argument) for name, argument in zip(names, arguments)]
    shape: Tuple[int, ...] = ()
    for position, array in enumerate(arrays):
        try:
            shape = numpy.broadcast_shapes(shape, array.shape)
        except ValueError:
            others = ", ".join(f"{names[other]} of shape {arrays[other].shape}" for other in range(position))
            raise ValueError(f"{names[position]} of shape {array.shape} does not broadcast with {others}") from None
    return shape, [numpy.broadcast_to(array, shape) for array in arrays]


def _finish(status: int, outputs: Sequence[Any]) -> None:
    if status != _DONE:
        raise RuntimeError(f"the companion library refused the arrays (status {status})")
    for output in outputs:
        output.flags.writeable = False


def _empty_texts(shape: Tuple[int, ...]) -> Any:
    """An uninitialised text array of shape, C-contiguous.

    Allocated as code units rather than as "<U9": numpy asks the system for
    zeroed memory for string dtypes, which comes in small pages whose first
    touch costs more than checking the reading; a numeric array of this size
    gets numpy's large-page advice, and the companion writes every unit.
    """
    return numpy.empty(shape + (_TEXT_LENGTH,), numpy.uint32).view(_TEXT_DTYPE).reshape(shape)


def run_abs(shape: Tuple[int, ...], inputs: Sequence[Any], passed: Any, deviation: Any) -> int:
    """The companion's absolute check of the broadcast inputs into C-contiguous outputs of shape; its status."""
    return int(_native.companion().absolute(len(shape), lengths(shape), *strided(inputs), passed.ctypes.data,
                                            deviation.ctypes.data))


def _address(array: Any) -> Any:
    """An output's address, or None (a null pointer: the companion skips that output)."""
    return None if array is None else array.ctypes.data


def run_percent(shape: Tuple[int, ...], inputs: Sequence[Any], passed: Any, percentage: Any, limit_text: Any,
                deviation_text: Any) -> int:
    """The companion's percentage check of the broadcast inputs into C-contiguous outputs of shape; its status.

    Any output may be None.
    """
    return int(_native.companion().percentage(len(shape), lengths(shape), *strided(inputs), _address(passed),
                                              _address(percentage), _address(limit_text), _address(deviation_text)))


def _unbroadcast(view: Any) -> Any:
    """The elements of a broadcast view without its repeats: one along each dimension of stride 0."""
    return view[tuple(slice(0, 1) if stride == 0 else slice(None) for stride in view.strides)]


# Stand-ins for the scale, reference and value where only the limit's text
# is asked for: the limit text depends on the limit alone.
_ANY_INPUT = numpy.zeros(())


def _repeated_limit_texts(shape: Tuple[int, ...], limit: Any) -> Any:
    """The library's limit text for each element of the broadcast limit, as an array of shape, or None.

    The limit text depends on the limit alone, so a limit repeated along
    some dimensions (a single limit for a column of readings) is written
    once per distinct element, and the result repeats it the same way:
    less work and memory than a text per reading. None where the limit
    repeats nothing, and the check itself writes its texts.
    """
    distinct = _unbroadcast(limit)
    if distinct.size == limit.size:
        return None
    texts = _empty_texts(distinct.shape)
    inputs = [numpy.broadcast_to(_ANY_INPUT, distinct.shape)] * 3 + [distinct]
    _finish(run_percent(distinct.shape, inputs, None, None, texts, None), (texts,))
    return numpy.broadcast_to(texts, shape)


def _labels(shape: Tuple[int, ...], arguments: Sequence[Any]) -> Any:
    """The pandas index of the first argument whose labels name the readings, or None.

    Only a one-dimensional check has them: its readings are the elements of
    a Series (a DataFrame column) of as many elements, whose index is not
    the default 0, 1, 2, ... (labels equal to the positions add nothing).
    The readings are checked by position, as numpy arrays are, whatever the
    labels.
    """
    if len(shape) != 1:
        return None
    for argument in arguments:
        index = getattr(argument, "index", None)
        if index is None or not type(index).__module__.startswith("pandas") or len(index) != shape[0]:
            continue
        default = type(index).__name__ == "RangeIndex" and index.start == 0 and index.step == 1
        if not default:
            return index
    return None


def _labelled(result: Any, labels: Any) -> Any:
    if labels is not None:
        object.__setattr__(result, "_labels", labels)
    return result


def _is_default(uncertainty: Any, guard_factor: Any, rule: Any) -> bool:
    """Are these the checks' defaults themselves, which take the plain check's path?"""
    return uncertainty is NO_UNCERTAINTY and guard_factor is UNIT_GUARD_FACTOR and rule is SIMPLE


def _check_guard(names: Sequence[str], arrays: Sequence[Any]) -> None:
    """ValueError naming the first element, in its own array, of an uncertainty or guard factor below 0 or NaN."""
    for name, array in zip(names, arrays):
        bad = ~(array >= 0.0)
        if bad.any():
            flat = int(numpy.argmax(bad))
            where = "" if array.ndim == 0 else f" at {tuple(int(i) for i in numpy.unravel_index(flat, array.shape))}"
            raise _decisions.refusal(name, float(array.reshape(-1)[flat]), where)


# The decision's inputs beside the check's, as the companion takes them.
_GUARD_NAMES = ("uncertainty", "guard_factor")


def _guarded(names: Sequence[str], arguments: Sequence[Any],
             rule: Any) -> Tuple[Optional[Guard], Tuple[int, ...], List[Any]]:
    """The guard, the common shape of the check's arguments and the guard's, and each broadcast, checked.

    The guard's uncertainty and factor are the broadcast arrays; it is None
    where it judges as the plain check does (simple, every U 0 and every
    factor 1), and the result is the plain check's.
    """
    code = _decisions.rule_code(rule)
    arrays = [_as_float64(name, argument) for name, argument in zip(names, arguments)]
    uncertainty, guard_factor = arrays[-2:]
    _check_guard(_GUARD_NAMES, (uncertainty, guard_factor))
    shape, inputs = _broadcast(names, arrays)
    if code == _decisions.SIMPLE_CODE and not uncertainty.any() and (guard_factor == 1.0).all():
        return None, shape, inputs
    return Guard(_decisions.RULES[code], code, *inputs[-2:]), shape, inputs


def _decide(percentage: bool, shape: Tuple[int, ...], inputs: Sequence[Any], code: int, passed: Any) -> Tuple[Any, ...]:
    """The decisions of the broadcast inputs (the check's, then U and factor) under the rule of code.

    Writes the rule's verdicts into passed; returns the decisions' codes and
    the acceptance and rejection limits. Under simple they are the check's
    verdicts and its limit, asked of nobody.
    """
    if code == _decisions.SIMPLE_CODE:
        codes = numpy.where(passed, numpy.uint8(_decisions.PASS_CODE), numpy.uint8(_decisions.FAIL_CODE))
        return codes, inputs[-3], inputs[-3]
    codes = numpy.empty(shape, numpy.uint8)
    acceptance, rejection = numpy.empty(shape, numpy.float64), numpy.empty(shape, numpy.float64)
    status = _decisions.decision_function(percentage)(
        len(shape), lengths(shape), *strided(inputs), code, passed.ctypes.data, codes.ctypes.data,
        acceptance.ctypes.data, rejection.ctypes.data, None, None, None)
    if status != _decisions.DONE:
        raise _decisions.refused(status)
    return codes, acceptance, rejection


def check_abs(value: Any, reference: Any, limit: Any, uncertainty: Any = NO_UNCERTAINTY,
              guard_factor: Any = UNIT_GUARD_FACTOR, rule: Any = SIMPLE) -> AbsArrayResult:
    """check_abs for arguments of which at least one is an array."""
    names, arguments = ("value", "reference", "limit"), (value, reference, limit)
    guard = None
    if _is_default(uncertainty, guard_factor, rule):
        shape, inputs = _broadcast(names, arguments)
    else:
        guard, shape, inputs = _guarded(names + _GUARD_NAMES, arguments + (uncertainty, guard_factor), rule)
    passed, deviation = numpy.empty(shape, numpy.bool_), numpy.empty(shape, numpy.float64)
    status = run_abs(shape, inputs[:3], passed, deviation)
    outcome = None if guard is None or status != _DONE else _decide(False, shape, inputs, guard.code, passed)
    _finish(status, (passed, deviation))
    result = AbsArrayResult(passed, *inputs[:3], deviation)
    if guard is not None:
        decided(result, guard, *outcome)
    return _labelled(result, _labels(shape, arguments))


def check_percent(scale: Any, reference: Any, value: Any, limit: Any, texts: bool = True,
                  uncertainty: Any = NO_UNCERTAINTY, guard_factor: Any = UNIT_GUARD_FACTOR,
                  rule: Any = SIMPLE) -> PercentArrayResult:
    """check_percent for arguments of which at least one is an array; without texts when texts is false."""
    names, arguments = ("scale", "reference", "value", "limit"), (scale, reference, value, limit)
    guard = None
    if _is_default(uncertainty, guard_factor, rule):
        shape, inputs = _broadcast(names, arguments)
    else:
        guard, shape, inputs = _guarded(names + _GUARD_NAMES, arguments + (uncertainty, guard_factor), rule)
    check_inputs = inputs[:4]
    passed, percentage = numpy.empty(shape, numpy.bool_), numpy.empty(shape, numpy.float64)
    if texts:
        repeated_limit_text = _repeated_limit_texts(shape, check_inputs[3])
        # The check writes the limit texts only where they are not repeated.
        limit_text = _empty_texts(shape) if repeated_limit_text is None else None
        deviation_text = _empty_texts(shape)
    else:
        repeated_limit_text = limit_text = deviation_text = None
    written = [output for output in (passed, percentage, limit_text, deviation_text) if output is not None]
    status = run_percent(shape, check_inputs, passed, percentage, limit_text, deviation_text)
    outcome = None if guard is None or status != _DONE else _decide(True, shape, inputs, guard.code, passed)
    _finish(status, written)
    result = PercentArrayResult(passed, *check_inputs, repeated_limit_text if limit_text is None else limit_text,
                                deviation_text, percentage)
    if guard is not None:
        decided(result, guard, *outcome)
    return _labelled(result, _labels(shape, (value, reference, limit, scale)))


def accuracy_limit(names: Sequence[str], arguments: Sequence[Any], combine: int) -> Any:
    """accuracy_limit for arguments of which at least one is an array: a float64 array of their common shape."""
    from ._accuracy import limit_function  # pylint: disable=import-outside-toplevel

    shape, inputs = _broadcast(names, arguments)
    limit = numpy.empty(shape, numpy.float64)
    status = limit_function()(len(shape), lengths(shape), *strided(inputs), combine, limit.ctypes.data)
    if status != _DONE:
        raise RuntimeError(f"the companion library refused the accuracy specification (status {status})")
    return limit
