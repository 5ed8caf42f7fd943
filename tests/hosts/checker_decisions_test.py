"""tavrel8-check's decisions under measurement uncertainty, as a user runs
them: the options and columns of the batch, its CSV, JSON Lines and JUnit
reports read back by a CSV, a JSON and an XML parser, and the single checks,
window and explain with the same options, all agreeing with one another.

The environment names the program as for checker_test.py.
"""

import csv
import io
import json
import os
import random
import re
import tempfile
import unittest
import xml.dom.minidom

import checker_reports_test
from checker_test import CHECKER, TIMEOUT_SECONDS, run

SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "measurements.csv")
RULES = ["simple", "guarded-acceptance", "guarded-rejection", "non-binary"]
DECISIONS = ["pass", "conditional pass", "conditional fail", "fail"]
DECISION_COLUMNS = ["decision", "acceptance_limit", "rejection_limit", "limit_used"]
DECISION_HEADER = "name,check,scale,reference,value,limit,uncertainty,percent_of_reference,percent_of_range,range,offset"


def batch(text, *arguments):
    return run(("batch",) + arguments, stdin=text.encode())


def table(out):
    return list(csv.DictReader(io.StringIO(out)))


def passed_under(rule, decision):
    """What the rules count as passed, as the issue states them."""
    return decision != "fail" if rule == "guarded-rejection" else decision == "pass"


# Reference 5, limit 0.05, U 0.004: acceptance limit 0.046, rejection limit
# 0.054. (row, {rule: decision}); a row without a rule's entry decides alike
# under every rule but simple, where it is the plain verdict.
ABSOLUTE_ZONES = [
    ("inside,abs,,5,5.01,0.05,0.004,,,,", "pass", "pass"),
    ("conditional pass,abs,,5,5.048,0.05,0.004,,,,", "pass", "conditional pass"),
    ("conditional fail,abs,,5,5.052,0.05,0.004,,,,", "fail", "conditional fail"),
    ("outside,abs,,5,5.06,0.05,0.004,,,,", "fail", "fail"),
    # An empty uncertainty is 0: the limit itself on both sides.
    ("no uncertainty,abs,,5,5.048,0.05,,,,,", "pass", "pass"),
    # A guard band as large as the limit accepts nothing: no acceptance limit.
    ("band as large as the limit,abs,,5,5,0.05,0.05,,,,", "pass", "conditional pass"),
    ("infinite uncertainty,abs,,5,5.06,0.05,inf,,,,", "fail", "conditional fail"),
    # Scale 10, limit 1.5 %, U 0.004: 0.04 % each side, handed over as the
    # two-digit limits 1.4 % and 1.6 %.
    ("percent inside,percent,10,5,5.14,1.5,0.004,,,,", "pass", "pass"),
    ("percent conditional pass,percent,10,5,5.15,1.5,0.004,,,,", "pass", "conditional pass"),
    ("percent conditional fail,percent,10,5,5.16,1.5,0.004,,,,", "fail", "conditional fail"),
    ("percent outside,percent,10,5,5.17,1.5,0.004,,,,", "fail", "fail"),
]


