"""Decisions under measurement uncertainty over arrays: elementwise the single decisions, U and factor broadcast."""

import math
import random
import unittest

from needed_packages import optional
from tavrel8_math import accuracy_limit, assert_abs, check_abs, check_percent

numpy = optional("numpy")
RULES = ["simple", "guarded-acceptance", "guarded-rejection", "non-binary"]


@unittest.skipIf(numpy is None, "numpy is not installed")
class ArrayDecisionsTest(unittest.TestCase):
    def assert_elementwise(self, result, single):
        """Each reading of the array result decided as single(position) decides it alone."""
        for position in numpy.ndindex(result.shape):
            alone = single(position)
            with self.subTest(position=position, alone=alone):
                self.assertEqual((result.passed[position], result.decision[position]), (alone.passed, alone.decision))
                acceptance = result.acceptance_limit[position]
                self.assertEqual(None if math.isnan(acceptance) else acceptance, alone.acceptance_limit)
                self.assertEqual(result.rejection_limit[position], alone.rejection_limit)
                low, high = result.window
                self.assertEqual(None if math.isnan(low[position]) else (low[position], high[position]), alone.window)
                self.assertEqual(result.explain(position), alone.explain())

    def test_uncertainty_and_factor_broadcast_with_the_readings(self):
        values = numpy.array([5.04, 5.048, 5.052, 5.06])
        uncertainty = numpy.array([[0.0], [0.004], [0.06]])  # a row per uncertainty: shape (3, 4)
        for rule in RULES:
            result = check_abs(values, 5.0, 0.05, uncertainty=uncertainty, guard_factor=[1, 1, 2, 0.5], rule=rule)
            self.assertEqual((result.shape, result.rule, result.decision.dtype), ((3, 4), rule, numpy.dtype("<U16")))
            self.assertEqual(result.uncertainty.shape, (3, 4))
            self.assertEqual(bool(result), bool(result.passed.all()))
            self.assert_elementwise(result, lambda p: check_abs(  # noqa: B023
                values[p[1]], 5.0, 0.05, uncertainty=float(uncertainty[p[0], 0]),
                guard_factor=[1, 1, 2, 0.5][p[1]], rule=rule))  # noqa: B023
        result = check_percent(10, 5, [5.14, 5.15, 5.16, 5.17], 1.5, uncertainty=0.004, rule="non-binary")
        self.assertEqual(result.decision.tolist(), ["pass", "conditional pass", "conditional fail", "fail"])
        self.assertEqual((result.acceptance_limit.tolist(), result.rejection_limit.tolist()), ([1.4] * 4, [1.6] * 4))
        self.assertTrue(check_percent(10, 5, 5.16, 1.5, uncertainty=numpy.array(0.004), rule="guarded-rejection"))

    def test_simple_is_the_plain_check_bit_for_bit(self):
        draw = numpy.random.default_rng(20261225)
        values = 5.0 + draw.normal(0, 0.05, 2000)
        plain = check_abs(values, 5.0, 0.05)
        simple = check_abs(values, 5.0, 0.05, uncertainty=draw.uniform(0, 0.01, 2000))
        self.assertTrue((simple.passed == plain.passed).all())
        self.assertTrue((simple.deviation.view(numpy.uint64) == plain.deviation.view(numpy.uint64)).all())
        self.assertEqual(simple.decision.tolist(), numpy.where(plain.passed, "pass", "fail").tolist())
        self.assertEqual(plain.decision.tolist(), simple.decision.tolist())
        self.assertTrue((plain.acceptance_limit == 0.05).all() and (plain.uncertainty == 0).all())
        self.assertNotIn("rule", repr(plain))
        self.assertIn("rule='simple', decisions: ", repr(simple))

    def test_random_readings_agree_with_the_single_decisions(self):
        draw = random.Random(20261225)
        values = numpy.array([5 + draw.uniform(-0.07, 0.07) for _ in range(12)])
        uncertainty = numpy.array([draw.choice([0, 0.002, 0.01, 0.05]) for _ in range(12)])
        for rule in RULES[1:]:
            result = check_percent(10, 5, values, 1.5, uncertainty=uncertainty, guard_factor=2, rule=rule)
            self.assert_elementwise(result, lambda p: check_percent(  # noqa: B023
                10, 5, float(values[p]), 1.5, uncertainty=float(uncertainty[p]), guard_factor=2, rule=rule))

    def test_the_first_bad_element_is_named(self):
        cases = [({"uncertainty": [0.1, -0.2, numpy.nan]}, r"^uncertainty must be zero or more \(not NaN\): -0.2 at "
                                                           r"\(1,\)$"),
                 ({"guard_factor": [[1.0], [numpy.nan]]}, r"^guard_factor must be zero or more \(not NaN\): nan at "
                                                          r"\(1, 0\)$"),
                 ({"rule": "nonbinary"}, "^rule must be one of 'simple', ")]
        for given, message in cases:
            with self.subTest(given=given):
                with self.assertRaisesRegex(ValueError, message):
                    check_abs([5.0, 5.0, 5.0], 5.0, 0.05, **given)
        with self.assertRaisesRegex(ValueError, "^uncertainty of shape .* does not broadcast"):
            check_abs([5.0, 5.0, 5.0], 5.0, 0.05, uncertainty=[0.1, 0.2])

    def test_the_assertion_tells_each_decision(self):
        with self.assertRaises(AssertionError) as raised:
            assert_abs([5.04, 5.048, 5.06], 5.0, 0.05, uncertainty=0.004, rule="non-binary")
        lines = str(raised.exception).splitlines()
        self.assertEqual(lines[0], "2 of 3 readings failed check_abs under non-binary, shape (3,):")
        self.assertTrue(lines[2].startswith("  at (1,): value 5.048 is a conditional pass under non-binary (U 0.004, "
                                            "acceptance limit 0.046, rejection limit 0.054000000000000006) "),
                        lines[2])
        self.assertIn("decision: fail", str(raised.exception))  # the worst reading's explanation

    def test_accuracy_limits_broadcast(self):
        readings = numpy.array([[100.0], [400.0]])
        limits = accuracy_limit(readings, percent_of_reference=[1, 2], offset=5, combine="max")
        self.assertEqual(limits.tolist(), [[5.0, 5.0], [5.0, 8.0]])
        summed = accuracy_limit([10.0, -10.0], percent_of_reference=0.05, percent_of_range=0.01, range=20,
                                offset=0.002)
        self.assertEqual(summed.tolist(), [accuracy_limit(10.0, percent_of_reference=0.05, percent_of_range=0.01,
                                                          range=20, offset=0.002)] * 2)


if __name__ == "__main__":
    unittest.main()
