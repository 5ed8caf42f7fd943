"""assert_abs and assert_percent over arrays: the result when every reading passed, else how many failed, which worst, and where."""

import unittest
import unittest.mock

from needed_packages import optional

from tavrel8_math import AbsArrayResult, PercentArrayResult, assert_abs, assert_percent, check_abs, check_percent
from tavrel8_math import _array_results, _native

numpy = optional("numpy")
pandas = optional("pandas")


def explained(where, single):
    """The lines that end an array's message: the worst reading's explanation, as its single check's."""
    return f"\n  the worst at {where}, explained:" + "".join(f"\n    {line}" for line in single.explain().splitlines())


@unittest.skipIf(numpy is None, "numpy is not installed")
class ArrayAssertionsTest(unittest.TestCase):
    def test_passing_readings_return_the_result(self):
        result = assert_abs(numpy.array([5.01, 4.99]), 5.0, 0.05)
        self.assertIsInstance(result, AbsArrayResult)
        self.assertEqual(result.deviation.tolist(), [0.009999999999999787, 0.009999999999999787])
        result = assert_percent(10, 5, [5.1, 4.9], 1.5)
        self.assertIsInstance(result, PercentArrayResult)
        self.assertEqual(result.deviation_text.tolist(), ["    1.0", "  -1.0"])

    def test_failures_are_counted_and_the_worst_and_first_shown_with_their_positions(self):
        cases = [
            (lambda: assert_abs([5.0, 99.0, 5.01, -7.0], 5.0, 0.05),
             "2 of 4 readings failed check_abs, shape (4,):\n"
             "  worst at (1,), 1.88e+03 times its limit: value 99.0 is not within limit 0.05 of reference 5.0: "
             "deviation 94.0\n"
             "  at (1,): value 99.0 is not within limit 0.05 of reference 5.0: deviation 94.0\n"
             "  at (3,): value -7.0 is not within limit 0.05 of reference 5.0: deviation 12.0",
             "(1,)", lambda: check_abs(99.0, 5.0, 0.05)),
            # positions in two dimensions, each reading with its own broadcast reference and limit; the
            # worst is the one farther outside its own limit
            (lambda: assert_abs([[1.0, 2.0], [3.0, 4.5]], [1.0, 4.0], [[0.5], [1.0]]),
             "2 of 4 readings failed check_abs, shape (2, 2):\n"
             "  worst at (0, 1), 4 times its limit: value 2.0 is not within limit 0.5 of reference 4.0: deviation 2.0\n"
             "  at (0, 1): value 2.0 is not within limit 0.5 of reference 4.0: deviation 2.0\n"
             "  at (1, 0): value 3.0 is not within limit 1.0 of reference 1.0: deviation 2.0",
             "(0, 1)", lambda: check_abs(2.0, 4.0, 0.5)),
            # a zero scale: an infinite percentage, infinitely far outside
            (lambda: assert_percent([10, 0], 5, [6.56, 5.1], 15),
             "2 of 2 readings failed check_percent, shape (2,):\n"
             "  worst at (1,), inf times its limit: value 5.1 is not within limit 15.0% of scale 0.0 of reference "
             "5.0: deviation_text '>100.0', limit_text '    15' (percentage inf)\n"
             "  at (0,): value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: deviation_text "
             "'     16', limit_text '    15' (percentage 15.599999999999998)\n"
             "  at (1,): value 5.1 is not within limit 15.0% of scale 0.0 of reference 5.0: deviation_text "
             "'>100.0', limit_text '    15' (percentage inf)",
             "(1,)", lambda: check_percent(0, 5, 5.1, 15)),
            # without texts, the percentage alone
            (lambda: assert_percent(10, 5, [6.56, 5.1], 15, texts=False),
             "1 of 2 readings failed check_percent, shape (2,):\n"
             "  at (0,): value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: "
             "percentage 15.599999999999998",
             "(0,)", lambda: check_percent(10, 5, 6.56, 15)),
            # NaN fails unless the values are equal, and reads "nan" as an input
            (lambda: assert_abs([numpy.nan, 1.0], [1.0, 1.0], numpy.nan),
             "1 of 2 readings failed check_abs, shape (2,):\n"
             "  at (0,): value nan is not within limit nan of reference 1.0: deviation nan",
             "(0,)", lambda: check_abs(numpy.nan, 1.0, numpy.nan)),
        ]
        for fail, message, worst, single in cases:
            with self.subTest(message=message.splitlines()[0]):
                with self.assertRaises(AssertionError) as raised:
                    fail()
                self.assert_message(str(raised.exception), message, worst, single())

    def assert_message(self, message, failures, worst, single):
        """message is failures, then the explanation of the worst reading, single's."""
        self.assertTrue(message.startswith(failures + f"\n  the worst at {worst}"), message)
        if _native.companion().absolute_explanation is None:
            self.skipTest("the companion library has no explanations")
        self.assertEqual(message, failures + explained(worst, single))

    def test_only_the_first_five_failures_are_shown(self):
        with self.assertRaises(AssertionError) as raised:
            assert_abs(numpy.arange(1_000.0), 999.0, 0.5)
        lines = str(raised.exception).splitlines()
        self.assertEqual(lines[0], "999 of 1000 readings failed check_abs, shape (1000,):")
        self.assertEqual(lines[1].split(":")[0], "  worst at (0,), 2e+03 times its limit")
        self.assertEqual([line.split(":")[0] for line in lines[2:7]], [f"  at ({i},)" for i in range(5)])
        self.assertEqual(lines[7:9], ["  and 994 more", "  the worst at (0,), explained:"])

    def test_the_worst_is_the_farthest_outside_its_limit_relative_to_the_limit(self):
        cases = [
            # check, arguments, the worst position, its ratio in the message (None: not said)
            # 0.02 against 0.001 is worse than 0.1 against 0.01
            (check_abs, ([5.1, 5.3, 5.02], 5.0, [0.01, 1.0, 0.001]), (2,), "20 times its limit"),
            (check_abs, ([numpy.nan, 5.06, 5.1], 5.0, 0.05), (2,), "2 times its limit"),  # NaN ranks below
            (check_abs, ([numpy.nan, numpy.nan], 5.0, 0.05), (0,), None),  # NaN alone: the first
            (check_abs, ([5.01, 6.0], 5.0, [0.0, 0.5]), (0,), None),  # a zero limit: infinitely far, no ratio told
            (check_abs, ([7.0, 6.0], 5.0, -1.0), (0,), None),  # a negative limit fails all; no ratio is told
            (check_abs, ([6.0, 7.0], 5.0, -1.0), (1,), None),
            (check_abs, ([[5.2, 5.0], [5.0, 5.1]], 5.0, 0.05), (0, 0), "4 times its limit"),
            # |percentage|: 10 % below is worse than 5 % above
            (check_percent, (10, 5, [5.5, 4.0], 1), (1,), "10 times its limit"),
            (check_percent, (10, 5, [5.5, 4.0], 1, False), (1,), "10 times its limit"),
        ]
        for check, arguments, worst, ratio in cases:
            with self.subTest(check=check.__name__, arguments=arguments):
                self.assertEqual(check(*arguments[:4], **({"texts": arguments[4]} if len(arguments) > 4 else {}))
                                 .worst, worst)
                asserted = assert_abs if check is check_abs else assert_percent
                with self.assertRaises(AssertionError) as raised:
                    asserted(*arguments[:4], **({"texts": arguments[4]} if len(arguments) > 4 else {}))
                said = str(raised.exception).splitlines()[1]
                self.assertTrue(said.startswith(f"  worst at {worst}" + (f", {ratio}:" if ratio else ":")), said)
        self.assertIsNone(check_abs([5.0, 5.01], 5.0, 0.05).worst)
        self.assertIsNone(check_abs([], 5.0, 0.05).worst)

    def test_the_worst_and_the_first_failures_are_found_across_the_blocks_scanned(self):
        draw = numpy.random.default_rng(3)
        value = draw.choice([5.0, 5.2, 5.4, numpy.nan, 7.0], 1_000)  # equal ratios often: the first is the worst
        limit = draw.choice([0.1, 0.3, 1.0, -1.0], 1_000)
        with unittest.mock.patch.object(_array_results, "_SCAN_BLOCK", 7):
            result = check_abs(value, 5.0, limit)
            worst, shown = result.worst, repr(result)
        failing = numpy.flatnonzero(~result.passed)
        with numpy.errstate(invalid="ignore"):
            ratios = numpy.nan_to_num(result.deviation / numpy.abs(limit), nan=-numpy.inf)[failing]
        self.assertEqual(worst, (int(failing[numpy.argmax(ratios)]),))
        self.assertEqual(shown, repr(check_abs(value, 5.0, limit)))  # as scanned in one block
        self.assertIn(f"failed={failing.size}, ", shown)
        self.assertIn(f"failing: at ({failing[0]},) ", shown)

    @unittest.skipIf(pandas is None, "pandas is not installed")
    def test_readings_of_a_labelled_series_are_named_by_their_labels(self):
        volts = pandas.Series([5.01, 4.97, 5.04, 5.0], index=["ch1", "ch2", "ch3", "ch4"])
        with self.assertRaises(AssertionError) as raised:
            assert_abs(volts, 5.0, 0.02)
        self.assert_message(str(raised.exception), "2 of 4 readings failed check_abs, shape (4,):\n"
                            "  worst at 'ch3' (2,), 2 times its limit: value 5.04 is not within limit 0.02 of "
                            "reference 5.0: deviation 0.040000000000000036\n"
                            "  at 'ch2' (1,): value 4.97 is not within limit 0.02 of reference 5.0: "
                            "deviation 0.03000000000000025\n"
                            "  at 'ch3' (2,): value 5.04 is not within limit 0.02 of reference 5.0: "
                            "deviation 0.040000000000000036", "'ch3' (2,)", check_abs(5.04, 5.0, 0.02))
        frame = pandas.DataFrame({"volts": [5.0, 6.0], "nominal": [5.0, 5.0]},
                                 index=pandas.to_datetime(["2024-05-01", "2024-05-02"]))
        cases = [
            # arguments, where the failing reading is said to be
            ((frame["volts"], frame["nominal"], 0.5), "at Timestamp('2024-05-02 00:00:00') (1,):"),
            (([5.0, 6.0], frame["nominal"], 0.5), "at Timestamp('2024-05-02 00:00:00') (1,):"),  # another argument's
            ((pandas.Series([5.0, 6.0]), 5.0, 0.5), "at (1,):"),  # the default labels are the positions
            ((pandas.Series([5.0, 6.0], index=[10, 20]), 5.0, 0.5), "at 20 (1,):"),
            ((pandas.Series([5.0, 6.0], index=["a", "b"]).to_numpy(), 5.0, 0.5), "at (1,):"),
            ((pandas.Series([5.0, 6.0], index=["a", "b"]), 5.0, [[0.5], [0.5]]), "at (0, 1):"),  # not one dimension
        ]
        for arguments, where in cases:
            with self.subTest(where=where):
                with self.assertRaises(AssertionError) as raised:
                    assert_abs(*arguments)
                self.assertIn(f"\n  {where} value 6.0 is not within", str(raised.exception))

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