class BatchDecisionTest(unittest.TestCase):
    def test_each_rule_decides_each_zone_and_passes_what_it_counts(self):
        data = DECISION_HEADER + "\n" + "".join(row + "\n" for row, _, _ in ABSOLUTE_ZONES)
        for rule in RULES:
            with self.subTest(rule=rule):
                status, out, err = batch(data, "--decision-rule", rule, "--quiet")
                rows = table(out)
                self.assertEqual(len(rows), len(ABSOLUTE_ZONES), err)
                verdicts = []
                for (row, plain, guarded), got in zip(ABSOLUTE_ZONES, rows):
                    decision = plain if rule == "simple" else guarded
                    self.assertEqual(got["decision"], decision, row)
                    verdicts.append("PASS" if passed_under(rule, decision) else "FAIL")
                self.assertEqual([got["verdict"] for got in rows], verdicts)
                self.assertEqual(status, 1 if "FAIL" in verdicts else 0)
                self.assertEqual(list(rows[0])[-5:], DECISION_COLUMNS + ["message"])

    def test_the_limits_judged_at_and_the_limit_used(self):
        # (row, options, acceptance_limit, rejection_limit, limit_used),
        # each as the CSV writes it (%.17g).
        cases = [
            ("a,abs,,5,5.048,0.05,0.004,,,,", (), "0.045999999999999999", "0.054000000000000006",
             "0.050000000000000003"),
            ("simple takes the limit,abs,,5,5.048,0.05,0.004,,,,", ("--decision-rule", "simple"),
             "0.050000000000000003", "0.050000000000000003", "0.050000000000000003"),
            ("guard factor 2,abs,,5,5.048,0.05,0.004,,,,", ("--guard-factor", "2"), "0.042000000000000003",
             "0.058000000000000003", "0.050000000000000003"),
            ("none accepted,abs,,5,5,0.05,0.05,,,,", (), "", "0.10000000000000001", "0.050000000000000003"),
            # 0.05 % of 10, 0.01 % of range 20, offset 0.002: ((0.005 + 0.002) + 0.002).
            ("reading and range,abs,,10,10.008,,,0.05,0.01,20,0.002", (), "0.0090000000000000011",
             "0.0090000000000000011", "0.0090000000000000011"),
            # "5 or 2 %, whichever is greater": 2 % of 100 is 2, so 5.
            ("whichever is greater,abs,,100,104,,,2,,,5", ("--combine", "max"), "5", "5", "5"),
            # A limit beside the specification is added to it.
            ("limit added,abs,,100,104,1,,2,,,5", ("--combine", "max"), "6", "6", "6"),
            ("percent,percent,10,5,5.15,1.5,0.004,,,,", (), "1.3999999999999999", "1.6000000000000001", ""),
        ]
        for row, options, acceptance, rejection, used in cases:
            with self.subTest(row=row):
                rule = () if "--decision-rule" in options else ("--decision-rule", "non-binary")
                status, out, err = batch(DECISION_HEADER + "\n" + row + "\n", *rule, *options, "--quiet")
                (got,) = table(out)
                self.assertEqual((got["acceptance_limit"], got["rejection_limit"], got["limit_used"]),
                                 (acceptance, rejection, used), err)

    def test_bad_cells_are_error_rows_with_the_reason(self):
        cases = [
            ("abs,,5,5,0.05,-0.001,,,,", "uncertainty '-0.001' must be zero or more"),
            ("abs,,5,5,0.05,nan,,,,", "uncertainty 'nan' must be zero or more"),
            ("abs,,5,5,0.05,x,,,,", "uncertainty 'x' is not a number"),
            ("percent,10,5,5,1.5,,0.05,,,", "percent_of_reference '0.05' must be empty for a percent check, whose "
                                            "limit is a percentage"),
            ("percent,10,5,5,1.5,,,,20,", "range '20' must be empty for a percent check, whose limit is a "
                                          "percentage"),
            ("abs,,5,5,,0.001,,,,", "limit is missing, and no term of an accuracy specification "
                                    "(percent_of_reference, percent_of_range, range, offset) gives one"),
            ("abs,,5,5,,,,,,2 mV", "offset '2 mV' is not a number"),
            ("abs,,5,5,x,,,,,0.002", "limit 'x' is not a number"),
        ]
        header = DECISION_HEADER.split(",", 1)[1]
        text = header + "\n" + "".join(row + "\n" for row, _ in cases)
        for form in ("csv", "jsonl"):
            with self.subTest(form=form):
                status, out, err = batch(text, "--format", form)
                self.assertEqual(status, 2)
                messages = [line.split(": ", 2)[2] for line in err.splitlines()[:-1]]
                self.assertEqual(messages, [message for _, message in cases])
                if form == "csv":
                    rows = table(out)
                    self.assertEqual([(got["verdict"], got["message"]) for got in rows],
                                     [("ERROR", message) for _, message in cases])
                    self.assertEqual({got[column] for got in rows for column in DECISION_COLUMNS}, {""})
                else:
                    objects = [json.loads(line) for line in out.splitlines()]
                    self.assertEqual([(got["verdict"], got["message"]) for got in objects],
                                     [("ERROR", message) for _, message in cases])

    def test_bad_options_are_usage_errors(self):
        rules = "simple, guarded-acceptance, guarded-rejection and non-binary"
        cases = [
            (("--decision-rule", "strict"), f"--decision-rule 'strict' is none of {rules}"),
            (("--decision-rule", "Simple"), f"--decision-rule 'Simple' is none of {rules}"),
            (("--decision-rule",), "--decision-rule needs a RULE: simple, guarded-acceptance, guarded-rejection or "
                                   "non-binary"),
            (("--guard-factor", "-1"), "--guard-factor '-1' must be zero or more"),
            (("--guard-factor", "nan"), "--guard-factor 'nan' must be zero or more"),
            (("--guard-factor", "2x"), "--guard-factor '2x' is not a number"),
            (("--guard-factor=",), "--guard-factor needs a number"),
            (("--combine", "min"), "--combine 'min' is none of sum and max"),
        ]
        for arguments, message in cases:
            for command in (("batch",), ("abs", "1", "1", "1"), ("window", "percent", "10", "5", "1")):
                with self.subTest(arguments=arguments, command=command[0]):
                    status, out, err = run(command + arguments, stdin=b"")
                    self.assertEqual((status, out), (2, ""))
                    self.assertIn(f"tavrel8-check: {command[0]}: {message}\n", err)

    @staticmethod
    def failures(report):
        document = xml.dom.minidom.parseString(report.encode())
        return [(case.getAttribute("name"), failure.getAttribute("message"))
                for case in document.getElementsByTagName("testcase")
                for failure in case.getElementsByTagName("failure")]

    def test_without_a_rule_or_a_column_every_output_is_as_it_was(self):
        # The other decision options alone change nothing; under simple the
        # reports only gain the decision's columns, the verdicts unchanged.
        with open(SAMPLE, "rb") as sample:
            data = sample.read().decode()
        for form in (["--format", "csv"], ["--format", "jsonl"], ["--format", "junit"], ["--explain"]):
            with self.subTest(form=form):
                plain = batch(data, *form)
                self.assertEqual(batch(data, *form, "--guard-factor", "3", "--combine", "max"), plain)
                status, out, err = batch(data, *form, "--decision-rule", "simple")
                self.assertEqual((status, err), plain[::2])
                if form[-1] == "jsonl":
                    objects = [json.loads(line) for line in out.splitlines()]
                    for got in objects:
                        for key in DECISION_COLUMNS:
                            got.pop(key, None)
                    self.assertEqual(objects, [json.loads(line) for line in plain[1].splitlines()])
                elif form[-1] == "junit":
                    # The same test cases fail, each message naming its
                    # decision.
                    cases = [self.failures(report) for report in (out, plain[1])]
                    self.assertEqual([name for name, _ in cases[0]], [name for name, _ in cases[1]])
                    for (_, message), (_, plain_message) in zip(*cases):
                        self.assertTrue(message.startswith("fail: " + plain_message.split(";")[0] + "; "), message)
                else:
                    rows = list(csv.reader(io.StringIO(out)))
                    at = rows[0].index("decision")
                    self.assertEqual([row[:at] + row[at + 4:] for row in rows],
                                     list(csv.reader(io.StringIO(plain[1]))))

    def test_the_numbers_take_the_inputs_decimal_mark(self):
        data = "check;scale;reference;value;limit;uncertainty\nabs;;5;5,048;0,05;0,004\n"
        status, out, _ = batch(data, "--delimiter", ";", "--decimal-comma", "--decision-rule", "guarded-acceptance")
        self.assertEqual(status, 1)
        self.assertEqual(out.splitlines()[1], 'abs;;5;5,048;0,05;0,004;FAIL;0,048000000000000043;"";"";'
                                              '0,048000000000000043;;conditional pass;0,045999999999999999;'
                                              '0,054000000000000006;0,050000000000000003;')

    def test_the_explained_window_is_the_rules_as_window_finds_it(self):
        data = DECISION_HEADER + "\n" + "".join(row + "\n" for row, _, _ in ABSOLUTE_ZONES)
        for rule in RULES:
            with self.subTest(rule=rule):
                _, out, _ = batch(data, "--decision-rule", rule, "--explain", "--quiet")
                for (row, _, _), got in zip(ABSOLUTE_ZONES, table(out)):
                    fields = dict(zip(DECISION_HEADER.split(","), row.split(",")))
                    options = ["--decision-rule", rule, "--uncertainty", fields["uncertainty"] or "0"]
                    operands = ([fields["reference"], fields["limit"]] if fields["check"] == "abs"
                                else [fields["scale"], fields["reference"], fields["limit"]])
                    status, window, _ = run(["window"] + options + ["--", fields["check"]] + operands)
                    if status == 1:
                        self.assertEqual((got["low"], got["high"], got["margin"]), ("", "", ""), row)
                        continue
                    low, high = (float(number) for number in re.fullmatch(r"low=(\S+) high=(\S+)\n",
                                                                            window).groups())
                    self.assertEqual((float(got["low"]), float(got["high"])), (low, high), row)
                    self.assertEqual(float(got["margin"]) >= 0, got["verdict"] == "PASS", row)


