"""Decisions under measurement uncertainty for single numbers, and limits from accuracy specifications.

Needs no numpy. The agreement with the checker runs the checker named by
TAVREL8_CHECK (CTest sets it) as a process; generated inputs use a fixed
seed, TAVREL8_SEED replays another.
"""

import csv
import doctest
import io
import math
import os
import random
import re
import subprocess
import unittest

from tavrel8_math import _accuracy, _decisions
from tavrel8_math import AbsResult, accuracy_limit, assert_abs, assert_percent, check_abs, check_percent

NAN, INF = math.nan, math.inf
SEED = int(os.environ.get("TAVREL8_SEED", "20261225"))
RULES = ["simple", "guarded-acceptance", "guarded-rejection", "non-binary"]
# Each rule's passed for each decision: pass, conditional pass, conditional fail, fail.
PASSED = {"simple": None, "guarded-acceptance": (True, False, False, False),
          "guarded-rejection": (True, True, True, False), "non-binary": (True, False, False, False)}


def random_reading(draw):
    """A reference, limit and uncertainty of usual sizes, and a value near the limit's edge."""
    reference = draw.choice([1, -1]) * draw.uniform(0.1, 10) * 10.0 ** draw.randint(-3, 3)
    limit = abs(reference) * draw.uniform(0.001, 0.2)
    uncertainty = limit * draw.choice([0.0, draw.uniform(0, 0.5), draw.uniform(0.5, 2)])
    value = reference + draw.choice([1, -1]) * limit * draw.uniform(0.5, 1.5)
    return value, reference, limit, uncertainty, draw.choice([1.0, 2.0, 0.5])


class RulesTest(unittest.TestCase):
    def test_the_absolute_check_by_rule_and_zone(self):
        # Reference 5, limit 0.05, U 0.004: acceptance limit 0.046, rejection limit 0.054.
        zones = [(5.04, "pass"), (5.048, "conditional pass"), (5.052, "conditional fail"), (5.06, "fail")]
        for rule in RULES:
            for zone, (value, decision) in enumerate(zones):
                with self.subTest(rule=rule, value=value):
                    result = check_abs(value, 5, 0.05, uncertainty=0.004, rule=rule)
                    plain = check_abs(value, 5, 0.05)
                    if rule == "simple":  # the verdict at the limit, U ignored
                        self.assertEqual((result.passed, result.decision), (plain.passed, "pass" if plain else "fail"))
                        self.assertEqual((result.acceptance_limit, result.rejection_limit), (0.05, 0.05))
                    else:
                        self.assertEqual((result.decision, result.passed), (decision, PASSED[rule][zone]))
                        self.assertEqual((result.acceptance_limit, result.rejection_limit),
                                         (0.05 - 0.004, 0.05 + 0.004))
                    self.assertIs(bool(result), result.passed)
                    self.assertEqual((result.rule, result.uncertainty, result.guard_factor), (rule, 0.004, 1.0))
                    self.assertEqual(result.deviation, plain.deviation)

    def test_the_percentage_check_judges_at_two_digit_limits_on_the_safe_side(self):
        # Scale 10, limit 1.5 %, U 0.004: w is 0.04 %, the limits 1.46 and 1.54 handed over as 1.4 and 1.6.
        zones = [(5.14, "pass"), (5.15, "conditional pass"), (5.16, "conditional fail"), (5.17, "fail")]
        for value, decision in zones:
            with self.subTest(value=value):
                result = check_percent(10, 5, value, 1.5, uncertainty=0.004, rule="non-binary")
                self.assertEqual((result.decision, result.acceptance_limit, result.rejection_limit),
                                 (decision, 1.4, 1.6))
                self.assertEqual(result.deviation_text, check_percent(10, 5, value, 1.5).deviation_text)
        for texts in (True, False):
            result = check_percent(10, 5, 5.16, 1.5, uncertainty=0.004, rule="guarded-rejection", texts=texts)
            self.assertTrue(result)
            self.assertEqual(result.deviation_text is None, not texts)

    def test_a_guard_band_as_wide_as_the_limit_accepts_nothing(self):
        result = check_abs(5.0, 5.0, 0.05, uncertainty=0.05, rule="guarded-acceptance")
        self.assertEqual((result.passed, result.decision, result.acceptance_limit, result.window),
                         (False, "conditional pass", None, None))
        self.assertTrue(math.isnan(result.margin))
        self.assertTrue(check_abs(5.0, 5.0, 0.05, uncertainty=0.05, rule="guarded-rejection"))

    def test_the_window_holds_the_values_the_rule_counts_as_passed(self):
        draw = random.Random(SEED)
        for _ in range(60):
            value, reference, limit, uncertainty, factor = random_reading(draw)
            rule = draw.choice(RULES)
            result = check_abs(value, reference, limit, uncertainty=uncertainty, guard_factor=factor, rule=rule)
            with self.subTest(seed=SEED, result=result):
                def passes(number):
                    return check_abs(number, reference, limit, uncertainty=uncertainty, guard_factor=factor,
                                     rule=rule).passed
                if result.window is None:
                    self.assertFalse(result.passed)
                    continue
                low, high = result.window
                self.assertTrue(passes(low) and passes(high))
                self.assertFalse(passes(math.nextafter(low, -INF)) or passes(math.nextafter(high, INF)))
                self.assertEqual(result.margin >= 0, result.passed)

    def test_simple_is_the_plain_check_whatever_the_uncertainty(self):
        draw = random.Random(SEED)
        for _ in range(300):
            value, reference, limit, uncertainty, factor = random_reading(draw)
            with self.subTest(seed=SEED, value=value, reference=reference, limit=limit, uncertainty=uncertainty):
                plain = check_abs(value, reference, limit)
                simple = check_abs(value, reference, limit, uncertainty=uncertainty, guard_factor=factor)
                self.assertEqual((simple.passed, simple.deviation, simple.window), (plain.passed, plain.deviation,
                                                                                   plain.window))
                self.assertEqual(simple.decision, "pass" if plain else "fail")
                plain = check_percent(10, reference, value, 1.5)
                simple = check_percent(10, reference, value, 1.5, uncertainty=uncertainty, rule="simple")
                self.assertEqual((simple.passed, simple.deviation_text), (plain.passed, plain.deviation_text))


