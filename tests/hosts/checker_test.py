"""tavrel8-check as a shell user and a host program run it.

The program under test is named by the environment variable TAVREL8_CHECK,
the program that runs it, if any (Wine for a Windows build), by
TAVREL8_CHECK_EMULATOR, and the version it must report by TAVREL8_VERSION.
"""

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
# Longest line the batch reads whole (tools/tavrel8-check/csv.h).
MAX_LINE_LENGTH = 1 << 20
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


HEADER = "check,scale,reference,value,limit"
RESULT_HEADER = HEADER + ",verdict,deviation,limit_text,deviation_text\n"

# The header's worked examples, one row each, and what the batch adds to them.
GOOD_ROWS = [
    ("abs,,1.2345,1.23456789,0.0001", 'PASS,6.8000000000179028e-05,"",""'),
    ("percent,10,5,5.1,1.5", 'PASS,,"   1.5","    1.0"'),
    ("percent,10,5,6.56,15", 'FAIL,,"    15","     16"'),
    ("abs,,123456700,123456789,0", 'FAIL,100,"",""'),
]
GOOD_INPUT = HEADER + "\n" + "".join(row + "\n" for row, _ in GOOD_ROWS)
GOOD_OUTPUT = RESULT_HEADER + "".join(row + "," + result + "\n" for row, result in GOOD_ROWS)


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
            (("abs", "1e-999", "1", "1"), "VALUE '1e-999' is out of the range of a double"),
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
        status, out, err = batch(HEADER + "\n" + rows)
        self.assertEqual((status, err), (0, ""))
        deviations = [line.split(",")[6] for line in out.splitlines()[1:]]
        self.assertEqual(deviations, ["%.17g" % value for value in values])

    def test_help_and_version(self):
        status, out, err = run(("--help",))
        self.assertEqual((status, err), (0, ""))
        for word in ["abs VALUE REFERENCE LIMIT", "percent SCALE REFERENCE VALUE LIMIT", "window abs REFERENCE LIMIT",
                     "window percent SCALE REFERENCE LIMIT", "batch [OPTION]... [FILE]"]:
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
        cases = [
            ("standard input", lambda: batch(good)),
            ("standard input as -", lambda: batch(good, "-")),
            ("a file", lambda: run(("batch", self.write_file(good)))),
            ("CRLF line endings", lambda: batch(good.replace(b"\n", b"\r\n"))),
            ("no final line ending", lambda: batch(good.rstrip(b"\n"))),
            ("blank lines", lambda: batch(b"\n \n" + good.replace(b"\n", b"\n\t\n", 2) + b"\n\n")),
            ("a UTF-8 byte order mark", lambda: batch(b"\xef\xbb\xbf" + good)),
            ("a decimal-comma locale", lambda: batch(good, env=decimal_comma)),
        ]
        for name, check in cases:
            with self.subTest(name):
                self.assertEqual(check(), (1, GOOD_OUTPUT, ""))

    def test_columns_are_found_by_name_and_the_rest_passed_through(self):
        cases = [
            (
                "Note,LIMIT,Value,reference,scale,Check\nsupply,1.5,5.1,5,10,percent\n",
                "Note,LIMIT,Value,reference,scale,Check,verdict,deviation,limit_text,deviation_text\n"
                'supply,1.5,5.1,5,10,percent,PASS,,"   1.5","    1.0"\n',
            ),
            (
                ' "check" , scale,reference,value,limit,note\n'
                ' "Percent" , "10",5 , 5.1,1.5,"a, ""quoted"" note"\n',
                ' "check" , scale,reference,value,limit,note,verdict,deviation,limit_text,deviation_text\n'
                ' "Percent" , "10",5 , 5.1,1.5,"a, ""quoted"" note",PASS,,"   1.5","    1.0"\n',
            ),
            (
                HEADER + "\nABS,,1,1.5,1\n",
                RESULT_HEADER + 'ABS,,1,1.5,1,PASS,0.5,"",""\n',
            ),
        ]
        for text, output in cases:
            with self.subTest(text=text):
                self.assertEqual(batch(text), (0, output, ""))

    def test_bad_rows_are_reported_marked_and_passed(self):
        cases = [
            ("abs,1,2,3,4", "scale '1' must be empty for an abs check", "abs,1,2,3,4"),
            ("ratio,,1,2,3", "check 'ratio' is neither abs nor percent", "ratio,,1,2,3"),
            ("percent,10,5,x,1", "value 'x' is not a number", "percent,10,5,x,1"),
            ("percent,,5,5,1", "scale is missing", "percent,,5,5,1"),
            ("abs,,1,,1", "value is missing", "abs,,1,,1"),
            ("abs,,1,2", "the row has 4 fields, the header 5", "abs,,1,2,"),
            ("abs,,1,2,3,4", "the row has 6 fields, the header 5", "abs,,1,2,3"),
            ('abs,,"1,5",2,3', "reference '1,5' is not a number", 'abs,,"1,5",2,3'),
            ("abs,,1.5 2,2,3", "reference '1.5 2' is not a number", "abs,,1.5 2,2,3"),
            ("abs,,1e999,2,3", "reference '1e999' is out of the range of a double", "abs,,1e999,2,3"),
            ("abs,,1,2,3%", "limit '3%' is not a number", "abs,,1,2,3%"),
            ('abs,,"1,2,3', "a quoted field has no closing quote on its line", ",,,,"),
            ('abs,,"1"x,2,3', "text follows the closing quote of a field", ",,,,"),
            ("abs,,\x1b[2J,2,3", "reference '\\x1B[2J' is not a number", "abs,,\x1b[2J,2,3"),
            ("abs,,1,2," + "9" * 50 + "x", "limit '" + "9" * 40 + "...' is not a number", "abs,,1,2," + "9" * 50 + "x"),
        ]
        good_row, good_result = "abs,,1,1,0", 'abs,,1,1,0,PASS,0,"",""\n'
        text = HEADER + "\n" + "".join(row + "\n" + good_row + "\n" for row, _, _ in cases)
        status, out, err = batch(text)
        self.assertEqual(status, 2)
        self.assertEqual(out, RESULT_HEADER + "".join(echo + ',ERROR,,"",""\n' + good_result for _, _, echo in cases))
        messages = err.splitlines()
        self.assertEqual(len(messages), len(cases))
        for index, ((row, message, _), line) in enumerate(zip(cases, messages)):
            with self.subTest(row=row):
                self.assertEqual(line, f"tavrel8-check: <stdin>:{2 + 2 * index}: {message}")
        self.assertNotIn("\x1b", err)

    def test_a_bad_header_stops_before_any_row(self):
        cases = [
            ("", "<stdin>: no header row naming the columns check,scale,reference,value,limit"),
            ("\n\r\n \n", "<stdin>: no header row"),
            ("check,reference,value,limit\nabs,1,2,3\n", "<stdin>:1: scale is missing from the header"),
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
                "name,check,scale,reference,value,limit,verdict,deviation,limit_text,deviation_text\n"
                'supply voltage,percent,10,5,5.1,1.5,PASS,,"   1.5","    1.0"\n'
                'gain,percent,10,5,6.56,15,FAIL,,"    15","     16"\n'
                'offset,percent,1,0,0.1049,0.0015,FAIL,,"0.0015","     11"\n'
                'idle current,percent,100,50,50,1.5,PASS,,"   1.5","    0.0"\n'
                'reference resistor,abs,,1.2345,1.23456789,0.0001,PASS,6.8000000000179028e-05,"",""\n'
                'frequency,abs,,1.0,1.1,0.1,PASS,0.10000000000000009,"",""\n'
                'count,abs,,123456700,123456789,0,FAIL,100,"",""\n',
                "",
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
            ([], 0),
        ]
        for rows, status in cases:
            with self.subTest(rows=rows):
                self.assertEqual(batch(HEADER + "\n" + "".join(r + "\n" for r in rows))[0], status)

    def test_lines_longer_than_the_limit_are_skipped_whole(self):
        header = HEADER + ",note\n"
        prefix = "abs,,1,1,0,"
        longest = prefix + "x" * (MAX_LINE_LENGTH - len(prefix))
        cases = [
            ("the longest line", longest + "\n", longest + ',PASS,0,"",""\n', ""),
            ("the longest line with CRLF", longest + "\r\n", longest + ',PASS,0,"",""\n', ""),
            ("one byte more", longest + "x\n", ',,,,,,ERROR,,"",""\n', "<stdin>:2: the line is too long"),
            ("one byte more with CRLF", longest + "x\r\n", ',,,,,,ERROR,,"",""\n', "<stdin>:2: the line is too long"),
            ("three times more", longest * 3 + "\n", ',,,,,,ERROR,,"",""\n', "<stdin>:2: the line is too long"),
        ]
        for name, row, result, message in cases:
            with self.subTest(name):
                status, out, err = batch(header + row + "abs,,1,2,0,after\n")
                self.assertEqual(out, header.replace("\n", ",verdict,deviation,limit_text,deviation_text\n") + result +
                                 'abs,,1,2,0,after,FAIL,1,"",""\n')
                self.assertEqual(err.strip(), "tavrel8-check: " + message if message else "")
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

    def read_line(self, process):
        line = b""
        while not line.endswith(b"\n"):
            ready, _, _ = select.select([process.stdout], [], [], TIMEOUT_SECONDS)
            self.assertTrue(ready, "no answer to the row written")
            byte = os.read(process.stdout.fileno(), 1)
            self.assertTrue(byte, "output ended")
            line += byte
        return line.decode()


if __name__ == "__main__":
    unittest.main()
