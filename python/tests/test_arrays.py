"""The checks over arrays: element for element what a loop of scalar calls gives, their results and their arguments.

Generated inputs use a fixed seed; TAVREL8_SEED replays another. Needs numpy
(and pandas for the Series cases): see needed_packages.py.
"""

import array
import dataclasses
import doctest
import math
import os
import unittest
from decimal import Decimal
from fractions import Fraction

from needed_packages import optional

import tavrel8_math
from tavrel8_math import AbsArrayResult, PercentArrayResult, check_abs, check_percent

numpy = optional("numpy")
pandas = optional("pandas")
if numpy is not None:
    from tavrel8_math import _arrays

NAN, INF = math.nan, math.inf
SEED = int(os.environ.get("TAVREL8_SEED", "20240611"))
# Doubles the checks treat apart: zeros of both signs, subnormals, the
# smallest normal, the largest double, infinities and NaN.
SPECIALS = [0.0, -0.0, 5e-324, -5e-324, 1e-310, 2.2250738585072014e-308, 1.7976931348623157e308,
            -1.7976931348623157e308, INF, -INF, NAN, 1e300, -1e-300]
# The share of each generated argument replaced by a special double.
SPECIAL_SHARE = 0.06
# The share of generated values equal to their reference, where NaN and a
# zero scale still pass.
EQUAL_SHARE = 0.04


def generated(count, seed_offset=0):
    """scale, reference, value, absolute limit and percentage limit arrays of count readings.

    Readings lie near their references at every decade, by relative
    deviations from 1e-10 to 1, so that verdicts fall both ways; limits of
    the absolute check are near the deviations, percentage limits at every
    text form; some of every argument special, some values equal to their
    reference.
    """
    draw = numpy.random.default_rng(SEED + seed_offset)
    sign = draw.choice([-1.0, 1.0], count)
    reference = sign * draw.uniform(1, 10, count) * 10.0 ** draw.integers(-12, 13, count)
    relative = 10.0 ** draw.uniform(-10, 0, count)
    value = reference * (1 + draw.normal(0, 1, count) * relative)
    limit = numpy.abs(reference) * relative * draw.uniform(0, 3, count)
    limit[draw.random(count) < 0.03] *= -1  # a negative limit fails every pair
    scale = draw.choice([-1.0, 1.0, 1.0, 1.0], count) * numpy.abs(reference) * 10.0 ** draw.uniform(-1, 2, count)
    scale[draw.random(count) < 0.02] = 0.0
    percent_limit = draw.uniform(0, 20, count) * 10.0 ** draw.integers(-6, 3, count)
    equal = draw.random(count) < EQUAL_SHARE
    value[equal] = reference[equal]
    arrays = [scale, reference, value, limit, percent_limit]
    for array in arrays:
        special = draw.random(count) < SPECIAL_SHARE
        array[special] = draw.choice(SPECIALS, int(special.sum()))
    return arrays


def narrowed(array, dtype):
    """array in a narrower float dtype, numbers beyond its range becoming infinities without a warning."""
    with numpy.errstate(over="ignore"):
        return array.astype(dtype)


def scalar_loop(check, *arguments):
    """The scalar results of check for every element of the broadcast arguments, in C order.

    Each element goes to the scalar check as the Python number tolist()
    gives for it (a float, an int, a long double), so that the scalar path
    converts it.
    """
    shape = numpy.broadcast_shapes(*(numpy.shape(argument) for argument in arguments))
    flat = [numpy.broadcast_to(argument, shape).ravel().tolist() for argument in arguments]
    return [check(*element) for element in zip(*flat)]


def same_doubles(actual, expected):
    """Equal bit for bit, any two NaNs equal (nothing may depend on a NaN's sign or payload)."""
    actual, expected = numpy.asarray(actual, numpy.float64), numpy.asarray(expected, numpy.float64)
    return (actual.view(numpy.int64) == expected.view(numpy.int64)) | (numpy.isnan(actual) & numpy.isnan(expected))