class DefaultResultsTest(unittest.TestCase):
    def test_the_defaults_given_make_the_plain_result(self):
        plain = check_abs(5.048, 5.0, 0.05)
        for given in [{}, {"uncertainty": 0}, {"uncertainty": 0.0, "guard_factor": 1.0, "rule": "simple"}]:
            with self.subTest(given=given):
                result = check_abs(5.048, 5.0, 0.05, **given)
                self.assertEqual((repr(result), result, hash(result), vars(result)),
                                 (repr(plain), plain, hash(plain), vars(plain)))
                self.assertEqual((result.rule, result.uncertainty, result.guard_factor, result.decision,
                                  result.acceptance_limit, result.rejection_limit),
                                 ("simple", 0.0, 1.0, "pass", 0.05, 0.05))
        self.assertEqual(plain, AbsResult(True, 5.048, 5.0, 0.05, plain.deviation))

    def test_a_decided_result_shows_and_compares_its_decision(self):
        decided = check_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="non-binary")
        self.assertEqual(repr(decided), "AbsResult(passed=False, value=5.048, reference=5.0, limit=0.05, "
                                        "deviation=0.04800000000000004, rule='non-binary', uncertainty=0.004, "
                                        "guard_factor=1.0, decision='conditional pass')")
        under_simple = check_abs(5.06, 5.0, 0.05, uncertainty=0.004)
        self.assertNotEqual(under_simple, check_abs(5.06, 5.0, 0.05))  # equal fields, another U
        self.assertEqual(under_simple, check_abs(5.06, 5.0, 0.05, uncertainty=0.004))
        self.assertEqual(hash(decided), hash(check_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="non-binary")))

    def test_the_explanation_is_the_decisions_where_there_is_one(self):
        plain = check_abs(5.048, 5.0, 0.05).explain()
        self.assertEqual(check_abs(5.048, 5.0, 0.05, guard_factor=2).explain(), plain)
        decided = check_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="guarded-acceptance").explain()
        self.assertTrue(decided.startswith(plain.splitlines()[0]))
        self.assertRegex(decided, r"(?m)^decision: conditional pass\b")
        self.assertIn("\nacceptance limit: 1.5 − 0.004 × 100 / |10| = 1.46 %, handed to the check as 1.4 %",
                      check_percent(10, 5, 5.15, 1.5, uncertainty=0.004, rule="non-binary").explain())


