"""The pass windows: their bounds pass, the doubles just outside them fail.

Generated inputs use a fixed seed; TAVREL8_SEED replays another.
"""

import math
import os
import random
import unittest

from tavrel8_math import check_abs, check_percent, pass_window_abs, pass_window_percent

NAN, INF = math.nan, math.inf
SEED = int(os.environ.get("TAVREL8_SEED", "20240611"))
# Inputs drawn per check: enough to meet every magnitude a few times over.
DRAWS = 300
SAMPLES_INSIDE = 8


def below(number):
    """The next double down, -0.0 coming just below +0.0 as in the windows' order."""
    if number == 0.0 and math.copysign(1.0, number) > 0:
        return -0.0
    return math.nextafter(number, -INF)


def above(number):
    if number == 0.0 and math.copysign(1.0, number) < 0:
        return 0.0
    return math.nextafter(number, INF)


def random_double(draw):
    """A double of any sign and magnitude, now and then a special one."""
    special = [0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1.7976931348623157e308, INF, -INF, 1.0, 100.0]
    if draw.random() < 0.15:
        return draw.choice(special)
    return draw.choice([1, -1]) * draw.uniform(1, 10) * 10.0 ** draw.randint(-320, 307)


def random_limit(draw):
    """A limit of a usual size most of the time, else any double."""
    if draw.random() < 0.6:
        return draw.uniform(0, 20) * 10.0 ** draw.randint(-6, 3)
    return random_double(draw)


class PassWindowTest(unittest.TestCase):
    def assert_window_is_exact(self, passes, reference, window, draw):
        if window is None:
            self.assertTrue(math.isnan(reference) or not passes(reference))
            return
        low, high = window
        self.assertTrue(low <= reference <= high)
        self.assertTrue(passes(low) and passes(high))
        if low != -INF:
            self.assertFalse(passes(below(low)), f"{below(low)!r} passes too")
        if high != INF:
            self.assertFalse(passes(above(high)), f"{above(high)!r} passes too")
        inside = [above(low), below(high), reference]
        for _ in range(SAMPLES_INSIDE):
            sample = low + (high - low) * draw.random()
            if low <= sample <= high:  # not NaN, not beyond the range
                inside.append(sample)
        for value in inside:
            if low <= value <= high:
                self.assertTrue(passes(value), f"{value!r} inside fails")

    def test_the_absolute_window_on_generated_inputs(self):
        draw = random.Random(SEED)
        for _ in range(DRAWS):
            reference, limit = random_double(draw), random_limit(draw)
            with self.subTest(seed=SEED, reference=reference, limit=limit):
                self.assert_window_is_exact(lambda value: check_abs(value, reference, limit).passed, reference,
                                            pass_window_abs(reference, limit), draw)

    def test_the_percentage_window_on_generated_inputs(self):
        draw = random.Random(SEED)
        for _ in range(DRAWS):
            scale, reference, limit = random_double(draw), random_double(draw), random_limit(draw)
            with self.subTest(seed=SEED, scale=scale, reference=reference, limit=limit):
                self.assert_window_is_exact(lambda value: check_percent(scale, reference, value, limit).passed,
                                            reference, pass_window_percent(scale, reference, limit), draw)

    def test_the_two_digit_limit_sets_the_band(self):
        # 1.55 reads 1.6; deviations are rounded half up to one decimal.
        self.assertEqual(check_percent(10, 5, 5, 1.55).limit_text, "   1.6")
        self.assertEqual(pass_window_percent(10, 5, 1.55), (4.835000000000001, 5.164999999999999))
        self.assertTrue(check_percent(10, 5, 5.164999999999999, 1.55))
        self.assertFalse(check_percent(10, 5, 5.165, 1.55))

    def test_edge_windows(self):
        cases = [
            (pass_window_abs, (1.0, -1.0), None),  # a negative limit fails every pair
            (pass_window_abs, (NAN, 1.0), None),
            (pass_window_percent, (10.0, NAN, 1.0), None),
            (pass_window_abs, (1.0, NAN), (1.0, 1.0)),  # only the reference itself passes
            (pass_window_percent, (10.0, 5.0, 0.0), (5.0, 5.0)),
            (pass_window_percent, (0.0, 5.0, 1.0), (5.0, 5.0)),  # a zero scale
            (pass_window_abs, (1.0, INF), (-INF, INF)),
            (pass_window_abs, (INF, 1.0), (INF, INF)),
            # An infinite scale makes every deviation 0 % until (value - reference) × 100 overflows.
            (pass_window_percent, (INF, 5.0, 1.0), (-1.7976931348623156e306, 1.7976931348623156e306)),
        ]
        for window, arguments, expected in cases:
            with self.subTest(window=window.__name__, arguments=arguments):
                self.assertEqual(window(*arguments), expected)

    def test_arguments_are_checked_as_the_checks_do(self):
        with self.assertRaisesRegex(TypeError, "^limit "):
            pass_window_abs(1.0, [0.5])
        with self.assertRaisesRegex(TypeError, "^scale "):
            pass_window_percent(True, 1.0, 0.5)


if __name__ == "__main__":
    unittest.main()
