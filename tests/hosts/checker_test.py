"""tavrel8-check as a shell user and a host program run it.

The program under test is named by the environment variable TAVREL8_CHECK,
the program that runs it, if any (Wine for a Windows build), by
TAVREL8_CHECK_EMULATOR, and the version it must report by TAVREL8_VERSION.
"""

import csv
import io
import math
import os
import random
import re
import select
import subprocess
import tempfile
import unittest

CHECKER = ([os.environ["TAVREL8_CHECK_EMULATOR"]] if os.environ.get("TAVREL8_CHECK_EMULATOR") else []) + [
    os.environ["TAVREL8_CHECK"]
]
VERSION = os.environ["TAVREL8_VERSION"]
# Longest record the batch reads whole (tools/tavrel8-check/record_reader.h).
MAX_RECORD_LENGTH = 1 << 20
# A process that has not answered by then has hung.
TIMEOUT_SECONDS = 60


def run(arguments, stdin=b"", env=None):
    completed = subprocess.run(
        CHECKER + list(arguments),
        input=stdin,
        capture_output=True,
        env=env,
        timeout=TIMEOUT_SECONDS,
        check=False,
    )
    return completed.returncode, completed.stdout.decode(), completed.stderr.decode()


def batch(text, *arguments, env=None):
    data = text if isinstance(text, bytes) else text.encode()
    return run(("batch",) + arguments, stdin=data, env=env)


def read_line(test, process):
    """The next line the running checker writes, as bytes; test fails if none comes."""
    line = b""
    while not line.endswith(b"\n"):
        ready, _, _ = select.select([process.stdout], [], [], TIMEOUT_SECONDS)
        test.assertTrue(ready, "no answer to the row written")
        byte = os.read(process.stdout.fileno(), 1)
        test.assertTrue(byte, "output ended")
        line += byte
    return line


HEADER = "check,scale,reference,value,limit"
RESULTS = ",verdict,deviation,limit_text,deviation_text,difference,percentage,message"
RESULT_HEADER = HEADER + RESULTS + "\n"


def error_results(message):
    """What the batch adds to an ERROR row: the verdict, empty results, and the message as a quoted field."""
    return ',ERROR,,"","",,,"' + message.replace('"', '""') + '"'


# The header's worked examples, one row each, and what the batch adds to them
# (the message column empty).
GOOD_ROWS = [
    ("abs,,1.2345,1.23456789,0.0001", 'PASS,6.8000000000179028e-05,"","",6.8000000000179028e-05,,'),
    ("percent,10,5,5.1,1.5", 'PASS,,"   1.5","    1.0",,0.99999999999999645,'),
    ("percent,10,5,6.56,15", 'FAIL,,"    15","     16",,15.599999999999998,'),
    ("abs,,123456700,123456789,0", 'FAIL,100,"","",100,,'),
]
GOOD_INPUT = HEADER + "\n" + "".join(row + "\n" for row, _ in GOOD_ROWS)
GOOD_OUTPUT = RESULT_HEADER + "".join(row + "," + result + "\n" for row, result in GOOD_ROWS)
GOOD_SUMMARY = "4 rows: 2 PASS, 2 FAIL, 0 ERROR\n"


