"""The checks of the Python module against the library, their results and their arguments.

The library is the one the module finds: TAVREL8_MATH_LIBRARY names the
freshly built one in a build tree; an installed wheel brings its own.
"""

import dataclasses
import doctest
import importlib.metadata
import math
import os
import re
import unittest
from decimal import Decimal
from fractions import Fraction

import tavrel8_math
from tavrel8_math import _assertions, _checks, _windows, check_abs, check_percent

from needed_packages import optional

numpy = optional("numpy")  # the tests of numpy's types run where it is installed

NAN, INF = math.nan, math.inf
PACKAGE_FOLDER = os.path.dirname(os.path.abspath(tavrel8_math.__file__))


class ChecksTest(unittest.TestCase):
    def test_absolute_check(self):
        cases = [
            ((1.23456789, 1.2345, 0.0001), (True, 6.800000000017903e-05)),
            ((1.1, 1.0, 0.1), (True, 0.10000000000000009)),  # within the widened limit
            ((123456789, 123456700, 0), (False, 100.0)),
            ((1.0, 2.0, -1.0), (False, 1.0)),  # a negative limit fails every pair
            ((INF, 0.0, 1.0), (False, INF)),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                result = check_abs(*arguments)
                self.assertEqual((result.passed, result.deviation), expected)

    def test_nan_never_passes_unless_the_values_are_equal(self):
        cases = [((NAN, 1.0, 1.0), False), ((1.0, 1.0, NAN), True), ((INF, INF, 0.0), True), ((1.0, 2.0, NAN), False)]
        for arguments, passed in cases:
            with self.subTest(arguments=arguments):
                self.assertIs(check_abs(*arguments).passed, passed)

    def test_percentage_check(self):
        cases = [
            ((10, 5, 5.1, 1.5), (True, "   1.5", "    1.0")),
            ((10, 5, 6.56, 15), (False, "    15", "     16")),
            ((1, 0, 0.1049, 0.0015), (False, "0.0015", "     11")),
            ((100, 0, -1.2e-6, 1.5e-5), (True, "1.5e-05", "-1.2e-06")),
            ((0, 1, 2, 1), (False, "   1.0", ">100.0")),  # a zero scale fails unless the values are equal
            ((0, 1, 1, 1), (True, "   1.0", "    0.0")),
            ((10, 0, 1, 0.996), (False, "   1.0", "     10")),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                result = check_percent(*arguments)
                self.assertEqual((result.passed, result.limit_text, result.deviation_text), expected)

    def test_the_percentage_is_ieee_division(self):
        cases = [
            ((10, 5, 6.56), 15.599999999999998),
            ((0.0, 1, 2), INF),  # the signs of the numerator and of the zero
            ((-0.0, 1, 2), -INF),
            ((0.0, 2, 1), -INF),
            ((-0.0, 2, 1), INF),
            ((0.0, 1, INF), INF),
            ((0.0, 1, 1), NAN),  # 0 / 0
            ((-0.0, 1, 1), NAN),
            ((0.0, NAN, 1), NAN),
            ((1e-300, 0, 1e300), INF),  # beyond the range: an infinity, as in C
        ]
        for (scale, reference, value), percentage in cases:
            with self.subTest(scale=scale, reference=reference, value=value):
                actual = check_percent(scale, reference, value, 1.0).percentage
                if math.isnan(percentage):
                    self.assertTrue(math.isnan(actual), actual)
                else:
                    self.assertEqual(actual, percentage)

    def test_texts_fit_their_buffers_for_extreme_inputs(self):
        extremes = [0.0, -0.0, 5e-324, -5e-324, 1e-300, 1e300, -1.7976931348623157e308, INF, -INF, NAN]
        for scale in extremes:
            for value in extremes:
                for limit in extremes:
                    with self.subTest(scale=scale, value=value, limit=limit):
                        result = check_percent(scale, 1.0, value, limit)
                        self.assertLessEqual(len(result.limit_text), 9)
                        self.assertLessEqual(len(result.deviation_text), 9)


class ResultsTest(unittest.TestCase):
    def test_a_result_is_true_exactly_when_the_check_passed(self):
        self.assertFalse(check_abs(99.0, 5.0, 0.05))
        self.assertTrue(check_abs(5.01, 5.0, 0.05))
        self.assertFalse(check_percent(10, 5, 6.56, 15))
        self.assertTrue(check_percent(10, 5, 5.1, 1.5))

    def test_results_carry_the_inputs_as_the_doubles_checked(self):
        result = check_abs(Fraction(3, 2), Decimal("1.5"), 1)
        self.assertEqual(dataclasses.astuple(result), (True, 1.5, 1.5, 1.0, 0.0))
        result = check_percent(10, 5, 6.56, 15)
        self.assertEqual((result.scale, result.reference, result.value, result.limit), (10.0, 5.0, 6.56, 15.0))
        for field in dataclasses.fields(result):
            with self.subTest(field=field.name):
                self.assertIs(type(getattr(result, field.name)), {"passed": bool, "limit_text": str,
                                                                   "deviation_text": str}.get(field.name, float))

    def test_the_repr_tells_inputs_and_results(self):
        self.assertEqual(repr(check_abs(99.0, 5.0, 0.05)),
                         "AbsResult(passed=False, value=99.0, reference=5.0, limit=0.05, deviation=94.0)")
        self.assertEqual(repr(check_percent(10, 5, 6.56, 15)),
                         "PercentResult(passed=False, scale=10.0, reference=5.0, value=6.56, limit=15.0, "
                         "limit_text='    15', deviation_text='     16', percentage=15.599999999999998)")

    def test_results_are_those_their_classes_make(self):
        # The checks make their results without __init__; they are the same objects.
        cases = [(check_abs(99.0, 5.0, 0.05), tavrel8_math.AbsResult(False, 99.0, 5.0, 0.05, 94.0)),
                 (check_percent(10, 5, 6.56, 15), tavrel8_math.PercentResult(False, 10.0, 5.0, 6.56, 15.0, "    15",
                                                                             "     16", 15.599999999999998))]
        for made, constructed in cases:
            with self.subTest(result=constructed):
                self.assertEqual(made, constructed)
                self.assertEqual(hash(made), hash(constructed))
                self.assertEqual(vars(made), vars(constructed))
                self.assertEqual(dataclasses.asdict(made), dataclasses.asdict(constructed))

    def test_results_are_immutable(self):
        result = check_abs(99.0, 5.0, 0.05)
        with self.assertRaises(dataclasses.FrozenInstanceError):
            result.passed = True
        self.assertEqual(result, check_abs(99.0, 5.0, 0.05))
        self.assertEqual(hash(result), hash(check_abs(99.0, 5.0, 0.05)))

    def test_taking_a_result_for_the_tuple_of_version_1_is_refused(self):
        # Version 1 returned (exceeds, ...): read as such, a result would invert.
        def unpack_abs():
            exceeds, deviation = check_abs(99.0, 5.0, 0.05)

        def unpack_percent():
            exceeds, limit_text, deviation_text = check_percent(10, 5, 6.56, 15)

        cases = [
            (unpack_abs, ["check_abs", "AbsResult", "passed is not exceeds", "deviation"]),
            (lambda: check_abs(99.0, 5.0, 0.05)[0], ["check_abs", "passed is not exceeds"]),
            (unpack_percent, ["check_percent", "PercentResult", "passed is not exceeds", "limit_text", "deviation_text"]),
            (lambda: check_percent(10, 5, 6.56, 15)[1], ["check_percent", "limit_text"]),
            (lambda: list(check_abs(1, 1, 1)), ["check_abs"]),
        ]
        for use, fragments in cases:
            with self.subTest(fragments=fragments):
                with self.assertRaises(TypeError) as raised:
                    use()
                for fragment in fragments:
                    self.assertIn(fragment, str(raised.exception))


class ArgumentsTest(unittest.TestCase):
    ABS_ARGUMENTS = ["value", "reference", "limit"]
    PERCENT_ARGUMENTS = ["scale", "reference", "value", "limit"]

    def assert_refused_in_every_place(self, bad, error):
        for check, names in [(check_abs, self.ABS_ARGUMENTS), (check_percent, self.PERCENT_ARGUMENTS)]:
            for place, name in enumerate(names):
                arguments = [1.0] * len(names)
                arguments[place] = bad
                with self.subTest(bad=bad, check=check.__name__, argument=name):
                    with self.assertRaises(error) as raised:
                        check(*arguments)
                    self.assertTrue(str(raised.exception).startswith(name + " "), raised.exception)

    def test_any_real_number_is_taken(self):
        cases = [(Fraction(3, 2), 1.5), (Decimal("1.5"), 1.5), (3, 3.0), (Decimal("Infinity"), INF), (-INF, -INF),
                 (2 ** 1023, 2.0 ** 1023), (Decimal("1e-400"), 0.0)]  # rounding to a double is no overflow
        if numpy is not None:
            cases += [(numpy.float32(1.5), 1.5), (numpy.int64(3), 3.0), (numpy.float64(-INF), -INF),
                      (numpy.array(1.5), 1.5), (numpy.array(2, dtype=numpy.int32), 2.0)]  # scalars and 0-d arrays
        for number, double in cases:
            with self.subTest(number=number):
                self.assertEqual(check_abs(number, 0, 1).value, double)
                self.assertEqual(check_percent(1, 0, 0, number).limit, double)

    def test_what_is_not_a_real_number_is_a_type_error_that_names_the_argument(self):
        refused = ["1.5", b"1.5", bytearray(b"1"), None, 1j, True, False,  # booleans are no measurements
                   object()]
        for bad in refused:
            self.assert_refused_in_every_place(bad, TypeError)

    def test_numpy_booleans_and_complex_numbers_are_type_errors(self):
        if numpy is None:
            self.skipTest("numpy is not installed")
        for bad in [numpy.bool_(True), numpy.array(True), numpy.complex128(1), numpy.complex64(1)]:
            self.assert_refused_in_every_place(bad, TypeError)

    def test_lists_and_arrays_take_the_array_path(self):
        # Up to 2.0 they were TypeErrors; arrays and array-likes are checked
        # element by element now (test_arrays), and need numpy.
        for argument in [[2.0], [[2.0]], (2.0,), []] + ([numpy.array([2.0]), numpy.zeros((0,))] if numpy else []):
            with self.subTest(argument=argument):
                if numpy is None:
                    with self.assertRaisesRegex(ModuleNotFoundError, "^value is an array: checking arrays needs numpy"):
                        check_abs(argument, 1.0, 1.0)
                else:
                    self.assertIsInstance(check_abs(argument, 1.0, 1.0), tavrel8_math.AbsArrayResult)
                    self.assertIsInstance(check_percent(1.0, 1.0, 1.0, argument), tavrel8_math.PercentArrayResult)

    def test_a_number_beyond_the_range_of_a_double_is_an_overflow_error(self):
        for bad in [Decimal("1e400"), Decimal("-1e400"), 10 ** 400, -(2 ** 1024), Fraction(10 ** 400, 3)]:
            self.assert_refused_in_every_place(bad, OverflowError)

    def test_a_signalling_nan_is_a_value_error(self):
        self.assert_refused_in_every_place(Decimal("sNaN"), ValueError)


class PackageTest(unittest.TestCase):
    def test_docstring_examples(self):
        for module in [tavrel8_math, _checks, _assertions, _windows]:
            with self.subTest(module=module.__name__):
                failures, _ = doctest.testmod(module, verbose=False)
                self.assertEqual(failures, 0)

    def test_the_version_is_the_packages_own(self):
        # The package's version, not the library's: in the source tree the
        # one pyproject.toml declares, installed the one pip recorded.
        pyproject = os.path.join(os.path.dirname(PACKAGE_FOLDER), "pyproject.toml")
        if os.path.exists(pyproject):
            with open(pyproject, encoding="utf-8") as file:
                declared = re.search(r'^version = "([^"]+)"$', file.read(), re.MULTILINE).group(1)
        else:
            declared = importlib.metadata.version("tavrel8_math")
        self.assertEqual(tavrel8_math.__version__, declared)

    def test_the_package_ships_its_type_hints(self):
        self.assertTrue(os.path.isfile(os.path.join(PACKAGE_FOLDER, "py.typed")))


if __name__ == "__main__":
    unittest.main()
