"""assert_abs and assert_percent over arrays: the result when every reading passed, else how many failed and where."""

import unittest

from needed_packages import optional

from tavrel8_math import AbsArrayResult, PercentArrayResult, assert_abs, assert_percent

numpy = optional("numpy")


@unittest.skipIf(numpy is None, "numpy is not installed")
class ArrayAssertionsTest(unittest.TestCase):
    def test_passing_readings_return_the_result(self):
        result = assert_abs(numpy.array([5.01, 4.99]), 5.0, 0.05)
        self.assertIsInstance(result, AbsArrayResult)
        self.assertEqual(result.deviation.tolist(), [0.009999999999999787, 0.009999999999999787])
        result = assert_percent(10, 5, [5.1, 4.9], 1.5)
        self.assertIsInstance(result, PercentArrayResult)
        self.assertEqual(result.deviation_text.tolist(), ["    1.0", "  -1.0"])

    def test_failures_are_counted_and_the_first_shown_with_their_positions(self):
        cases = [
            (lambda: assert_abs([5.0, 99.0, 5.01, -7.0], 5.0, 0.05),
             "2 of 4 readings failed check_abs, shape (4,):\n"
             "  at (1,): value 99.0 is not within limit 0.05 of reference 5.0: deviation 94.0\n"
             "  at (3,): value -7.0 is not within limit 0.05 of reference 5.0: deviation 12.0"),
            # positions in two dimensions, each reading with its own broadcast reference and limit
            (lambda: assert_abs([[1.0, 2.0], [3.0, 4.5]], [1.0, 4.0], [[0.5], [1.0]]),
             "2 of 4 readings failed check_abs, shape (2, 2):\n"
             "  at (0, 1): value 2.0 is not within limit 0.5 of reference 4.0: deviation 2.0\n"
             "  at (1, 0): value 3.0 is not within limit 1.0 of reference 1.0: deviation 2.0"),
            (lambda: assert_percent([10, 0], 5, [6.56, 5.1], 15),
             "2 of 2 readings failed check_percent, shape (2,):\n"
             "  at (0,): value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text "
             "'     16', limit_text '    15' (percentage 15.599999999999998)\n"
             "  at (1,): value 5.1 is not within limit 15.0% of scale 0.0 of reference 5.0: deviation_text "
             "'>100.0', limit_text '    15' (percentage inf)"),
            # NaN fails unless the values are equal, and reads "nan" as an input
            (lambda: assert_abs([numpy.nan, 1.0], [1.0, 1.0], numpy.nan),
             "1 of 2 readings failed check_abs, shape (2,):\n"
             "  at (0,): value nan is not within limit nan of reference 1.0: deviation nan"),
        ]
        for fail, message in cases:
            with self.subTest(message=message.splitlines()[0]):
                with self.assertRaises(AssertionError) as raised:
                    fail()
                self.assertEqual(str(raised.exception), message)

    def test_only_the_first_five_failures_are_shown(self):
        with self.assertRaises(AssertionError) as raised:
            assert_abs(numpy.arange(1_000.0), 999.0, 0.5)
        lines = str(raised.exception).splitlines()
        self.assertEqual(lines[0], "999 of 1000 readings failed check_abs, shape (1000,):")
        self.assertEqual([line.split(":")[0] for line in lines[1:6]], [f"  at ({i},)" for i in range(5)])
        self.assertEqual(lines[6:], ["  and 994 more"])

    def test_an_empty_input_checked_nothing_and_fails(self):
        cases = [
            (lambda: assert_abs([], 5.0, 0.05), "check_abs", "(0,)"),
            (lambda: assert_abs(numpy.zeros((4, 0)), numpy.zeros((1, 0)), 1.0), "check_abs", "(4, 0)"),
            (lambda: assert_percent(10, 5, numpy.zeros((0, 2)), 15), "check_percent", "(0, 2)"),
        ]
        for fail, check, shape in cases:
            with self.subTest(check=check, shape=shape):
                with self.assertRaises(AssertionError) as raised:
                    fail()
                self.assertEqual(str(raised.exception),
                                 f"no reading was checked: the arguments of {check} broadcast to the empty shape {shape}")

    def test_arguments_are_checked_as_the_checks_do(self):
        with self.assertRaisesRegex(TypeError, "^limit must be an array of real numbers, not of dtype bool"):
            assert_abs([1.0], 1.0, [True])
        with self.assertRaisesRegex(ValueError, "^value of shape \\(3,\\) does not broadcast"):
            assert_percent([1.0, 2.0], 1.0, [1.0, 2.0, 3.0], 1.0)


if __name__ == "__main__":
    unittest.main()