class ArgumentsTest(unittest.TestCase):
    def test_single_checks_print_verdict_and_exit_with_it(self):
        cases = [
            (("abs", "1.23456789", "1.2345", "0.0001"), "PASS deviation=6.8000000000179028e-05", 0),
            (("abs", "1.1", "1.0", "0.1"), "PASS deviation=0.10000000000000009", 0),
            (("abs", "123456789", "123456700", "0"), "FAIL deviation=100", 1),
            (("abs", "inf", "inf", "0"), "PASS deviation=nan", 0),
            (("abs", "NaN", "1", "1"), "FAIL deviation=nan", 1),
            (("abs", "+1", "-Infinity", "1"), "FAIL deviation=inf", 1),
            (("abs", "4.9e-324", "0", "0"), "FAIL deviation=4.9406564584124654e-324", 1),
            (("percent", "10", "5", "5.1", "1.5"), 'PASS limit="   1.5" deviation="    1.0"', 0),
            (("percent", "10", "5", "6.56", "15"), 'FAIL limit="    15" deviation="     16"', 1),
            (("percent", "1", "0", "0.1049", "0.0015"), 'FAIL limit="0.0015" deviation="     11"', 1),
            (("percent", "100", "0", "-1.2e-6", "1.5e-5"), 'PASS limit="1.5e-05" deviation="-1.2e-06"', 0),
            (("percent", "0", "1", "2", "1"), 'FAIL limit="   1.0" deviation=">100.0"', 1),
        ]
        for arguments, line, status in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(run(arguments), (status, line + "\n", ""))

    def test_usage_and_number_errors_exit_2_and_say_what_is_wrong(self):
        cases = [
            ((), "a command is missing"),
            (("abs", "1", "2"), "abs takes VALUE REFERENCE LIMIT"),
            (("abs", "1", "2", "3", "4"), "abs takes VALUE REFERENCE LIMIT"),
            (("percent", "1", "2", "3"), "percent takes SCALE REFERENCE VALUE LIMIT"),
            (("batch", "a.csv", "b.csv"), "batch takes at most one FILE"),
            (("check", "1", "2", "3"), "unknown command"),
            (("abs", "1.5x", "1", "1"), "VALUE '1.5x' is not a number"),
            (("abs", "1", "1,5", "1"), "REFERENCE '1,5' is not a number"),
            (("abs", "1", "1", " 1"), "LIMIT ' 1' is not a number"),
            (("abs", "1", "1", "1 "), "LIMIT '1 ' is not a number"),
            (("abs", "0x10", "1", "1"), "VALUE '0x10' is not a number"),
            (("abs", "nan(", "1", "1"), "VALUE 'nan(' is not a number"),
            (("abs", "", "1", "1"), "VALUE is missing"),
            (("abs", "1e999", "1", "1"), "VALUE '1e999' is out of the range of a double"),
            (("abs", "1e-999", "1", "1"), "VALUE '1e-999' is too small to tell from zero"),
            (("percent", "10", "5", "+-1", "1"), "VALUE '+-1' is not a number"),
            (("percent", "10", "5", "1", "++1"), "LIMIT '++1' is not a number"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = run(arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)

    def test_spellings_of_one_number_read_alike(self):
        for spelling in ["1.5", "15e-1", "0.15E+1", "+1.5", "1.500000000000000000000000001", ".15e1", "1.5e0"]:
            with self.subTest(spelling=spelling):
                self.assertEqual(run(("abs", spelling, "0", "2")), (0, "PASS deviation=1.5\n", ""))

    def test_deviation_is_printed_as_printf_17g(self):
        # Seven-digit values come through the library's rounding unchanged,
        # so the deviation from zero is the value itself.
        generator = random.Random(20240117)
        values = [float(f"{generator.randint(1000000, 9999999)}e{generator.randint(-300, 300)}") for _ in range(2000)]
        rows = "".join(f"abs,,0,{value!r},inf\n" for value in values)
        status, out, err = batch(HEADER + "\n" + rows, "--quiet")
        self.assertEqual((status, err), (0, ""))
        deviations = [line.split(",")[6] for line in out.splitlines()[1:]]
        self.assertEqual(deviations, ["%.17g" % value for value in values])

    def test_help_and_version(self):
        status, out, err = run(("--help",))
        self.assertEqual((status, err), (0, ""))
        for word in ["abs VALUE REFERENCE LIMIT", "percent SCALE REFERENCE VALUE LIMIT", "window abs REFERENCE LIMIT",
                     "window percent SCALE REFERENCE LIMIT", "explain abs VALUE REFERENCE LIMIT",
                     "explain percent SCALE REFERENCE VALUE LIMIT", "batch [OPTION]... [FILE]"]:
            self.assertIn(word, out)
        self.assertEqual(run(("-h",)), (0, out, ""))
        self.assertEqual(run(("--version",)), (0, f"tavrel8-check (tavrel8_math) {VERSION}\n", ""))

    def test_each_command_has_its_help_wherever_it_is_asked_for(self):
        cases = [
            (("abs", "--help"), ["Usage: tavrel8-check abs [--] VALUE REFERENCE LIMIT", "-h, --help"]),
            (("abs", "1", "2", "-h"), ["Usage: tavrel8-check abs "]),
            (("percent", "-h"), ["Usage: tavrel8-check percent [--] SCALE REFERENCE VALUE LIMIT"]),
            (("window", "--help"), ["window abs [--] REFERENCE LIMIT", "window percent [--] SCALE REFERENCE LIMIT"]),
            (("window", "percent", "-h"), ["Usage: tavrel8-check window "]),
            (("explain", "--help"), ["explain abs [--] VALUE REFERENCE LIMIT",
                                     "$ tavrel8-check explain abs 4.9499995 5 0.05",
                                     "$ tavrel8-check explain percent 10 5 5.16 1.5"]),
            (("batch", "--help"), ["Usage: tavrel8-check batch [OPTION]... [FILE]", "limit_text", "--format",
                                   "--junit FILE", "--failures-only", "--quiet"]),
        ]
        for arguments, words in cases:
            with self.subTest(arguments=arguments):
                status, out, err = run(arguments)
                self.assertEqual((status, err), (0, ""))
                for word in words:
                    self.assertIn(word, out)

    def test_options_end_at_double_dash_and_numbers_are_never_options(self):
        cases = [
            (("abs", "-1", "-1.5", "1"), (0, "PASS deviation=0.5\n", "")),
            (("abs", "--", "-1", "-1.5", "1"), (0, "PASS deviation=0.5\n", "")),
            (("abs", "-inf", "-Infinity", "-0"), (0, "PASS deviation=nan\n", "")),
            (("abs", "-nan", "1", "1"), (1, "FAIL deviation=nan\n", "")),
            (("percent", "10", "-5", "-5.1", "1.5"), (0, 'PASS limit="   1.5" deviation="  -1.0"\n', "")),
            # After "--" even --help is an argument.
            (("abs", "--", "--help", "1", "1"), (2, "", "tavrel8-check: VALUE '--help' is not a number\n")),
            (("abs", "1", "--", "1", "--"), (2, "", "tavrel8-check: LIMIT '--' is not a number\n")),
            # A minus and a digit is a number however it goes on.
            (("abs", "-1.5x", "1", "1"), (2, "", "tavrel8-check: VALUE '-1.5x' is not a number\n")),
            (("abs", "-1e999", "1", "1"), (2, "", "tavrel8-check: VALUE '-1e999' is out of the range of a double\n")),
            # A lone minus is no option.
            (("abs", "-", "1", "1"), (2, "", "tavrel8-check: VALUE '-' is not a number\n")),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(run(arguments), expected)

    def test_unknown_options_are_usage_errors(self):
        cases = [
            (("abs", "-x", "1", "1"), "abs: unknown option '-x'\nTry 'tavrel8-check abs --help'."),
            (("percent", "10", "5", "5", "1", "--verbose"), "percent: unknown option '--verbose'"),
            (("window", "abs", "-infinityx", "1"), "window: unknown option '-infinityx'"),
            # Asking for help with a wrong option still names the wrong one.
            (("abs", "--bogus", "--help"), "abs: unknown option '--bogus'"),
            (("--bogus",), "unknown option '--bogus'\nTry 'tavrel8-check --help'."),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = run(arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)

    def test_messages_escape_the_control_bytes_of_arguments(self):
        cases = [
            (("abs", "\x1b[31mX", "1", "1"), "VALUE '\\x1B[31mX' is not a number"),
            (("percent", "1", "2", "3\n4", "5"), "VALUE '3\\x0A4' is not a number"),
            (("window", "abs", "1", "\x7f"), "LIMIT '\\x7F' is not a number"),
            (("\x1b]0;title\x07",), "unknown command '\\x1B]0;title\\x07'"),
            (("abs", "-x\x1b", "1", "1"), "unknown option '-x\\x1B'"),
            (("window", "\tabs", "1", "1"), "unknown check '\\x09abs'"),
            # Long input is cut, so that a message stays one line of a terminal.
            (("abs", "1" * 100 + "x", "1", "1"), "VALUE '" + "1" * 40 + "...' is not a number"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = run(arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)
                self.assertNotRegex(err, "[\x00-\x09\x0b-\x1f\x7f]")

    def run_into(self, arguments, output):
        """Runs the checker with its standard output /dev/full or closed."""
        with open("/dev/full", "wb") as full:
            completed = subprocess.run(
                CHECKER + list(arguments),
                input=GOOD_INPUT.encode(),
                stdout=full if output == "full" else None,
                stderr=subprocess.PIPE,
                preexec_fn=(lambda: os.close(1)) if output == "closed" else None,
                timeout=TIMEOUT_SECONDS,
                check=False,
            )
        return completed.returncode, completed.stderr.decode()

    @unittest.skipUnless(os.path.exists("/dev/full") and os.name == "posix", "needs /dev/full and a POSIX shell")
    def test_every_command_fails_when_its_output_is_lost(self):
        commands = [
            ("abs", "1", "1", "1"),
            ("abs", "1", "2", "0"),  # a FAIL as much as a PASS
            ("percent", "10", "5", "5.1", "1.5"),
            ("window", "abs", "1", "1"),
            ("window", "abs", "1", "-1"),
            ("explain", "abs", "4.9499995", "5", "0.05"),
            ("explain", "percent", "10", "5", "5.1", "1.5"),
            ("--help",),
            ("--version",),
            ("abs", "--help"),
            ("window", "-h"),
            ("batch",),
            ("batch", "--help"),
        ]
        messages = {"full": "No space left on device", "closed": "Bad file descriptor"}
        for output, reason in messages.items():
            for arguments in commands:
                with self.subTest(arguments=arguments, output=output):
                    status, err = self.run_into(arguments, output)
                    self.assertEqual(status, 2)
                    self.assertEqual(err.count(f"tavrel8-check: cannot write the output: {reason}\n"), 1)

    @unittest.skipUnless(os.name == "posix", "closes a descriptor of its own")
    def test_a_closed_output_is_not_taken_by_a_file_the_checker_opens(self):
        with tempfile.TemporaryDirectory() as folder:
            report = os.path.join(folder, "report.xml")
            status, err = self.run_into(("batch", "--junit", report), "closed")
            self.assertEqual(status, 2)
            self.assertIn("cannot write the output: Bad file descriptor", err)
            # Whether the report is written when the rows are lost is the
            # batch's affair; the rows must not go into it.
            if os.path.exists(report):
                with open(report, encoding="utf-8", errors="replace") as file:
                    self.assertNotIn("verdict,deviation,limit_text", file.read())


class WindowTest(unittest.TestCase):
    def window(self, *arguments):
        return run(("window",) + arguments)

    def assert_check(self, check, reference_arguments, value, passes):
        """Runs the check itself on value: the window must agree with it."""
        if check == "abs":
            arguments = ("abs", repr(value)) + reference_arguments
        else:
            arguments = ("percent",) + reference_arguments[:2] + (repr(value),) + reference_arguments[2:]
        status, out, _ = run(arguments)
        self.assertEqual(status, 0 if passes else 1, f"{arguments}: {out}")

    def test_the_window_is_where_the_check_passes(self):
        cases = [
            # The abs example: the rounding to seven digits widens the window
            # by half a unit of the seventh digit on either side.
            (("abs", "1.2345", "0.0001"), "low=1.2343995 high=1.2346005"),
            # The limit is rounded to 1.6 % of 10, the deviation half up.
            (("percent", "10", "5", "1.55"), "low=4.835000000000001 high=5.164999999999999"),
            (("abs", "-3", "0.25"), None),
            (("abs", "1e300", "1e295"), None),
            (("percent", "100", "0", "1.5e-5"), None),
            (("percent", "-10", "-5", "20"), None),
            # A zero scale passes the reference alone.
            (("percent", "0", "5", "1"), "low=5 high=5"),
            # An infinite limit passes every number but NaN.
            (("abs", "0", "inf"), "low=-inf high=inf"),
        ]
        for arguments, line in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.window(*arguments)
                self.assertEqual((status, err), (0, ""))
                if line is not None:
                    self.assertEqual(out, line + "\n")
                match = re.fullmatch(r"low=(\S+) high=(\S+)\n", out)
                self.assertIsNotNone(match, out)
                low, high = float(match.group(1)), float(match.group(2))
                check, reference_arguments = arguments[0], arguments[1:]
                reference = float(reference_arguments[0 if check == "abs" else 1])
                self.assertLessEqual(low, reference)
                self.assertLessEqual(reference, high)
                for bound in (low, high):
                    self.assert_check(check, reference_arguments, bound, True)
                for bound, outward in ((low, -math.inf), (high, math.inf)):
                    if not math.isinf(bound):
                        self.assert_check(check, reference_arguments, math.nextafter(bound, outward), False)

    def test_no_window_when_no_value_passes(self):
        for arguments in [("abs", "1", "-1"), ("abs", "nan", "1"), ("percent", "10", "nan", "1.5"),
                          ("abs", "--", "1", "-1e-300")]:
            with self.subTest(arguments=arguments):
                self.assertEqual(self.window(*arguments), (1, "none\n", ""))

    def test_usage_and_number_errors(self):
        cases = [
            ((), "window takes abs REFERENCE LIMIT or percent SCALE REFERENCE LIMIT"),
            (("abs", "1"), "window abs takes REFERENCE LIMIT"),
            (("abs", "1", "2", "3"), "window abs takes REFERENCE LIMIT"),
            (("percent", "10", "5"), "window percent takes SCALE REFERENCE LIMIT"),
            (("relative", "1", "1"), "window: unknown check 'relative'; the checks are abs and percent"),
            (("ABS", "1", "1"), "unknown check 'ABS'"),
            (("abs", "x", "1"), "REFERENCE 'x' is not a number"),
            (("abs", "1", ""), "LIMIT is missing"),
            (("percent", "1e999", "5", "1"), "SCALE '1e999' is out of the range of a double"),
            (("percent", "10", "5", "1.5x"), "LIMIT '1.5x' is not a number"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.window(*arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)


class ExplainTest(unittest.TestCase):
    def explain(self, *arguments):
        return run(("explain",) + arguments)

    def test_the_explanation_states_the_checks_own_figures(self):
        status, out, err = self.explain("abs", "4.9499995", "5", "0.05")
        self.assertEqual((status, err), (1, ""))
        self.assertEqual(out.splitlines(), [
            "absolute check of value 4.9499995 against reference 5, limit 0.05",
            "value rounded to seven significant digits (exact ties go to even): 4.949999",
            "reference rounded to seven significant digits: 5",
            "difference |4.949999 − 5| = 0.05000099999999996",
            "limit widened by 1.000000001: 0.05 × 1.000000001 = 0.05000000005000001",
            "0.05000099999999996 > 0.05000000005000001: FAIL",
            "pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994",
            "margin: -8.881784197001252e-16, outside the window, below its low edge",
        ])
        status, out, err = self.explain("percent", "10", "5", "5.16", "1.5")
        self.assertEqual((status, err), (1, ""))
        self.assertIn("\nlimit rounded to two significant digits: 15 units of 0.1 % (the first decimal)\n"
                      "deviation rounded half up at that place: 16 units\n16 > 15: FAIL\n", out)

    def test_figures_agree_with_the_check_and_window_commands(self):
        """The deviation, texts, verdict and window the explanation states are those the other commands print."""
        cases = [
            ("abs", "1.23456789", "1.2345", "0.0001"),
            ("abs", "1.1", "1", "0.1"),
            ("abs", "-1", "-1.5", "1"),
            ("abs", "1", "2", "-1"),
            ("percent", "10", "5", "5.1", "1.5"),
            ("percent", "1", "0", "0.1049", "0.0015"),
            ("percent", "100", "0", "1.2e-6", "1.5e-5"),
            ("percent", "0", "1", "2", "1"),
        ]
        for arguments in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.explain(*arguments)
                self.assertEqual(err, "")
                check_status, check_out, _ = run(arguments)
                self.assertEqual(status, check_status)
                self.assertTrue(out.endswith("\n"))
                verdict = check_out.split()[0]
                self.assertRegex(out, rf"\n[^\n]*: {verdict}\n")
                if arguments[0] == "abs":
                    deviation = float(re.search(r"deviation=(\S+)", check_out).group(1))
                    self.assertEqual(float(re.search(r"\| = (\S+)\n", out).group(1)), deviation)
                    window_arguments = ("abs",) + arguments[2:]
                else:
                    for text in re.findall(r'"[^"]*"', check_out):
                        self.assertIn(text, out)
                    window_arguments = ("percent",) + arguments[1:3] + arguments[4:]
                _, window_out, _ = run(("window",) + window_arguments)
                window = re.search(r"\npass window: (\S+) ≤ value ≤ (\S+)\n", out)
                if window_out == "none\n":
                    self.assertIn("\npass window: none", out)
                else:
                    low, high = re.fullmatch(r"low=(\S+) high=(\S+)\n", window_out).groups()
                    self.assertEqual(window.groups(), (low, high))

    def test_the_helps_examples_are_what_the_command_prints(self):
        _, help_text, _ = self.explain("--help")
        examples = re.findall(r"\n  \$ tavrel8-check (explain [^\n]*)\n((?:  [^\n]*\n)*)", help_text)
        self.assertEqual([command.split()[1] for command, _ in examples], ["abs", "percent"])
        for example in examples:
            with self.subTest(example=example[0]):
                _, out, _ = run(example[0].split())
                self.assertEqual(out, "".join(line[2:] + "\n" for line in example[1].splitlines()))

    def test_usage_and_number_errors(self):
        cases = [
            ((), "explain takes abs VALUE REFERENCE LIMIT or percent SCALE REFERENCE VALUE LIMIT"),
            (("abs", "1", "2"), "explain abs takes VALUE REFERENCE LIMIT"),
            (("percent", "10", "5", "5.1"), "explain percent takes SCALE REFERENCE VALUE LIMIT"),
            (("relative", "1", "1", "1"), "explain: unknown check 'relative'; the checks are abs and percent"),
            (("abs", "x", "1", "1"), "VALUE 'x' is not a number"),
            (("percent", "10", "5", "5.1", ""), "LIMIT is missing"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = self.explain(*arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)


class BatchTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write_file(self, data):
        path = os.path.join(self.folder.name, "rows.csv")
        with open(path, "wb") as file:
            file.write(data if isinstance(data, bytes) else data.encode())
        return path

    def test_every_form_of_the_same_rows_gives_the_same_output(self):
        good = GOOD_INPUT.encode()
        decimal_comma = dict(os.environ, LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8")
        skipped = GOOD_SUMMARY.replace("\n", ", 4 skipped\n")
        cases = [
            ("standard input", lambda: batch(good), GOOD_SUMMARY),
            ("standard input as -", lambda: batch(good, "-"), GOOD_SUMMARY),
            ("a file", lambda: run(("batch", self.write_file(good))), GOOD_SUMMARY),
            ("CRLF line endings", lambda: batch(good.replace(b"\n", b"\r\n")), GOOD_SUMMARY),
            ("no final line ending", lambda: batch(good.rstrip(b"\n")), GOOD_SUMMARY),
            # Blank lines after the header are counted as skipped.
            ("blank lines", lambda: batch(b"\n \n" + good.replace(b"\n", b"\n\t\n", 2) + b"\n\n"), skipped),
            ("a decimal-comma locale", lambda: batch(good, env=decimal_comma), GOOD_SUMMARY),
        ]
        for name, check, summary in cases:
            with self.subTest(name):
                self.assertEqual(check(), (1, GOOD_OUTPUT, summary))
        # A spreadsheet knows a UTF-8 file by its byte order mark: the rows
        # keep it, so that they open as the input did.
        with self.subTest("a UTF-8 byte order mark"):
            self.assertEqual(batch(b"\xef\xbb\xbf" + good), (1, "\ufeff" + GOOD_OUTPUT, GOOD_SUMMARY))

    def test_columns_are_found_by_name_and_the_rest_passed_through(self):
        cases = [
            (
                "Note,LIMIT,Value,reference,scale,Check\nsupply,1.5,5.1,5,10,percent\n",
                "Note,LIMIT,Value,reference,scale,Check" + RESULTS + "\n"
                'supply,1.5,5.1,5,10,percent,PASS,,"   1.5","    1.0",,0.99999999999999645,\n',
            ),
            (
                ' "check" , scale,reference,value,limit,note\n'
                ' "Percent" , "10",5 , 5.1,1.5,"a, ""quoted"" note"\n',
                ' "check" , scale,reference,value,limit,note' + RESULTS + "\n"
                ' "Percent" , "10",5 , 5.1,1.5,"a, ""quoted"" note",PASS,,"   1.5","    1.0",,0.99999999999999645,\n',
            ),
            (
                HEADER + "\nABS,,1,1.5,1\n",
                RESULT_HEADER + 'ABS,,1,1.5,1,PASS,0.5,"","",0.5,,\n',
            ),
        ]
        for text, output in cases:
            with self.subTest(text=text):
                self.assertEqual(batch(text), (0, output, "1 row: 1 PASS, 0 FAIL, 0 ERROR\n"))

    def test_bad_rows_are_reported_marked_and_passed(self):
        cases = [
            ("abs,1,2,3,4", "scale '1' must be empty for an abs check", "abs,1,2,3,4"),
            ("ratio,,1,2,3", "check 'ratio' is neither abs nor percent", "ratio,,1,2,3"),
            ("percent,10,5,x,1", "value 'x' is not a number", "percent,10,5,x,1"),
            ("percent,,5,5,1", "scale is missing", "percent,,5,5,1"),
            ("abs,,1,,1", "value is missing", "abs,,1,,1"),
            # The fields a row lacks are named, and those it has beyond the
            # header kept in the message.
            ("abs,,1,2", "the row has 4 fields, the header 5; missing: limit", "abs,,1,2,"),
            ("abs,,1", "the row has 3 fields, the header 5; missing: value, limit", "abs,,1,,"),
            ("abs,,1,2,3,4", "the row has 6 fields, the header 5; beyond them: '4'", "abs,,1,2,3"),
            ("v,abs,,5,5.01,0.05", "the row has 6 fields, the header 5; beyond them: '0.05'", "v,abs,,5,5.01"),
            ('abs,,"1,5",2,3', "reference '1,5' is not a number: it looks like a decimal comma (--decimal-comma reads it)", 'abs,,"1,5",2,3'),
            ("abs,,1.5 2,2,3", "reference '1.5 2' is not a number", "abs,,1.5 2,2,3"),
            ("abs,,1e999,2,3", "reference '1e999' is out of the range of a double", "abs,,1e999,2,3"),
            ("abs,,1,2,3%", "limit '3%' is not a number", "abs,,1,2,3%"),
            ('abs,,"1"x,2,3', "text follows the closing quote of a field", 'abs,,"1"x,2,3'),
            ('abs,"" x,1,2,3', "text follows the closing quote of a field", 'abs,"" x,1,2,3'),
            ('abs,,"1"x,2,3,4', "text follows the closing quote of a field; the row has 6 fields, the header 5; "
             "beyond them: '4'", 'abs,,"1"x,2,3'),
            ("abs,,\x1b[2J,2,3", "reference '\\x1B[2J' is not a number", "abs,,\x1b[2J,2,3"),
            ("abs,,1,2," + "9" * 50 + "x", "limit '" + "9" * 40 + "...' is not a number", "abs,,1,2," + "9" * 50 + "x"),
        ]
        good_row, good_result = "abs,,1,1,0", 'abs,,1,1,0,PASS,0,"","",0,,\n'
        text = HEADER + "\n" + "".join(row + "\n" + good_row + "\n" for row, _, _ in cases)
        status, out, err = batch(text)
        self.assertEqual(status, 2)
        self.assertEqual(out, RESULT_HEADER + "".join(echo + error_results(message) + "\n" + good_result
                                                      for _, message, echo in cases))
        messages = err.splitlines()
        self.assertEqual(messages.pop(), f"{2 * len(cases)} rows: {len(cases)} PASS, 0 FAIL, {len(cases)} ERROR")
        self.assertEqual(len(messages), len(cases))
        for index, ((row, message, _), line) in enumerate(zip(cases, messages)):
            with self.subTest(row=row):
                self.assertEqual(line, f"tavrel8-check: <stdin>:{2 + 2 * index}: {message}")
        self.assertNotIn("\x1b", err)

    def test_a_bad_header_stops_before_any_row(self):
        cases = [
            ("", "<stdin>: no header row naming the columns check,scale,reference,value,limit"),
            ("\n\r\n \n", "<stdin>: no header row"),
            ("check,scale,reference,value\nabs,,1,2\n", "<stdin>:1: limit is missing from the header"),
            ("check,CHECK,scale,reference,value,limit\n", "<stdin>:1: check appears twice in the header"),
            ('check,"scale,reference,value,limit\n', "<stdin>:1: a quoted field has no closing quote"),
        ]
        for text, message in cases:
            with self.subTest(text=text):
                status, out, err = batch(text)
                self.assertEqual((status, out), (2, ""))
                self.assertIn("tavrel8-check: " + message, err)

    def test_the_sample_file(self):
        sample = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "measurements.csv")
        self.assertEqual(
            run(("batch", sample)),
            (
                1,
                "name,check,scale,reference,value,limit" + RESULTS + "\n"
                'supply voltage,percent,10,5,5.1,1.5,PASS,,"   1.5","    1.0",,0.99999999999999645,\n'
                'gain,percent,10,5,6.56,15,FAIL,,"    15","     16",,15.599999999999998,\n'
                'offset,percent,1,0,0.1049,0.0015,FAIL,,"0.0015","     11",,10.489999999999998,\n'
                'idle current,percent,100,50,50,1.5,PASS,,"   1.5","    0.0",,0,\n'
                'reference resistor,abs,,1.2345,1.23456789,0.0001,PASS,6.8000000000179028e-05,"","",'
                '6.8000000000179028e-05,,\n'
                'frequency,abs,,1.0,1.1,0.1,PASS,0.10000000000000009,"","",0.10000000000000009,,\n'
                'count,abs,,123456700,123456789,0,FAIL,100,"","",100,,\n',
                "7 rows: 4 PASS, 3 FAIL, 0 ERROR\n",
            ),
        )

    def test_an_unreadable_input_is_named(self):
        # A folder opens on some systems and fails at the first read.
        for path in [os.path.join(self.folder.name, "absent.csv"), self.folder.name]:
            with self.subTest(path=path):
                status, out, err = run(("batch", path))
                self.assertEqual((status, out), (2, ""))
                path_pattern = re.escape(path)
                self.assertRegex(err, f"^tavrel8-check: (cannot open {path_pattern}: |{path_pattern}: cannot read: )")

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_output_that_cannot_be_written_fails_the_run(self):
        with open("/dev/full", "wb") as full:
            completed = subprocess.run(CHECKER + ["batch"], input=GOOD_INPUT.encode(), stdout=full,
                                       stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS, check=False)
        self.assertEqual(completed.returncode, 2)
        self.assertIn("cannot write the output: No space left on device", completed.stderr.decode())

    def test_exit_status_is_the_worst_row(self):
        cases = [
            (["abs,,1,1,0", "percent,10,5,5.1,1.5"], 0),
            (["abs,,1,1,0", "abs,,1,2,0"], 1),
            (["abs,,1,2,0", "abs,,x,1,1", "abs,,1,1,0"], 2),
            # No record checked is no proof that all passed.
            ([], 2),
            (["", ",,,,"], 2),
        ]
        for rows, status in cases:
            with self.subTest(rows=rows):
                self.assertEqual(batch(HEADER + "\n" + "".join(r + "\n" for r in rows))[0], status)

    def test_records_longer_than_the_limit_are_skipped_whole(self):
        header = HEADER + ",note\n"
        prefix = "abs,,1,1,0,"
        longest = prefix + "x" * (MAX_RECORD_LENGTH - len(prefix))
        # A record too long to split is its first line, cut at the limit, in
        # the first column.
        cut = '"' + longest + '",,,,,' + error_results("the record is longer than 1 MiB") + "\n"
        message = "tavrel8-check: <stdin>:2: the record is longer than 1 MiB\n"
        cases = [
            ("the longest line", longest + "\n", longest + ',PASS,0,"","",0,,\n', ""),
            ("the longest line with CRLF", longest + "\r\n", longest + ',PASS,0,"","",0,,\n', ""),
            ("one byte more", longest + "x\n", cut, message),
            ("one byte more with CRLF", longest + "x\r\n", cut, message),
            ("three times more", longest * 3 + "\n", cut, message),
        ]
        for name, row, result, message in cases:
            with self.subTest(name):
                status, out, err = batch(header + row + "abs,,1,2,0,after\n")
                self.assertEqual(out, HEADER + ",note" + RESULTS + "\n" + result + 'abs,,1,2,0,after,FAIL,1,"","",1,,\n')
                verdicts = "1 PASS, 1 FAIL, 0 ERROR" if not message else "0 PASS, 1 FAIL, 1 ERROR"
                self.assertEqual(err, message + f"2 rows: {verdicts}\n")
                self.assertEqual(status, 2 if message else 1)

    def test_each_row_is_answered_before_the_next_is_read(self):
        process = subprocess.Popen(CHECKER + ["batch"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.addCleanup(process.kill)
        process.stdin.write((HEADER + "\n").encode())
        self.assertEqual(self.read_line(process), RESULT_HEADER)
        for row, result in GOOD_ROWS:
            process.stdin.write((row + "\n").encode())
            self.assertEqual(self.read_line(process), row + "," + result + "\n")
        process.stdin.close()
        self.assertEqual(process.wait(timeout=TIMEOUT_SECONDS), 1)

    def test_records_with_line_breaks_are_answered_as_soon_as_they_end(self):
        process = subprocess.Popen(CHECKER + ["batch"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)
        self.addCleanup(process.kill)
        process.stdin.write(("note," + HEADER + "\n").encode())
        self.assertEqual(self.read_line(process), "note," + RESULT_HEADER)
        for line_break in ["\n", "\r\n", "\r"]:
            with self.subTest(line_break=line_break):
                process.stdin.write(f'"first{line_break}second",abs,,1,1,0\n'.encode())
                answer = self.read_line(process) if line_break == "\r" else self.read_line(process) + self.read_line(process)
                self.assertEqual(answer, f'"first{line_break}second",abs,,1,1,0,PASS,0,"","",0,,\n')
        process.stdin.close()
        self.assertEqual(process.wait(timeout=TIMEOUT_SECONDS), 0)

    def test_quoted_fields_may_hold_line_breaks(self):
        header = "name," + HEADER
        NOT_Y = error_results("value 'y' is not a number")
        cases = [
            # A record over two lines is one row, echoed as read; the record
            # after it counts both lines.
            ('"multi\nline note",abs,,1,1.5,1\nx,abs,,1,y,1\n',
             '"multi\nline note",abs,,1,1.5,1,PASS,0.5,"","",0.5,,\nx,abs,,1,y,1' + NOT_Y + "\n",
             ["<stdin>:4: value 'y' is not a number"]),
            ('"crlf\r\ninside",abs,,1,1.5,1\r\nx,abs,,1,y,1\r\n',
             '"crlf\r\ninside",abs,,1,1.5,1,PASS,0.5,"","",0.5,,\nx,abs,,1,y,1' + NOT_Y + "\n",
             ["<stdin>:4: value 'y' is not a number"]),
            # A CR alone inside quotes is a line break as an editor shows it.
            ('"cr\ralone",abs,,1,1.5,1\nx,abs,,1,y,1\n',
             '"cr\ralone",abs,,1,1.5,1,PASS,0.5,"","",0.5,,\nx,abs,,1,y,1' + NOT_Y + "\n",
             ["<stdin>:4: value 'y' is not a number"]),
            # A bad record over three lines is named by its first.
            ('"one\ntwo\nthree",abs,,1,z,1\n',
             '"one\ntwo\nthree",abs,,1,z,1' + error_results("value 'z' is not a number") + "\n",
             ["<stdin>:2: value 'z' is not a number"]),
            # A quote inside a field that does not start with one is text, and
            # ends nothing.
            ('5" pipe,abs,,1,1.5,1\nx,abs,,1,y,1\n',
             '5" pipe,abs,,1,1.5,1,PASS,0.5,"","",0.5,,\nx,abs,,1,y,1' + NOT_Y + "\n",
             ["<stdin>:3: value 'y' is not a number"]),
        ]
        for text, rows, messages in cases:
            with self.subTest(text=text):
                status, out, err = batch(header + "\n" + text)
                self.assertEqual(status, 2)
                self.assertEqual(out, header + RESULTS + "\n" + rows)
                self.assertEqual(err.splitlines()[:-1], ["tavrel8-check: " + message for message in messages])

    def test_a_stray_quote_costs_one_row(self):
        good = "abs,,1,1,0\n"
        filler = good * (MAX_RECORD_LENGTH // len(good) + 10)
        cases = [
            # Open at the end of the input: the first line is the row, in the
            # first column with its quotes doubled, and reading goes on after it.
            ('abs,,"1,2,3\n' + good * 3, 3, '"abs,,""1,2,3",,,,',
             "<stdin>:2: a quoted field has no closing quote before the end of the input"),
            ('abs,,"1,2,3\r\n' + good * 3, 3, '"abs,,""1,2,3",,,,',
             "<stdin>:2: a quoted field has no closing quote before the end of the input"),
            ('abs,,"1,2,3', 0, '"abs,,""1,2,3",,,,',
             "<stdin>:2: a quoted field has no closing quote before the end of the input"),
            # Still open at the record limit: a legal field that long and a
            # stray quote look alike, so the row stands for everything up to
            # the closing quote, and says which lines that was.
            ('"abs,,1,2,3\n' + filler + 'abs,,1,1,0"\n' + good, 1, '"""abs,,1,2,3",,,,',
             f"<stdin>:2: a quoted field is still open after 1 MiB (lines 2 to {3 + filler.count(chr(10))})"),
        ]
        for text, passed, first_column, message in cases:
            with self.subTest(text=text[:40]):
                status, out, err = batch(HEADER + "\n" + text)
                rows = out.splitlines()
                self.assertEqual(status, 2)
                self.assertEqual(rows[1], first_column + error_results(message.split(": ", 1)[1]))
                self.assertEqual(rows[2:2 + passed], ['abs,,1,1,0,PASS,0,"","",0,,'] * passed)
                errors = len(rows) - 1 - passed
                messages = err.splitlines()
                self.assertEqual(messages[0], "tavrel8-check: " + message)
                self.assertEqual(len(messages), errors + 1)
                self.assertRegex(messages[-1], f"^{len(rows) - 1} rows?: {passed} PASS, 0 FAIL, {errors} ERROR$")

    def test_empty_records_are_skipped_and_counted(self):
        text = HEADER + "\n,,,,\nabs,,1,1,0\n\n \t\n"",,,,\n , ,,,\n,,\n"
        self.assertEqual(batch(text), (0, RESULT_HEADER + 'abs,,1,1,0,PASS,0,"","",0,,\n',
                                       "1 row: 1 PASS, 0 FAIL, 0 ERROR, 6 skipped\n"))

    def test_no_record_checked_is_an_error(self):
        cases = [
            (HEADER + "\n", "0 rows: 0 PASS, 0 FAIL, 0 ERROR"),
            (HEADER + "\n\n,,,,\n", "0 rows: 0 PASS, 0 FAIL, 0 ERROR, 2 skipped"),
        ]
        for text, summary in cases:
            with self.subTest(text=text):
                self.assertEqual(batch(text), (2, RESULT_HEADER, "tavrel8-check: <stdin>: no record to check after "
                                               "the header\n" + summary + "\n"))

    def test_the_summary_counts_every_verdict_and_quiet_drops_it(self):
        text = GOOD_INPUT + "abs,,x,1,1\n\n"
        status, out, err = batch(text)
        self.assertEqual(status, 2)
        self.assertEqual(err.splitlines()[-1], "5 rows: 2 PASS, 2 FAIL, 1 ERROR, 1 skipped")
        status, quiet_out, quiet_err = batch(text, "--quiet")
        self.assertEqual((status, quiet_out), (2, out))
        self.assertEqual(quiet_err, "tavrel8-check: <stdin>:6: reference 'x' is not a number\n")

    def test_failures_only_keeps_the_header_and_the_failures(self):
        text = GOOD_INPUT + "abs,,x,1,1\n"
        status, out, err = batch(text, "--failures-only")
        self.assertEqual(status, 2)
        self.assertEqual(out.splitlines(), [line for line in batch(text)[1].splitlines()
                                            if ",PASS," not in line])
        self.assertEqual(len(out.splitlines()), 4)
        self.assertEqual(err.splitlines()[-1], "5 rows: 2 PASS, 2 FAIL, 1 ERROR")

    def test_options_and_files(self):
        data = self.write_file(GOOD_INPUT)
        dashed = os.path.join(self.folder.name, "-rows.csv")
        with open(dashed, "w") as file:
            file.write(GOOD_INPUT)
        expected = (1, GOOD_OUTPUT, GOOD_SUMMARY)
        cases = [
            (("--format", "csv", data), expected),
            (("--format=csv", data), expected),
            ((data, "--format", "csv"), expected),
            (("--", dashed), expected),
            (("--quiet", "--", "-"), (1, GOOD_OUTPUT, "")),
        ]
        for arguments, result in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(batch(GOOD_INPUT, *arguments), result)

    def test_bad_options_are_usage_errors(self):
        cases = [
            (("--bogus",), "tavrel8-check: batch: unknown option '--bogus'\nTry 'tavrel8-check batch --help'.\n"),
            (("-x\x1b",), "tavrel8-check: batch: unknown option '-x\\x1B'\n"),
            (("--format", "xml"), "tavrel8-check: batch: --format 'xml' is none of csv, jsonl and junit\n"),
            (("--format",), "tavrel8-check: batch: --format needs csv, jsonl or junit\n"),
            (("--junit",), "tavrel8-check: batch: --junit needs a FILE to write the report to\n"),
            (("a.csv", "b.csv"), "tavrel8-check: batch takes at most one FILE\n"),
            (("-", "--", "-"), "tavrel8-check: batch takes at most one FILE\n"),
        ]
        for arguments, message in cases:
            with self.subTest(arguments=arguments):
                status, out, err = batch(GOOD_INPUT, *arguments)
                self.assertEqual((status, out), (2, ""))
                self.assertIn(message, err)

    def test_help(self):
        for option in ["--help", "-h"]:
            with self.subTest(option=option):
                status, out, err = batch("", "--quiet", option)
                self.assertEqual((status, err), (0, ""))
                self.assertIn("Usage: tavrel8-check batch", out)

    def test_a_junit_report_that_cannot_be_written_fails_the_run(self):
        cases = [(os.path.join(self.folder.name, "absent", "report.xml"), "cannot create ")]
        if os.path.exists("/dev/full"):
            cases.append(("/dev/full", "cannot write "))
        for path, message in cases:
            with self.subTest(path=path):
                status, out, err = batch(GOOD_INPUT, "--junit", path)
                self.assertEqual(status, 2)
                self.assertIn("tavrel8-check: " + message + path + ": ", err)

    @unittest.skipIf(os.environ.get("TAVREL8_CHECK_EMULATOR"), "a terminal of the host is none of the emulated program's")
    @unittest.skipUnless(hasattr(os, "openpty"), "needs a pseudo-terminal")
    def test_a_terminal_on_standard_input_is_told_how_to_end_it(self):
        controller, terminal = os.openpty()
        self.addCleanup(os.close, controller)
        process = subprocess.Popen(CHECKER + ["batch"], stdin=terminal, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        os.close(terminal)
        # Ctrl-D at the start of a line ends a terminal's input.
        os.write(controller, GOOD_INPUT.encode() + b"\x04")
        out, err = process.communicate(timeout=TIMEOUT_SECONDS)
        self.assertEqual((process.returncode, out.decode()), (1, GOOD_OUTPUT))
        self.assertEqual(err.decode(), "tavrel8-check: reading CSV from standard input; end it with Ctrl-D\n" +
                         GOOD_SUMMARY)
        # Input from a pipe needs no such word.
        self.assertEqual(batch(GOOD_INPUT)[2], GOOD_SUMMARY)

    def test_headers_of_other_forms_are_named_as_such(self):
        header = HEADER.encode()
        row = b"abs,,1,1,0"
        utf16 = (HEADER + "\r\n" + "abs,,1,1,0\r\n").encode("utf-16-le")
        semicolons = "the header's fields are separated by semicolons: use --delimiter ';'"
        cr_alone = "the lines end in CR alone: end them in LF or CRLF"
        utf16_message = "the input is UTF-16 text: save it as UTF-8"
        cases = [
            (header.replace(b",", b";") + b"\n" + row.replace(b",", b";") + b"\n", semicolons),
            (b'"check";"scale";"reference";"value";"limit"\n', semicolons),
            (header.replace(b",", b"\t") + b"\n", "the header's fields are separated by tabs: use --delimiter tab"),
            (header + b"\r" + row + b"\r", cr_alone),
            # Named before the header could count as too long.
            (header + b"\r" + (row + b"\r") * (MAX_RECORD_LENGTH // len(row)), cr_alone),
            (b"\xff\xfe" + utf16, utf16_message),
            (b"\xfe\xff" + (HEADER + "\n").encode("utf-16-be"), utf16_message),
            (utf16, utf16_message),
        ]
        for text, message in cases:
            with self.subTest(text=text[:40]):
                self.assertEqual(batch(text), (2, "", "tavrel8-check: <stdin>:1: " + message + "\n"))

    def test_spreadsheet_exports_check_as_their_comma_twin(self):
        folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "spreadsheets")
        sample = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "measurements.csv")
        twin_status, twin_out, twin_err = run(("batch", sample))
        twin = list(csv.reader(io.StringIO(twin_out)))
        cases = [
            # (file, options, delimiter, the line before the header)
            ("semicolon-bom-crlf.csv", ["--delimiter", ";", "--decimal-comma"], ";", None),
            ("sep-line-quoted-numbers.csv", ["--decimal-comma"], ";", "sep=;"),
            ("comma-decimal-comma.csv", ["--decimal-comma"], ",", None),
        ]
        for name, options, delimiter, separator_line in cases:
            with self.subTest(name):
                path = os.path.join(folder, name)
                status, out, err = run(["batch"] + options + [path])
                self.assertEqual((status, err), (twin_status, twin_err))
                with open(path, "rb") as file:
                    # A byte order mark the input begins with begins the output too.
                    records = file.read().decode("utf-8").split("\r\n")[:-1]
                lines = out.split("\n")[:-1]
                if separator_line:
                    self.assertEqual((lines[0], records[0]), (separator_line, separator_line))
                    lines, records = lines[1:], records[1:]
                self.assertEqual(len(lines), len(twin))
                for record, line, twin_row in zip(records, lines, twin):
                    # Echoed byte for byte, then the twin's results in the
                    # input's delimiter and decimal mark.
                    self.assertTrue(line.startswith(record + delimiter), line)
                    row = next(csv.reader([line], delimiter=delimiter))
                    results = row[len(row) - len(RESULTS.split(",")) + 1:]
                    twin_results = twin_row[len(twin_row) - len(results):]
                    self.assertEqual([field.replace(",", ".") if index in (1, 4, 5) else field
                                      for index, field in enumerate(results)], twin_results)

    def test_spreadsheet_forms_that_need_an_option_name_it(self):
        cases = [
            # (input, options, the row's message, or the header's)
            ("check;scale;reference;value;limit\nabs;;1,5;1,25;0,5\n", ["--delimiter", ";"], None,
             "reference '1,5' is not a number: it looks like a decimal comma (--decimal-comma reads it)"),
            ('check,scale,reference,value,limit\nabs,,"1.234,5",1,1\n', ["--decimal-comma"], None,
             "reference '1.234,5' has a thousands separator, which is not read: write the number without it"),
            ("check;scale;reference;value;limit\nabs;;6.56;1;1\n", ["--delimiter", ";", "--decimal-comma"], None,
             "reference '6.56' has a point, which --decimal-comma reads neither as the decimal mark nor as a "
             "thousands separator"),
            ('check,scale,reference,value,limit\nabs,,"1,234.5",1,1\n', [], None,
             "reference '1,234.5' has a thousands separator, which is not read: write the number without it"),
            ("check\tscale\treference\tvalue\tlimit\nabs\t\t1\t1\t0\n", ["--delimiter", ";"],
             "the header's fields are separated by tabs: use --delimiter tab", None),
            ("check;scale;reference;value;limit\nabs;;1;1;0\n", ["--delimiter", "tab"],
             "the header's fields are separated by semicolons: use --delimiter ';'", None),
            ("check,scale,reference,value,limit\nabs,,1,1,0\n", ["--delimiter", ";"],
             "the header's fields are separated by commas: use --delimiter ','", None),
            ("sep=|\ncheck|scale|reference|value|limit\n", [],
             "'sep=|' sets a delimiter that is not read: the delimiters are ',', ';' and tab", None),
            ("sep=;\ncheck;scale;reference;value;limit\nabs;;1;1;0\n", ["--delimiter", ","],
             "'sep=;' sets another delimiter than --delimiter ',': which one is meant is not guessed", None),
        ]
        for text, options, header_message, row_message in cases:
            with self.subTest(text=text, options=options):
                status, out, err = batch(text, *options)
                self.assertEqual(status, 2)
                if header_message:
                    self.assertEqual((out, err), ("", "tavrel8-check: <stdin>:1: " + header_message + "\n"))
                else:
                    self.assertEqual(err.splitlines()[0], "tavrel8-check: <stdin>:2: " + row_message)
                    delimiter = options[1] if options[:1] == ["--delimiter"] else ","
                    row = next(csv.reader([out.splitlines()[-1]], delimiter=delimiter))
                    self.assertEqual(row[-7:], ["ERROR", "", "", "", "", "", row_message])

    def test_tabs_and_a_sheet_without_scale(self):
        # A tab delimiter makes tabs part of the fields, not blanks around them.
        self.assertEqual(batch("check\tscale\treference\tvalue\tlimit\tnote\nabs\t\t1\t1.5\t1\t a b \n",
                               "--delimiter", "\t"),
                         (0, "check\tscale\treference\tvalue\tlimit\tnote" + RESULTS.replace(",", "\t") + "\n"
                          'abs\t\t1\t1.5\t1\t a b \tPASS\t0.5\t""\t""\t0.5\t\t\n', "1 row: 1 PASS, 0 FAIL, 0 ERROR\n"))
        # An abs-only sheet needs no scale column; a percent row then says it
        # needs one.
        status, out, err = batch("check,reference,value,limit\nabs,1,1.5,1\npercent,5,5.1,1.5\n")
        self.assertEqual((status, out), (2, "check,reference,value,limit" + RESULTS + "\n"
                                            'abs,1,1.5,1,PASS,0.5,"","",0.5,,\npercent,5,5.1,1.5' +
                                            error_results("the header has no scale column, which a percent check "
                                                          "needs") + "\n"))
        self.assertEqual(err.splitlines()[0], "tavrel8-check: <stdin>:3: the header has no scale column, which a "
                                              "percent check needs")

    def test_difference_and_percentage_read_back_exactly(self):
        cases = [
            # abs: the deviation with the sign of value - reference.
            ("abs,,1,1.5,1", "0.5", ""),
            ("abs,,1.5,1,1", "-0.5", ""),
            ("abs,,1.2345,1.23456789,0.0001", "6.8000000000179028e-05", ""),
            ("abs,,1.23456789,1.2345,0.0001", "-6.8000000000179028e-05", ""),
            # Equal once rounded, but below the reference: a negative zero.
            ("abs,,1.00000001,1,0", "-0", ""),
            ("abs,,1,inf,1", "inf", ""),
            ("abs,,inf,-inf,1", "-inf", ""),
            ("abs,,inf,inf,1", "nan", ""),
            ("abs,,nan,1,1", "nan", ""),
            # percent: ((value - reference) × 100) / scale, as IEEE computes it.
            ("percent,10,5,5.1,1.5", "", "0.99999999999999645"),
            ("percent,-10,5,5.1,1.5", "", "-0.99999999999999645"),
            ("percent,200,-18.90976396301663,-18.680410786951846,0.25", "", "%.17g" % (
                ((-18.680410786951846 - -18.90976396301663) * 100) / 200)),
            ("percent,0,1,2,1", "", "inf"),
            ("percent,0,2,1,1", "", "-inf"),
            ("percent,0,1,1,1", "", "nan"),
            ("percent,inf,1,2,1", "", "0"),
            ("percent,nan,1,2,1", "", "nan"),
        ]
        text = HEADER + "\n" + "".join(row + "\n" for row, _, _ in cases)
        status, out, err = batch(text, "--quiet")
        rows = out.splitlines()[1:]
        self.assertEqual(len(rows), len(cases))
        for (row, difference, percentage), written in zip(cases, rows):
            with self.subTest(row=row):
                self.assertTrue(written.startswith(row + ","))
                self.assertEqual(written.rsplit(",", 3)[1:], [difference, percentage, ""])
                if difference:
                    deviation = written.split(",")[6]
                    self.assertEqual(difference.lstrip("-"), deviation)

    def test_messages_escape_file_names_and_fields(self):
        status, out, err = run(("batch", os.path.join(self.folder.name, "rows\x1b[2J.csv")))
        self.assertEqual((status, out), (2, ""))
        self.assertIn("rows\\x1B[2J.csv: ", err)
        status, out, err = batch(HEADER + "\n" + 'abs,"\n\x07",1,1,0\n')
        self.assertEqual(status, 2)
        self.assertIn("tavrel8-check: <stdin>:2: scale '\\x0A\\x07' must be empty for an abs check\n", err)
        self.assertNotRegex(err, "[\x00-\x09\x0b-\x1f\x7f]")

    def test_rows_and_messages_keep_their_order_in_one_file(self):
        path = os.path.join(self.folder.name, "both.txt")
        with open(path, "wb") as both:
            subprocess.run(CHECKER + ["batch"], input=(HEADER + "\nabs,,1,1,0\nabs,,x,1,1\nabs,,1,2,0\n").encode(),
                           stdout=both, stderr=subprocess.STDOUT, timeout=TIMEOUT_SECONDS, check=False)
        with open(path, "rb") as both:
            lines = both.read().decode().splitlines()
        self.assertEqual(lines, [
            RESULT_HEADER.rstrip("\n"),
            'abs,,1,1,0,PASS,0,"","",0,,',
            "tavrel8-check: <stdin>:3: reference 'x' is not a number",
            "abs,,x,1,1" + error_results("reference 'x' is not a number"),
            'abs,,1,2,0,FAIL,1,"","",1,,',
            "3 rows: 1 PASS, 1 FAIL, 1 ERROR",
        ])

    def read_line(self, process):
        return read_line(self, process).decode()


if __name__ == "__main__":
    unittest.main()