@unittest.skipIf(numpy is None, "numpy is not installed")
class ArraysAgreeWithScalarCallsTest(unittest.TestCase):
    """Every field of an array result is what the scalar check gives for that element's doubles."""

    ABS_FIELDS = ["passed", "value", "reference", "limit", "deviation"]
    PERCENT_FIELDS = ["passed", "scale", "reference", "value", "limit", "limit_text", "deviation_text", "percentage"]

    def assert_agrees(self, check, fields, *arguments):
        result = check(*arguments)
        expected = scalar_loop(check, *arguments)
        shape = numpy.broadcast_shapes(*(numpy.shape(argument) for argument in arguments))
        self.assertEqual(result.shape, shape)
        for field in fields:
            actual = getattr(result, field)
            self.assertEqual(actual.shape, shape, field)
            wanted = numpy.array([getattr(scalar, field) for scalar in expected], dtype=actual.dtype)
            if actual.dtype == numpy.float64:
                agree = same_doubles(actual.ravel(), wanted)
            else:
                agree = actual.ravel() == wanted
            if not agree.all():
                first = int(numpy.flatnonzero(~agree)[0])
                self.fail(f"{field} at {numpy.unravel_index(first, shape)}: {actual.ravel()[first]!r}, "
                          f"the scalar check gives {expected[first]!r}")
        return result

    def test_generated_readings(self):
        scale, reference, value, limit, percent_limit = generated(120_000)
        self.assert_agrees(check_abs, self.ABS_FIELDS, value, reference, limit)
        count = 80_000
        self.assert_agrees(check_percent, self.PERCENT_FIELDS, scale[:count], reference[:count], value[:count],
                           percent_limit[:count])

    def test_broadcasting(self):
        scale, reference, value, limit, percent_limit = generated(400, seed_offset=1)
        cases = [
            # a log of readings against one reference and one limit, the common case
            (value, 5.0, 0.05),
            (value[:300, None], reference[None, :200], 1e-3),  # every value against every reference
            (value[:300, None], reference[:300, None], limit[None, :200]),  # each reading against many limits
            (value[:40].reshape(2, 4, 5), reference[:5], limit[:4, None]),  # three dimensions
            ([[1.0], [2.0]], numpy.array([1.0, 2.0, 3.0]), numpy.float32(0.5)),  # a nested list and a numpy scalar
            (value[:1], 1.0, 1.0),  # one reading in an array is still an array
        ]
        for arguments in cases:
            with self.subTest(shapes=[numpy.shape(argument) for argument in arguments]):
                self.assert_agrees(check_abs, self.ABS_FIELDS, *arguments)
        cases = [
            (10.0, 5.0, value, 1.5),
            (scale[:150, None], reference[:150, None], value[None, :200], percent_limit[:200]),
            (scale[:3, None, None], 0.0, value[:4, None], percent_limit[None, None, :50]),
        ]
        for arguments in cases:
            with self.subTest(shapes=[numpy.shape(argument) for argument in arguments]):
                self.assert_agrees(check_percent, self.PERCENT_FIELDS, *arguments)

    def test_strided_views(self):
        scale, reference, value, limit, percent_limit = generated(60_000, seed_offset=2)
        table = numpy.stack([value, reference, limit, scale, percent_limit], axis=1)  # readings in rows
        fortran = numpy.asfortranarray(table.reshape(200, 300, 5))
        # float64 bytes at an odd address: the companion reads any alignment.
        unaligned = numpy.frombuffer(b"\0" + value[:20_000].tobytes(), numpy.float64, 20_000, offset=1)
        cases = [
            (table[:, 0], table[:, 1], table[:, 2]),  # columns of a 2-D array
            (value[::-1], reference[::-1], limit),  # reversed
            (value[::7], reference[1::7], limit[2::7]),  # steps
            (fortran[:, :, 0].T, fortran[:, :, 1].T, numpy.ascontiguousarray(fortran[:, :, 2].T)),  # transposed against C order
            (unaligned, reference[:20_000], limit[:20_000]),
        ]
        for arguments in cases:
            with self.subTest(strides=[numpy.asarray(argument).strides for argument in arguments]):
                result = self.assert_agrees(check_abs, self.ABS_FIELDS, *arguments)
                self.assertTrue(numpy.shares_memory(result.value, arguments[0]), "a float64 array is not copied")
        percent_cases = [
            (table[:20_000, 3], table[:20_000, 1], table[:20_000, 0], table[:20_000, 4]),
            (scale[-1:-20_001:-1], reference[:20_000], value[::-3][:20_000], 2.0),
        ]
        for arguments in percent_cases:
            with self.subTest(strides=[numpy.asarray(argument).strides for argument in arguments]):
                self.assert_agrees(check_percent, self.PERCENT_FIELDS, *arguments)

    def test_other_dtypes_as_their_doubles(self):
        scale, reference, value, limit, percent_limit = generated(20_000, seed_offset=3)
        integers = numpy.random.default_rng(SEED).integers(-2 ** 62, 2 ** 62, 20_000)
        cases = [
            (narrowed(value, numpy.float32), narrowed(reference, numpy.float32), narrowed(limit, numpy.float32)),
            (narrowed(value, numpy.float16), reference, limit),
            (value.astype(">f8"), reference.astype(">f8"), limit),  # big-endian doubles
            (integers, integers + 100, 99),  # beyond 2^53: each rounds to the nearest double, as float() does
            (numpy.abs(integers).astype(numpy.uint64) * numpy.uint64(3), 0, numpy.int8(3)),  # beyond 2^63
            (value.astype(numpy.longdouble), reference, limit),
        ]
        for arguments in cases:
            with self.subTest(dtypes=[numpy.asarray(argument).dtype.str for argument in arguments]):
                self.assert_agrees(check_abs, self.ABS_FIELDS, *arguments)
        with self.subTest("float32 percentage"):
            self.assert_agrees(check_percent, self.PERCENT_FIELDS, narrowed(scale, numpy.float32), reference,
                               narrowed(value, numpy.float32), narrowed(percent_limit, numpy.float32))

    def test_special_values_pass_through(self):
        specials = numpy.array(SPECIALS)
        every = numpy.meshgrid(specials, specials, specials, indexing="ij")
        self.assert_agrees(check_abs, self.ABS_FIELDS, *every)
        self.assert_agrees(check_percent, self.PERCENT_FIELDS, specials[:, None, None, None], 1.0,
                           specials[None, :, None, None], specials[None, None, :, None] * numpy.ones(2))

    @unittest.skipIf(pandas is None, "pandas is not installed")
    def test_pandas_series_and_columns(self):
        scale, reference, value, limit, percent_limit = generated(5_000, seed_offset=4)
        frame = pandas.DataFrame({"reading": value, "nominal": reference}, index=numpy.arange(5_000) * 3 + 7)
        self.assert_agrees(check_abs, self.ABS_FIELDS, frame["reading"], frame["nominal"], 0.01)
        self.assert_agrees(check_abs, self.ABS_FIELDS, pandas.Series(narrowed(value, numpy.float32)), reference, limit)
        self.assert_agrees(check_percent, self.PERCENT_FIELDS, 10.0, frame["nominal"], frame["reading"], 1.5)
        result = check_abs(frame["reading"], frame["nominal"], 0.01)
        self.assertIsInstance(result.passed, numpy.ndarray)  # positions, not the frame's labels

    @unittest.skipIf(pandas is None, "pandas is not installed")
    def test_pandas_nullable_columns_with_missing_readings(self):
        # The scalar check of each element: a float, an int, or pd.NA, a NaN reading.
        scale, reference, value, limit, percent_limit = generated(4_000, seed_offset=5)
        missing = numpy.random.default_rng(SEED).random(4_000) < 0.1
        integers = numpy.random.default_rng(SEED + 1).integers(-2 ** 62, 2 ** 62, 4_000)

        def nullable(numbers, dtype):
            column = pandas.Series(numbers, dtype=dtype)
            column[missing] = pandas.NA
            return column

        cases = [
            (nullable(value, "Float64"), reference, limit),
            (nullable(narrowed(value, numpy.float32), "Float32"), nullable(reference, "Float64"), limit),
            (nullable(integers, "Int64"), integers + 100, 99),  # beyond 2^53: each to the nearest double
            (nullable(numpy.abs(integers).astype(numpy.uint64) * numpy.uint64(3), "UInt64"), 0, 1),
            (nullable(integers % 100, "Int8"), 50, nullable(integers % 7, "Int16")),
        ]
        for arguments in cases:
            with self.subTest(dtypes=[str(getattr(argument, "dtype", "number")) for argument in arguments]):
                result = self.assert_agrees(check_abs, self.ABS_FIELDS, *arguments)
                self.assertFalse(result.passed[missing].any(), "a missing reading fails")
        self.assert_agrees(check_percent, self.PERCENT_FIELDS, 10.0, nullable(reference, "Float64"),
                           nullable(value, "Float64"), nullable(percent_limit, "Float64"))
        frame = pandas.DataFrame({"a": nullable(value, "Float64"), "b": nullable(integers, "Int64")})
        self.assert_agrees(check_abs, self.ABS_FIELDS, frame, reference[:, None], 0.5)  # a frame's columns

    def test_python_numbers_in_lists_and_object_arrays(self):
        readings = [Decimal("5.01"), Fraction(1, 3), 2 ** 64, -(10 ** 300), Decimal("NaN"), Decimal("-Infinity"),
                    Decimal("1e-400"), 4.97, numpy.float32(5.5), 7]
        cases = [
            (readings, 5.0, 0.05),
            (numpy.array(readings, dtype=object), Decimal("5"), [Decimal("0.05")] * len(readings)),
            (numpy.array(readings, dtype=object)[::-3], 5.0, 0.05),  # a strided view of objects
            ([[Decimal("1.5"), Fraction(3, 2)], [2, 2.5]], [Fraction(3, 2), Decimal("2.5")], 0.25),
            (numpy.array([1.0, 2.0], dtype=object), 1.0, 0.5),
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                self.assert_agrees(check_abs, self.ABS_FIELDS, *arguments)
        self.assert_agrees(check_percent, self.PERCENT_FIELDS, Decimal(10), 5, readings, Fraction(3, 2))


@unittest.skipIf(numpy is None, "numpy is not installed")
class ArrayResultsTest(unittest.TestCase):
    def test_which_inputs_give_an_array_result(self):
        cases = [
            # arguments, an array result?
            ((1.0, 1.0, 1.0), False),
            ((numpy.float64(1), numpy.float32(1), numpy.int64(1)), False),  # numpy scalars
            ((numpy.array(1.0), 1.0, numpy.array(2)), False),  # 0-d arrays
            ((numpy.array([1.0]), 1.0, 1.0), True),  # size 1, one dimension
            ((1.0, [1.0], 1.0), True),
            ((1.0, 1.0, (1.0, 2.0)), True),
            ((numpy.zeros((0, 3)), 1.0, 1.0), True),
        ]
        for arguments, is_array in cases:
            with self.subTest(arguments=arguments):
                self.assertIs(isinstance(check_abs(*arguments), AbsArrayResult), is_array)
                self.assertIs(isinstance(check_percent(1.0, *arguments), PercentArrayResult), is_array)
        self.assertEqual(check_abs(numpy.array(1.5), 1.5, 0), check_abs(1.5, 1.5, 0))

    def test_fields_are_read_only_arrays_of_their_dtypes(self):
        results = [(check_abs([[1.0, 2.0, 3.0]], [[1.0], [2.0]], 0.5), {"passed": numpy.bool_}),
                   (check_percent(10, 5, numpy.arange(6.0).reshape(3, 2), 15),
                    {"passed": numpy.bool_, "limit_text": numpy.dtype("<U9"), "deviation_text": numpy.dtype("<U9")})]
        for result, dtypes in results:
            for field in dataclasses.fields(result):
                with self.subTest(result=type(result).__name__, field=field.name):
                    array = getattr(result, field.name)
                    self.assertIsInstance(array, numpy.ndarray)
                    self.assertEqual(array.shape, result.shape)
                    self.assertEqual(array.dtype, dtypes.get(field.name, numpy.float64))
                    with self.assertRaises(ValueError):
                        array[(0,) * array.ndim] = array[(0,) * array.ndim]
            with self.assertRaises(dataclasses.FrozenInstanceError):
                result.passed = None

    def test_a_result_is_true_when_it_holds_readings_and_all_passed(self):
        cases = [
            (check_abs([5.01, 4.99], 5.0, 0.05), True),
            (check_abs([5.01, 99.0], 5.0, 0.05), False),
            (check_abs([[5.01], [99.0]], 5.0, [0.05, 100]), False),
            (check_abs([], 5.0, 0.05), False),  # nothing was checked
            (check_abs(numpy.zeros((3, 0)), 0.0, 1.0), False),
            (check_percent(10, 5, [5.1], 1.5), True),
            (check_percent(10, 5, [5.1, 6.56], 15), False),
            (check_percent([], 5, 5.1, 15), False),
        ]
        for result, truth in cases:
            with self.subTest(result=result):
                self.assertIs(bool(result), truth)

    def test_the_repr_gives_the_counts_the_worst_and_the_first_failing_readings(self):
        readings = numpy.full(1_000_000, 5.0)
        readings[[3, 70]] = [99.0, 5.5]
        cases = [
            (check_abs(readings, 5.0, 0.05),
             "AbsArrayResult(shape=(1000000,), passed=999998, failed=2, worst: at (3,) value=99.0 deviation=94.0, "
             "failing: at (3,) value=99.0 deviation=94.0; at (70,) value=5.5 deviation=0.5)"),
            (check_abs(readings[:10], 5.0, 0.05),
             "AbsArrayResult(shape=(10,), passed=9, failed=1, failing: at (3,) value=99.0 deviation=94.0)"),
            (check_abs(readings[:3], 5.0, 0.05), "AbsArrayResult(shape=(3,), passed=3, failed=0)"),
            (check_abs([], 5.0, 0.05), "AbsArrayResult(shape=(0,), passed=0, failed=0)"),
            (check_percent(10, 5, [[5.1, 6.56]], 15),
             "PercentArrayResult(shape=(1, 2), passed=1, failed=1, failing: at (0, 1) value=6.56 "
             "deviation_text='     16' limit_text='    15')"),
            (check_percent(10, 5, [[5.1, 6.56]], 15, texts=False),
             "PercentArrayResult(shape=(1, 2), passed=1, failed=1, failing: at (0, 1) value=6.56 "
             "percentage=15.599999999999998)"),
            (check_abs(numpy.arange(8.0), 0.0, 0.5),
             "AbsArrayResult(shape=(8,), passed=1, failed=7, worst: at (7,) value=7.0 deviation=7.0, "
             "failing: at (1,) value=1.0 deviation=1.0; at (2,) value=2.0 deviation=2.0; at (3,) value=3.0 "
             "deviation=3.0; at (4,) value=4.0 deviation=4.0; at (5,) value=5.0 deviation=5.0 and 2 more)"),
        ]
        if pandas is not None:
            cases.append((check_abs(pandas.Series([5.0, 6.0], index=["ch1", "ch2"]), 5.0, 0.5),
                          "AbsArrayResult(shape=(2,), passed=1, failed=1, failing: at 'ch2' (1,) value=6.0 "
                          "deviation=1.0)"))
        for result, text in cases:
            with self.subTest(text=text):
                self.assertEqual(repr(result), text)

    def test_without_texts_the_verdicts_and_percentages_are_those_with_texts(self):
        scale, reference, value, limit, percent_limit = generated(50_000, seed_offset=6)
        for arguments in [(scale, reference, value, percent_limit), (10.0, 5.0, value, 1.5),
                          (scale[:200, None], 0.0, value[None, :100], percent_limit[:100])]:
            with self.subTest(shapes=[numpy.shape(argument) for argument in arguments]):
                texts, no_texts = check_percent(*arguments), check_percent(*arguments, texts=False)
                self.assertIsNone(no_texts.limit_text)
                self.assertIsNone(no_texts.deviation_text)
                self.assertTrue(numpy.array_equal(no_texts.passed, texts.passed))
                self.assertTrue(same_doubles(no_texts.percentage, texts.percentage).all())
                self.assertFalse(no_texts.passed.flags.writeable or no_texts.percentage.flags.writeable)
        self.assertEqual(check_percent(10, 5, 6.56, 15, texts=False),
                         tavrel8_math.PercentResult(passed=False, scale=10.0, reference=5.0, value=6.56, limit=15.0,
                                                    limit_text=None, deviation_text=None,
                                                    percentage=15.599999999999998))

    def test_results_hold_no_copy_of_float64_inputs(self):
        readings = numpy.linspace(4.9, 5.1, 1_000)
        result = check_abs(readings, 5.0, 0.05)
        self.assertTrue(numpy.shares_memory(result.value, readings))
        self.assertEqual(result.reference.strides, (0,))  # a broadcast single number
        self.assertEqual(check_abs(readings.astype(numpy.float32), 5.0, 0.05).value.dtype, numpy.float64)

    def test_docstring_examples(self):
        failures, _ = doctest.testmod(_arrays, verbose=False, extraglobs={"numpy": numpy})
        self.assertEqual(failures, 0)


@unittest.skipIf(numpy is None, "numpy is not installed")
class ArrayArgumentsTest(unittest.TestCase):
    ABS_ARGUMENTS = ["value", "reference", "limit"]
    PERCENT_ARGUMENTS = ["scale", "reference", "value", "limit"]

    def assert_refused_in_every_place(self, bad, error, fragment):
        """bad in each argument of both checks, the others arrays: error, beginning with the argument's name."""
        for check, names in [(check_abs, self.ABS_ARGUMENTS), (check_percent, self.PERCENT_ARGUMENTS)]:
            for place, name in enumerate(names):
                arguments = [numpy.ones(2)] * len(names)
                arguments[place] = bad
                with self.subTest(bad=bad, check=check.__name__, argument=name):
                    with self.assertRaises(error) as raised:
                        check(*arguments)
                    self.assertTrue(str(raised.exception).startswith(name + " "), raised.exception)
                    self.assertIn(fragment, str(raised.exception))

    def test_arrays_that_are_not_of_real_numbers_are_type_errors(self):
        cases = [
            ([1.0, None], "dtype object"),  # None is no reading (pd.NA is a NaN one, test_array_inputs)
            (numpy.array([True, False]), "dtype bool"),
            ([True, False], "dtype bool"),
            (numpy.array([1 + 2j, 1]), "dtype complex128"),
            (numpy.array([1, 2], dtype=numpy.complex64), "dtype complex64"),
            (numpy.array(["1.5", "2"]), "dtype <U3"),
            (["1.5", "2"], "dtype <U3"),
            ([Decimal("1.5"), "2"], "not str, at (1,) of its array of dtype object"),  # one element that is no number
            ([[Decimal(1)], [True]], "not bool, at (1, 0) of its array of dtype object"),
            (numpy.array([b"1", b"2"]), "dtype |S1"),
            (numpy.array(["2024-01-01", "2024-01-02"], dtype="datetime64[D]"), "dtype datetime64[D]"),
            (numpy.ma.masked_array([1.0, 2.0], mask=[False, True]), "masked array"),
            ([[1.0], [1.0, 2.0]], "cannot be read as an array"),  # ragged
        ]
        for bad, fragment in cases:
            self.assert_refused_in_every_place(bad, TypeError, fragment)

    @unittest.skipIf(pandas is None, "pandas is not installed")
    def test_pandas_columns_that_are_not_of_real_numbers_name_their_own_dtype(self):
        cases = [
            (pandas.Series([True, None], dtype="boolean"), "dtype boolean"),
            (pandas.Series(["1.5", "2"], dtype="string"), "dtype string"),
            (pandas.Series(["a", "b"], dtype="category"), "dtype category"),
            (pandas.Series(pandas.to_datetime(["2024-01-01", "2024-01-02"]).tz_localize("UTC")),
             "dtype datetime64[ns, UTC]"),
            (pandas.Series(pandas.period_range("2024-01", periods=2, freq="M")), "dtype period[M]"),
            (pandas.array([1, 2], dtype="Int64") > 1, "dtype boolean"),  # a nullable array itself, not in a Series
        ]
        for bad, fragment in cases:
            self.assert_refused_in_every_place(bad, TypeError, fragment)

    def test_objects_beyond_the_range_or_signalling_nans_are_refused_saying_where(self):
        for bad, fragment in [([1.0, Decimal("1e400")], "Decimal('1E+400'), at (1,)"),
                              (numpy.array([[10 ** 400, 1]], dtype=object), f"{10 ** 400}, at (0, 0)")]:
            self.assert_refused_in_every_place(bad, OverflowError, fragment)
        self.assert_refused_in_every_place([Decimal("sNaN"), 1], ValueError, "signaling NaN to float, at (0,)")

    def test_single_numbers_among_arrays_are_refused_as_the_scalar_checks_refuse_them(self):
        for bad, error in [(True, TypeError), (None, TypeError), ("1", TypeError), (1j, TypeError),
                           (10 ** 400, OverflowError)]:
            self.assert_refused_in_every_place(bad, error, "")

    def test_shapes_that_do_not_broadcast_name_the_argument(self):
        cases = [
            (check_abs, (numpy.zeros(3), numpy.zeros(4), 1.0), "reference of shape (4,) does not broadcast with "
                                                                "value of shape (3,)"),
            (check_abs, (numpy.zeros((2, 3)), 1.0, [1.0, 2.0]), "limit of shape (2,) does not broadcast with "
                                                                 "value of shape (2, 3), reference of shape ()"),
            (check_percent, (1.0, numpy.zeros((2, 1)), numpy.zeros(3), numpy.zeros((3, 1))),
             "limit of shape (3, 1) does not broadcast with scale of shape (), reference of shape (2, 1), "
             "value of shape (3,)"),
        ]
        for check, arguments, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(ValueError) as raised:
                    check(*arguments)
                self.assertEqual(str(raised.exception), message)

    def test_a_long_double_beyond_the_range_of_a_double_is_an_overflow_error(self):
        if numpy.finfo(numpy.longdouble).max <= numpy.finfo(numpy.float64).max:
            self.skipTest("long double is a double here")
        beyond = numpy.array([1.0, numpy.longdouble(numpy.finfo(numpy.float64).max) * 4], dtype=numpy.longdouble)
        self.assert_refused_in_every_place(beyond, OverflowError, "beyond the range of a double")
        infinite = numpy.array([numpy.inf, -numpy.inf, numpy.nan], dtype=numpy.longdouble)
        self.assertEqual(check_abs(infinite, 0.0, 1.0).value.tolist()[:2], [INF, -INF])

    def test_lists_of_numbers_and_buffers_are_taken(self):
        cases = [
            ([1.5, 2, 3.25], [1.5, 2.0, 3.25]),
            ((1.5, 2), [1.5, 2.0]),
            (array.array("d", [1.5, 2.5]), [1.5, 2.5]),
            (memoryview(array.array("f", [0.5])), [0.5]),
        ]
        for argument, doubles in cases:
            with self.subTest(argument=argument):
                self.assertEqual(check_abs(argument, 0.0, 1.0).value.tolist(), doubles)

    def test_pass_windows_still_take_single_numbers_only(self):
        with self.assertRaisesRegex(TypeError, "^reference must be a single real number"):
            tavrel8_math.pass_window_abs(numpy.array([1.0]), 0.5)
        with self.assertRaisesRegex(TypeError, "^limit must be a real number, not list"):
            tavrel8_math.pass_window_percent(10.0, 1.0, [0.5])


if __name__ == "__main__":
    unittest.main()