class JunitDecisionTest(unittest.TestCase):
    parse = checker_reports_test.JunitTest.parse
    outcome = staticmethod(checker_reports_test.JunitTest.outcome)

    def report(self, rule):
        data = DECISION_HEADER + "\n" + "".join(row + "\n" for row, _, _ in ABSOLUTE_ZONES)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "report.xml")
            status, out, err = batch(data, "--decision-rule", rule, "--junit", path)
            with open(path, "rb") as file:
                report = file.read()
        self.assertEqual(run(("batch", "--format", "junit", "--decision-rule", rule),
                             stdin=data.encode())[1].encode(), report)
        return status, table(out), err, report

    def test_failures_name_the_decision_and_conditional_passes_say_so_in_their_output(self):
        for rule in RULES:
            with self.subTest(rule=rule):
                _, rows, _, report = self.report(rule)
                _, cases = self.parse(report)
                self.assertEqual(len(cases), len(rows))
                for row, case in zip(rows, cases):
                    decision = row["decision"]
                    name, element, message, _ = self.outcome(case)
                    outputs = case.getElementsByTagName("system-out")
                    fails = (decision in ("conditional fail", "fail") if rule == "non-binary"
                             else row["verdict"] == "FAIL")
                    self.assertEqual(element, "failure" if fails else None, name)
                    if fails:
                        self.assertTrue(message.startswith(decision + ": limit "), message)
                        self.assertIn(f"; acceptance limit " if row["acceptance_limit"] else "; no acceptance limit",
                                      message)
                        self.assertEqual(outputs, [])
                    elif decision.startswith("conditional"):
                        (output,) = outputs
                        self.assertTrue(output.firstChild.data.startswith(decision + ": limit "), name)
                    else:
                        self.assertEqual(outputs, [], name)

    def test_non_binary_counts_the_four_outcomes(self):
        for rule in RULES:
            with self.subTest(rule=rule):
                _, rows, err, report = self.report(rule)
                suite, _ = self.parse(report)
                outputs = [node for node in suite.childNodes
                           if node.nodeType == node.ELEMENT_NODE and node.tagName == "system-out"]
                counts = ", ".join(f"{sum(row['decision'] == d for row in rows)} {d}" for d in DECISIONS)
                summary = err.splitlines()[-1]
                if rule == "non-binary":
                    self.assertEqual([node.firstChild.data for node in outputs], ["non-binary decisions: " + counts])
                    self.assertTrue(summary.endswith(" ERROR; " + counts), summary)
                else:
                    self.assertEqual(outputs, [])
                    self.assertTrue(summary.endswith(" ERROR"), summary)


