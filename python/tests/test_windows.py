"""The single results' windows, margins and explanations: the checks' own.

Generated inputs use a fixed seed; TAVREL8_SEED replays another.
"""

import math
import os
import random
import struct
import unittest

from tavrel8_math import AbsResult, _native, check_abs, check_percent, pass_window_abs, pass_window_percent
from test_pass_window import above, below, random_double, random_limit

NAN, INF = math.nan, math.inf
SEED = int(os.environ.get("TAVREL8_SEED", "20241225"))
DRAWS = 200


def bits(number):
    """A double's bits, so that equal results compare as the same double (0.0 is not -0.0); every NaN alike."""
    return "nan" if math.isnan(number) else struct.pack("<d", number)


def explains():
    return _native.companion().absolute_explanation is not None


class SingleWindowTest(unittest.TestCase):
    def test_known_windows_and_margins(self):
        cases = [
            # check and arguments, window, margin
            # values are rounded to seven digits first: 5.01 is 0.0400005 inside the high end
            (check_abs, (5.01, 5.0, 0.05), (4.9499995000000006, 5.0500004999999994), 0.04000049999999966),
            (check_abs, (5.0500004999999994, 5.0, 0.05), (4.9499995000000006, 5.0500004999999994), 0.0),  # an end
            (check_abs, (4.9499995, 5.0, 0.05), (4.9499995000000006, 5.0500004999999994), -8.881784197001252e-16),
            (check_abs, (5.0, 5.0, -1.0), None, NAN),  # a negative limit: no value passes
            (check_abs, (NAN, 5.0, 0.05), (4.9499995000000006, 5.0500004999999994), NAN),
            (check_abs, (-INF, 5.0, 0.05), (4.9499995000000006, 5.0500004999999994), -INF),
            (check_abs, (1.0, 5.0, INF), (-INF, INF), INF),
            # the limit 1.5 and deviations rounded half up to tenths
            (check_percent, (10, 5, 5.16, 1.5), (4.845000000000001, 5.154999999999999), -0.005000000000000782),
            (check_percent, (10, 5, 5.1, 1.55), (4.835000000000001, 5.164999999999999), 0.0649999999999995),
            (check_percent, (0, 1, 2, 1), (1.0, 1.0), -1.0),  # a zero scale passes the reference alone
            (check_percent, (10, NAN, 5, 1), None, NAN),
        ]
        for check, arguments, window, margin in cases:
            with self.subTest(check=check.__name__, arguments=arguments):
                result = check(*arguments)
                self.assertEqual(result.window, window)
                self.assertEqual(bits(result.margin), bits(margin))

    def assert_agrees_with_the_check(self, passes, result):
        """The window's ends pass and their outer neighbours fail; the margin's sign is the verdict."""
        window = result.window
        if window is None:
            self.assertTrue(math.isnan(result.margin))
            self.assertFalse(result.passed)
            return
        low, high = window
        self.assertTrue(passes(low) and passes(high), window)
        if low != -INF:
            self.assertFalse(passes(below(low)), below(low))
        if high != INF:
            self.assertFalse(passes(above(high)), above(high))
        if math.isnan(result.margin):
            self.assertTrue(math.isnan(result.value))
        else:
            self.assertEqual(result.margin >= 0, result.passed, result)

    def test_generated_inputs_agree_with_the_checks(self):
        draw = random.Random(SEED)
        for _ in range(DRAWS):
            reference, limit = random_double(draw), random_limit(draw)
            value = draw.choice([reference, random_double(draw), reference * (1 + draw.uniform(-1e-6, 1e-6))])
            with self.subTest(seed=SEED, value=value, reference=reference, limit=limit):
                result = check_abs(value, reference, limit)
                self.assert_agrees_with_the_check(lambda v: check_abs(v, reference, limit).passed, result)
                self.assertEqual(result.window, pass_window_abs(reference, limit))
            scale = random_double(draw)
            with self.subTest(seed=SEED, scale=scale, value=value, reference=reference, limit=limit):
                result = check_percent(scale, reference, value, limit, texts=False)
                self.assert_agrees_with_the_check(lambda v: check_percent(scale, reference, v, limit).passed,
                                                  result)
                self.assertEqual(result.window, pass_window_percent(scale, reference, limit))

    def test_the_window_is_no_field(self):
        # Worked out on demand: equality, hashing, the repr and the fields are those of a plain check.
        result = check_abs(5.01, 5.0, 0.05)
        before = (repr(result), hash(result), dict(vars(result)))
        self.assertIsNotNone(result.window)
        self.assertEqual((repr(result), hash(result), dict(vars(result))), before)


class SingleExplanationTest(unittest.TestCase):
    def setUp(self):
        if not explains():
            self.skipTest("the companion library has no explanations")

    def test_an_explanation_states_the_verdict_the_window_and_the_margin_as_the_result_has_them(self):
        cases = [check_abs(5.01, 5.0, 0.05), check_abs(4.9499995, 5.0, 0.05), check_abs(5.0, 5.0, -1.0),
                 check_abs(NAN, 1.0, 1.0), check_abs(-INF, 1.0, INF), check_percent(10, 5, 5.16, 1.5),
                 check_percent(10, 5, 6.56, 15), check_percent(0, 1, 2, 1), check_percent(10, 5, 5.1, 1.5, texts=False)]
        for result in cases:
            with self.subTest(result=result):
                text = result.explain()
                self.assertIsInstance(text, str)
                self.assertTrue(text.endswith("\n") and "\n\n" not in text, text)
                lines = text.splitlines()
                self.assertTrue(lines[0].startswith(("absolute check of value " if isinstance(result, AbsResult)
                                                     else "percentage check of value ")), lines[0])
                self.assertTrue(any(line.endswith(": PASS" if result.passed else ": FAIL") for line in lines), text)
                # Every number reads back as the double it states.
                window = next(line for line in lines if line.startswith("pass window: "))
                margin = next(line for line in lines if line.startswith("margin: "))
                if result.window is None:
                    self.assertTrue(window.startswith("pass window: none"), window)
                    self.assertEqual(margin, "margin: none")
                    continue
                low, _, high = window[len("pass window: "):].split(" ≤ ")
                self.assertEqual((float(low), float(high)), result.window)
                stated = margin[len("margin: "):].split(",")[0]
                self.assertEqual(bits(NAN if stated == "none" else float(stated)), bits(result.margin), margin)

    def test_the_inputs_are_explained_in_the_order_of_the_checks_arguments(self):
        # Swapping two inputs changes the decision, and so the explanation.
        self.assertNotEqual(check_abs(5.01, 5.0, 0.05).explain(), check_abs(5.0, 5.01, 0.05).explain())
        self.assertNotEqual(check_percent(10, 5, 5.16, 1.5).explain(), check_percent(10, 5.16, 5, 1.5).explain())
        self.assertNotEqual(check_percent(10, 5, 5.16, 1.5).explain(), check_percent(1.5, 5, 5.16, 10).explain())


if __name__ == "__main__":
    unittest.main()
