"""assert_abs and assert_percent: the result when the check passes, else a message with the numbers."""

import math
import unittest

from tavrel8_math import assert_abs, assert_percent, check_abs, check_percent


class AssertionsTest(unittest.TestCase):
    def test_a_passing_check_returns_its_result(self):
        self.assertEqual(assert_abs(1.23456789, 1.2345, 0.0001), check_abs(1.23456789, 1.2345, 0.0001))
        self.assertEqual(assert_percent(10, 5, 5.1, 1.5), check_percent(10, 5, 5.1, 1.5))
        self.assertEqual(assert_abs(value=1.1, reference=1.0, limit=0.1).deviation, 0.10000000000000009)
        self.assertEqual(assert_percent(scale=10, reference=5, value=5.1, limit=1.5).deviation_text, "    1.0")

    def test_a_failing_check_tells_its_numbers_then_the_applied_bounds_and_the_margin(self):
        cases = [
            (lambda: assert_abs(99.0, 5.0, 0.05),
             "value 99.0 is not within limit 0.05 of reference 5.0: deviation 94.0; "
             "passes for 4.9499995000000006 ≤ value ≤ 5.0500004999999994, margin -93.9499995"),
            (lambda: assert_abs(1.0, 1.0, -1.0),  # a negative limit fails every pair
             "value 1.0 is not within limit -1.0 of reference 1.0: deviation 0.0; no value passes"),
            (lambda: assert_abs(math.nan, 1.0, 1.0),  # a NaN reading has a window but no margin
             "value nan is not within limit 1.0 of reference 1.0: deviation nan; "
             "passes for -1.0000004999999998e-09 ≤ value ≤ 2.0000004999999996, margin nan"),
            (lambda: assert_percent(10, 5, 6.56, 15),
             "value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text '     16', "
             "limit_text '    15' (percentage 15.599999999999998); passes for 3.45 ≤ value ≤ 6.55, "
             "margin -0.009999999999999787"),
            (lambda: assert_percent(10, 5, 6.56, 15, texts=False),
             "value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: percentage 15.599999999999998; "
             "passes for 3.45 ≤ value ≤ 6.55, margin -0.009999999999999787"),
            (lambda: assert_percent(0, 1, 2, 1),  # a zero scale passes the reference alone
             "value 2.0 is not within limit 1.0% of scale 0.0 of reference 1.0: deviation_text '>100.0', "
             "limit_text '   1.0' (percentage inf); passes for 1.0 ≤ value ≤ 1.0, margin -1.0"),
            (lambda: assert_percent(10, 5, math.inf, 15),
             "value inf is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text '>100.0', "
             "limit_text '    15' (percentage inf); passes for 3.45 ≤ value ≤ 6.55, margin -inf"),
        ]
        for fail, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(AssertionError) as raised:
                    fail()
                self.assertEqual(str(raised.exception), message)

    def test_a_named_measurement_begins_its_message(self):
        cases = [
            (lambda: assert_abs(99.0, 5.0, 0.05, name="supply"), "supply: value 99.0 is not within limit 0.05 "),
            (lambda: assert_percent(10, 5, 6.56, 15, texts=False, name=("gain", 2)),  # any object, as its str
             "('gain', 2): value 6.56 is not within limit 15.0% "),
        ]
        for fail, beginning in cases:
            with self.subTest(beginning=beginning):
                with self.assertRaises(AssertionError) as raised:
                    fail()
                self.assertTrue(str(raised.exception).startswith(beginning), str(raised.exception))
        self.assertEqual(assert_abs(1.1, 1.0, 0.1, name="passes"), check_abs(1.1, 1.0, 0.1))

    def test_the_bounds_told_are_the_results_window_and_margin(self):
        cases = [(assert_abs, check_abs, (4.9499995, 5.0, 0.05)),  # just below the window
                 (assert_abs, check_abs, (-3e300, 1e300, 1e300)),
                 (assert_percent, check_percent, (10, 5, 5.165, 1.55)),  # just above it
                 (assert_percent, check_percent, (-10, 5, 4.8, 1.55))]  # a negative scale
        for asserted, check, arguments in cases:
            with self.subTest(check=check.__name__, arguments=arguments):
                result = check(*arguments)
                with self.assertRaises(AssertionError) as raised:
                    asserted(*arguments)
                low, high = result.window
                self.assertTrue(str(raised.exception).endswith(
                    f"; passes for {low!r} ≤ value ≤ {high!r}, margin {result.margin!r}"), raised.exception)
                self.assertLess(result.margin, 0.0)

    def test_arguments_are_checked_as_the_checks_do(self):
        with self.assertRaisesRegex(TypeError, "^reference "):
            assert_abs(1.0, None, 1.0)


if __name__ == "__main__":
    unittest.main()