class SingleCheckDecisionTest(unittest.TestCase):
    def test_single_checks_state_the_decision_and_exit_with_it(self):
        u = ("--uncertainty", "0.004")
        cases = [
            (("abs", "--decision-rule", "guarded-acceptance") + u + ("5.048", "5", "0.05"),
             'FAIL deviation=0.048000000000000043 decision="conditional pass" acceptance_limit=0.046 '
             'rejection_limit=0.054000000000000006 limit_used=0.05', 1),
            (("abs", "--decision-rule", "guarded-rejection") + u + ("5.052", "5", "0.05"),
             'PASS deviation=0.051999999999999602 decision="conditional fail" acceptance_limit=0.046 '
             'rejection_limit=0.054000000000000006 limit_used=0.05', 0),
            # An uncertainty alone decides under simple: U is then ignored.
            (("abs",) + u + ("5.048", "5", "0.05"),
             'PASS deviation=0.048000000000000043 decision="pass" acceptance_limit=0.05 rejection_limit=0.05 '
             'limit_used=0.05', 0),
            (("abs", "--decision-rule", "non-binary", "--uncertainty", "0.05", "5", "5", "0.05"),
             'FAIL deviation=0 decision="conditional pass" acceptance_limit=none rejection_limit=0.1 '
             'limit_used=0.05', 1),
            # The specification's limit; LIMIT, when given, added to it.
            (("abs", "--percent-of-reference", "0.05", "--offset", "0.002", "10.0045", "10"),
             'PASS deviation=0.0045000000000001705 decision="pass" acceptance_limit=0.007 rejection_limit=0.007 '
             'limit_used=0.007', 0),
            (("abs", "--combine", "max", "--percent-of-reference", "2", "--offset", "5", "106", "100", "0.5"),
             'FAIL deviation=6 decision="fail" acceptance_limit=5.5 rejection_limit=5.5 limit_used=5.5', 1),
            # w = 5 × 0.004 is 0.2 % of scale 10: 1.3 % and 1.7 %.
            (("percent", "--decision-rule", "non-binary", "--guard-factor", "5") + u + ("10", "5", "5.14", "1.5"),
             'FAIL limit="   1.5" deviation="    1.4" decision="conditional pass" acceptance_limit=1.3 '
             'rejection_limit=1.7', 1),
        ]
        for arguments, line, status in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(run(arguments), (status, line + "\n", ""))

    def test_window_and_explain_take_the_options(self):
        cases = [
            (("window", "abs", "--decision-rule", "guarded-acceptance", "--uncertainty", "0.004", "5", "0.05"),
             (0, "low=4.9539995 high=5.0460005\n", "")),
            (("window", "--decision-rule", "non-binary", "--uncertainty", "0.05", "abs", "5", "0.05"),
             (1, "none\n", "")),
            (("window", "abs", "--percent-of-reference", "0.05", "--offset", "0.002", "10"),
             (0, "low=9.992999500000002 high=10.007005\n", "")),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(run(arguments), expected)
        status, out, err = run(("explain", "abs", "--decision-rule", "non-binary", "--uncertainty", "0.004",
                                "5.048", "5", "0.05"))
        self.assertEqual((status, err), (1, ""))
        self.assertIn("\ndecision: conditional pass, as the value passes at the limit but not at the acceptance "
                      "limit; non-binary does not count it as passed\n", out)
        # Without a decision option the text is the plain check's.
        self.assertEqual(run(("explain", "abs", "--decision-rule", "simple", "4.9499995", "5", "0.05")),
                         run(("explain", "abs", "4.9499995", "5", "0.05")))
        status, out, _ = run(("explain", "abs", "--percent-of-reference", "0.05", "--percent-of-range", "0.01",
                              "--range", "20", "--offset", "0.002", "10.008", "10"))
        self.assertEqual(status, 0)
        self.assertIn("; sum (0.005 + 0.002) + 0.002 = 0.009000000000000001\n", out)

    def test_usage_errors(self):
        cases = [
            (("percent", "--offset", "1", "10", "5", "5", "1"),
             "percent: --offset is for abs checks only: an accuracy specification gives an absolute limit"),
            (("window", "percent", "--range", "1", "10", "5", "1"), "window: --range is for abs checks only"),
            (("abs", "1", "1"), "abs takes VALUE REFERENCE LIMIT"),
            (("abs", "--offset", "1", "1"), "abs takes VALUE REFERENCE [LIMIT] with an accuracy specification"),
            (("explain", "abs", "--offset", "1", "1"),
             "explain abs takes VALUE REFERENCE [LIMIT] with an accuracy specification"),
            (("abs", "--uncertainty", "-1", "1", "1", "1"), "abs: --uncertainty '-1' must be zero or more"),
            (("explain", "percent", "--uncertainty", "x", "10", "5", "5", "1"),
             "explain: --uncertainty 'x' is not a number"),
            (("abs", "--offset", "2 mV", "1", "1"), "abs: --offset '2 mV' is not a number"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = run(arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)

    def test_every_helps_examples_are_what_the_command_prints(self):
        for command in ("abs", "percent", "window", "explain", "batch"):
            _, help_text, _ = run((command, "--help"))
            lines = help_text.splitlines()
            examples = [at for at, line in enumerate(lines) if line.startswith("  $ tavrel8-check ")]
            for at in examples:
                with self.subTest(example=lines[at]):
                    expected = []
                    for line in lines[at + 1:]:
                        if not line.startswith("  ") or line.startswith("  $ "):
                            break
                        expected.append(line[2:] + "\n")
                    self.assertEqual(run(lines[at][len("  $ tavrel8-check "):].split())[1], "".join(expected))

    def test_batch_explain_and_the_single_check_agree_on_random_readings(self):
        generator = random.Random(20261225)
        rows, arguments = [], []
        # Each reading starts the checker twice: under an emulator (Wine, qemu)
        # a process costs a tenth to a quarter of a second, so fewer there;
        # the native run of the agreement test in tests/checker covers many more.
        readings = 40 if os.environ.get("TAVREL8_CHECK_EMULATOR") else 120
        for index in range(readings):
            rule = generator.choice(RULES)
            uncertainty = generator.choice([0.0, 0.001, 0.004, 0.02, 0.05, 0.2])
            reference = generator.uniform(-10, 10)
            if index % 2:
                limit = generator.choice([0.05, 0.1, 0.5])
                value = reference + generator.uniform(-1.5, 1.5) * limit
                rows.append((rule, f"r{index},abs,,{reference!r},{value!r},{limit!r},{uncertainty!r},,,,"))
                arguments.append((rule, uncertainty, ("abs", repr(value), repr(reference), repr(limit))))
            else:
                scale, limit = generator.choice([1.0, 10.0, 200.0]), generator.choice([0.5, 1.5, 15.0])
                value = reference + generator.uniform(-1.5, 1.5) * limit * scale / 100
                rows.append((rule, f"r{index},percent,{scale!r},{reference!r},{value!r},{limit!r},{uncertainty!r},,,,"))
                arguments.append((rule, uncertainty, ("percent", repr(scale), repr(reference), repr(value),
                                                      repr(limit))))
        for rule in RULES:
            data = DECISION_HEADER + "\n" + "".join(row + "\n" for row_rule, row in rows if row_rule == rule)
            _, out, _ = batch(data, "--decision-rule", rule, "--quiet")
            decided = iter(table(out))
            for row_rule, uncertainty, operands in arguments:
                if row_rule != rule:
                    continue
                got = next(decided)
                with self.subTest(row=got["name"], rule=rule):
                    options = ["--decision-rule", rule, "--uncertainty", repr(uncertainty), "--"]
                    status, line, _ = run([operands[0]] + options + list(operands[1:]))
                    self.assertEqual(re.search(r' decision="([^"]*)"', line).group(1), got["decision"])
                    self.assertEqual(status, 0 if got["verdict"] == "PASS" else 1)
                    explain_status, text, _ = run(["explain", operands[0]] + options + list(operands[1:]))
                    self.assertEqual(explain_status, status)
                    stated = re.search(r"\ndecision: ([a-z ]+), as the value ", text)
                    if rule == "simple" and uncertainty == 0.0:
                        self.assertIsNone(stated)
                        self.assertRegex(text, r": (PASS|FAIL)\n")
                    else:
                        self.assertEqual(stated.group(1), got["decision"])


if __name__ == "__main__":
    unittest.main()