class RefusalsTest(unittest.TestCase):
    def test_bad_decision_arguments_are_refused_under_every_rule(self):
        cases = [
            ({"rule": "guarded"}, ValueError, "^rule must be one of 'simple', 'guarded-acceptance', "
                                              "'guarded-rejection', 'non-binary', not 'guarded'$"),
            ({"rule": None}, ValueError, "^rule must be one of .*, not None$"),
            ({"uncertainty": -0.001}, ValueError, r"^uncertainty must be zero or more \(not NaN\): -0.001$"),
            ({"uncertainty": NAN}, ValueError, r"^uncertainty must be zero or more \(not NaN\): nan$"),
            ({"guard_factor": -1}, ValueError, r"^guard_factor must be zero or more \(not NaN\): -1.0$"),
            ({"guard_factor": NAN}, ValueError, r"^guard_factor must be zero or more \(not NaN\): nan$"),
            ({"uncertainty": "0.1"}, TypeError, "^uncertainty must be a real number, not str$"),
            ({"uncertainty": 10 ** 400}, OverflowError, "^uncertainty is beyond the range of a double"),
            ({"uncertainity": 0.1}, TypeError, "unexpected keyword argument 'uncertainity'"),
        ]
        for given, error, message in cases:
            for rule in ([given["rule"]] if "rule" in given else RULES):
                arguments = {"rule": rule, **given}
                for call in (lambda: check_abs(5.0, 5.0, 0.05, **arguments),
                             lambda: check_percent(10, 5, 5, 1.5, **arguments),
                             lambda: assert_abs(5.0, 5.0, 0.05, **arguments)):
                    with self.subTest(arguments=arguments):
                        with self.assertRaisesRegex(error, message):
                            call()
        # An infinite uncertainty is a guard band wider than any limit.
        self.assertEqual(check_abs(5.0, 5.0, 0.05, uncertainty=INF, rule="non-binary").decision, "conditional pass")


class AssertionsTest(unittest.TestCase):
    def test_the_message_names_the_decision_the_rule_and_its_limits(self):
        cases = [
            (lambda: assert_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="guarded-acceptance", name="rail"),
             "rail: value 5.048 is a conditional pass under guarded-acceptance (U 0.004, acceptance limit 0.046) "
             "against limit 0.05 of reference 5.0: deviation 0.04800000000000004; passes for 4.9539995 ≤ value ≤ "
             "5.0460005, margin -0.001999500000000154"),
            (lambda: assert_abs(5.06, 5.0, 0.05, uncertainty=0.004, guard_factor=2, rule="non-binary"),
             "value 5.06 is a fail under non-binary (U 0.004, guard factor 2.0, acceptance limit 0.042, rejection "
             "limit 0.058) against limit 0.05 of reference 5.0: deviation 0.05999999999999961; passes for "),
            (lambda: assert_abs(5.0, 5.0, 0.05, uncertainty=0.06, rule="guarded-acceptance"),
             "value 5.0 is a conditional pass under guarded-acceptance (U 0.06, no acceptance limit) against limit "
             "0.05 of reference 5.0: deviation 0.0; no value passes"),
            (lambda: assert_percent(10, 5, 5.17, 1.5, uncertainty=0.004, rule="guarded-rejection", texts=False),
             "value 5.17 is a fail under guarded-rejection (U 0.004, rejection limit 1.6%) against limit 1.5% of "
             "scale 10.0 of reference 5.0: percentage 1.6999999999999993; passes for "),
            # Under simple the message is the plain check's.
            (lambda: assert_abs(5.06, 5.0, 0.05, uncertainty=0.004),
             "value 5.06 is not within limit 0.05 of reference 5.0: deviation 0.05999999999999961; passes for "
             "4.9499995000000006 ≤ value ≤ 5.0500004999999994, margin -0.009999500000000161"),
        ]
        for call, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(AssertionError) as raised:
                    call()
                self.assertTrue(str(raised.exception).startswith(message), str(raised.exception))
        self.assertEqual(assert_abs(5.052, 5.0, 0.05, uncertainty=0.004, rule="guarded-rejection").decision,
                         "conditional fail")


