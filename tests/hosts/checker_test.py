"""tavrel8-check as a shell user and a host program run it.

The program under test is named by the environment variable TAVREL8_CHECK,
the program that runs it, if any (Wine for a Windows build), by
TAVREL8_CHECK_EMULATOR, and the version it must report by TAVREL8_VERSION.
"""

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


HEADER = "check,scale,reference,value,limit"
RESULTS = ",verdict,deviation,limit_text,deviation_text,difference,percentage"
RESULT_HEADER = HEADER + RESULTS + "\n"
ERROR_RESULTS = ',ERROR,,"","",,'

# The header's worked examples, one row each, and what the batch adds to them.
GOOD_ROWS = [
    ("abs,,1.2345,1.23456789,0.0001", 'PASS,6.8000000000179028e-05,"","",6.8000000000179028e-05,'),
    ("percent,10,5,5.1,1.5", 'PASS,,"   1.5","    1.0",,0.99999999999999645'),
    ("percent,10,5,6.56,15", 'FAIL,,"    15","     16",,15.599999999999998'),
    ("abs,,123456700,123456789,0", 'FAIL,100,"","",100,'),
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
        status, out, err = batch(HEADER + "\n" + rows, "--quiet")
        self.assertEqual((status, err), (0, ""))
        deviations = [line.split(",")[6] for line in out.splitlines()[1:]]
        self.assertEqual(deviations, ["%.17g" % value for value in values])

    def test_help_and_version(self):
        status, out, err = run(("--help",))
        self.assertEqual((status, err), (0, ""))
        for word in ["abs VALUE REFERENCE LIMIT", "percent SCALE REFERENCE VALUE LIMIT", "batch [FILE]", "limit_text"]:
            self.assertIn(word, out)
        self.assertEqual(run(("--version",)), (0, f"tavrel8-check (tavrel8_math) {VERSION}\n", ""))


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
            ("a UTF-8 byte order mark", lambda: batch(b"\xef\xbb\xbf" + good), GOOD_SUMMARY),
            ("a decimal-comma locale", lambda: batch(good, env=decimal_comma), GOOD_SUMMARY),
        ]
        for name, check, summary in cases:
            with self.subTest(name):
                self.assertEqual(check(), (1, GOOD_OUTPUT, summary))

    def test_columns_are_found_by_name_and_the_rest_passed_through(self):
        cases = [
            (
                "Note,LIMIT,Value,reference,scale,Check\nsupply,1.5,5.1,5,10,percent\n",
                "Note,LIMIT,Value,reference,scale,Check" + RESULTS + "\n"
                'supply,1.5,5.1,5,10,percent,PASS,,"   1.5","    1.0",,0.99999999999999645\n',
            ),
            (
                ' "check" , scale,reference,value,limit,note\n'
                ' "Percent" , "10",5 , 5.1,1.5,"a, ""quoted"" note"\n',
                ' "check" , scale,reference,value,limit,note' + RESULTS + "\n"
                ' "Percent" , "10",5 , 5.1,1.5,"a, ""quoted"" note",PASS,,"   1.5","    1.0",,0.99999999999999645\n',
            ),
            (
                HEADER + "\nABS,,1,1.5,1\n",
                RESULT_HEADER + 'ABS,,1,1.5,1,PASS,0.5,"","",0.5,\n',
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
            ("abs,,1,2", "the row has 4 fields, the header 5", "abs,,1,2,"),
            ("abs,,1,2,3,4", "the row has 6 fields, the header 5", "abs,,1,2,3"),
            ('abs,,"1,5",2,3', "reference '1,5' is not a number", 'abs,,"1,5",2,3'),
            ("abs,,1.5 2,2,3", "reference '1.5 2' is not a number", "abs,,1.5 2,2,3"),
            ("abs,,1e999,2,3", "reference '1e999' is out of the range of a double", "abs,,1e999,2,3"),
            ("abs,,1,2,3%", "limit '3%' is not a number", "abs,,1,2,3%"),
            ('abs,,"1"x,2,3', "text follows the closing quote of a field", 'abs,,"1"x,2,3'),
            ('abs,"" x,1,2,3', "text follows the closing quote of a field", 'abs,"" x,1,2,3'),
            ("abs,,\x1b[2J,2,3", "reference '\\x1B[2J' is not a number", "abs,,\x1b[2J,2,3"),
            ("abs,,1,2," + "9" * 50 + "x", "limit '" + "9" * 40 + "...' is not a number", "abs,,1,2," + "9" * 50 + "x"),
        ]
        good_row, good_result = "abs,,1,1,0", 'abs,,1,1,0,PASS,0,"","",0,\n'
        text = HEADER + "\n" + "".join(row + "\n" + good_row + "\n" for row, _, _ in cases)
        status, out, err = batch(text)
        self.assertEqual(status, 2)
        self.assertEqual(out, RESULT_HEADER + "".join(echo + ERROR_RESULTS + "\n" + good_result for _, _, echo in cases))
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
                "name,check,scale,reference,value,limit" + RESULTS + "\n"
                'supply voltage,percent,10,5,5.1,1.5,PASS,,"   1.5","    1.0",,0.99999999999999645\n'
                'gain,percent,10,5,6.56,15,FAIL,,"    15","     16",,15.599999999999998\n'
                'offset,percent,1,0,0.1049,0.0015,FAIL,,"0.0015","     11",,10.489999999999998\n'
                'idle current,percent,100,50,50,1.5,PASS,,"   1.5","    0.0",,0\n'
                'reference resistor,abs,,1.2345,1.23456789,0.0001,PASS,6.8000000000179028e-05,"","",'
                '6.8000000000179028e-05,\n'
                'frequency,abs,,1.0,1.1,0.1,PASS,0.10000000000000009,"","",0.10000000000000009,\n'
                'count,abs,,123456700,123456789,0,FAIL,100,"","",100,\n',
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
        cut = '"' + longest + '",,,,,' + ERROR_RESULTS + "\n"
        message = "tavrel8-check: <stdin>:2: the record is longer than 1 MiB\n"
        cases = [
            ("the longest line", longest + "\n", longest + ',PASS,0,"","",0,\n', ""),
            ("the longest line with CRLF", longest + "\r\n", longest + ',PASS,0,"","",0,\n', ""),
            ("one byte more", longest + "x\n", cut, message),
            ("one byte more with CRLF", longest + "x\r\n", cut, message),
            ("three times more", longest * 3 + "\n", cut, message),
        ]
        for name, row, result, message in cases:
            with self.subTest(name):
                status, out, err = batch(header + row + "abs,,1,2,0,after\n")
                self.assertEqual(out, HEADER + ",note" + RESULTS + "\n" + result + 'abs,,1,2,0,after,FAIL,1,"","",1,\n')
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