class AccuracyLimitTest(unittest.TestCase):
    def test_specifications_as_datasheets_write_them(self):
        cases = [
            # ±(0.05 % of reading + 0.01 % of range + 2 mV), 10 V on the 20 V range: ((0.005 + 0.002) + 0.002).
            ({"reference": 10, "percent_of_reference": 0.05, "percent_of_range": 0.01, "range": 20,
              "offset": 0.002}, (10 * 0.05) / 100 + (20 * 0.01) / 100 + 0.002),
            # 5 W or 2 %, whichever is greater: the offset below 250 W, the percentage above.
            ({"reference": 100, "percent_of_reference": 2, "offset": 5, "combine": "max"}, 5.0),
            ({"reference": -400, "percent_of_reference": 2, "offset": 5, "combine": "max"}, 8.0),
            ({"reference": 3.0}, 0.0),
            ({"reference": NAN, "offset": 5, "combine": "max"}, NAN),
            ({"reference": INF, "percent_of_reference": 1}, INF),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                limit = accuracy_limit(arguments.pop("reference"), **arguments)
                self.assertIs(type(limit), float)
                self.assertTrue(limit == expected or (math.isnan(limit) and math.isnan(expected)), limit)
        self.assertTrue(check_abs(10.0089, 10, accuracy_limit(10, percent_of_reference=0.05, offset=0.004)))

    def test_refusals(self):
        with self.assertRaisesRegex(ValueError, "^combine must be 'sum' or 'max', not 'min'$"):
            accuracy_limit(1.0, offset=1, combine="min")
        with self.assertRaisesRegex(TypeError, "^range must be a real number, not str$"):
            accuracy_limit(1.0, range="20")


class DocumentationTest(unittest.TestCase):
    def test_the_examples_give_what_they_show(self):
        for module in (_accuracy, _decisions):
            with self.subTest(module=module.__name__):
                self.assertEqual(doctest.testmod(module, verbose=False).failed, 0)
        readme = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                              "README.md")
        if not os.path.exists(readme):
            return  # no source tree around the tests
        with open(readme, encoding="utf-8") as file:
            section = re.search(r"^### Decisions under uncertainty, and accuracy specifications\n(.*?)^### ",
                                file.read(), re.MULTILINE | re.DOTALL).group(1)
        example = re.search(r"^```pycon\n(.*?)^```\n", section, re.MULTILINE | re.DOTALL).group(1)
        runner = doctest.DocTestRunner(verbose=False)
        runner.run(doctest.DocTestParser().get_doctest(example, {}, "README.md, decisions", readme, 0))
        self.assertEqual((runner.failures, runner.tries > 8), (0, True))


@unittest.skipUnless(os.environ.get("TAVREL8_CHECK"), "TAVREL8_CHECK names no checker")
class CheckerAgreementTest(unittest.TestCase):
    """The module's decisions, the checker's batch decision column and its explain's decision agree."""

    def run_checker(self, *arguments, stdin=None):
        completed = subprocess.run([os.environ["TAVREL8_CHECK"], *arguments], input=stdin, capture_output=True,
                                   text=True, timeout=120, check=False)
        self.assertIn(completed.returncode, (0, 1), completed.stderr)
        return completed.stdout

    def test_every_rule_on_generated_readings(self):
        draw = random.Random(SEED)
        readings = []
        for _ in range(40):
            value, reference, limit, uncertainty, _ = random_reading(draw)
            percent = draw.random() < 0.5
            readings.append((percent, 10.0 * abs(reference) if percent else None, value, reference,
                             draw.choice([1.5, 0.25, 2.0, 15.0]) if percent else limit, uncertainty))
        for rule, factor in [("simple", 1.0), ("guarded-acceptance", 1.0), ("guarded-rejection", 2.0),
                             ("non-binary", 0.5)]:
            rows = io.StringIO()
            writer = csv.writer(rows, lineterminator="\n")
            writer.writerow(["check", "scale", "value", "reference", "limit", "uncertainty"])
            for percent, scale, value, reference, limit, uncertainty in readings:
                writer.writerow(["percent" if percent else "abs", "" if scale is None else repr(scale), repr(value),
                                 repr(reference), repr(limit), repr(uncertainty)])
            output = self.run_checker("batch", "--decision-rule", rule, "--guard-factor", repr(factor),
                                      stdin=rows.getvalue())
            batch = list(csv.DictReader(io.StringIO(output.split("\n\n")[0])))[:len(readings)]
            self.assertEqual(len(batch), len(readings))
            for (percent, scale, value, reference, limit, uncertainty), row in zip(readings, batch):
                decision = {"uncertainty": uncertainty, "guard_factor": factor, "rule": rule}
                result = (check_percent(scale, reference, value, limit, **decision) if percent
                          else check_abs(value, reference, limit, **decision))
                with self.subTest(seed=SEED, rule=rule, result=result):
                    numbers = ([repr(scale), repr(reference), repr(value), repr(limit)] if percent
                               else [repr(value), repr(reference), repr(limit)])
                    explained = self.run_checker("explain", "percent" if percent else "abs", "--decision-rule", rule,
                                                 "--guard-factor", repr(factor), "--uncertainty", repr(uncertainty),
                                                 *numbers)
                    stated = re.search(r"(?m)^decision: ([a-z ]+?)(,|$)", explained)
                    self.assertEqual(row["decision"], result.decision)
                    self.assertEqual(row["verdict"], "PASS" if result.passed else "FAIL")
                    if stated is not None or rule != "simple":  # under simple explain may state the verdict alone
                        self.assertEqual(stated.group(1), result.decision)
                    self.assertEqual(result.explain(), explained)


if __name__ == "__main__":
    unittest.main()
