"""tavrel8-check batch's JSON Lines and JUnit XML reports as the programs that
read them take them: every line through a JSON parser, every JUnit report
through an XML parser (expat), numbers compared bit for bit.

The environment names the program as for checker_test.py.
"""

import csv
import io
import json
import math
import os
import random
import re
import signal
import subprocess
import tempfile
import unittest
import xml.dom.minidom

from checker_test import CHECKER, TIMEOUT_SECONDS, read_line

SAMPLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples", "measurements.csv")
NAMED_HEADER = "name,check,scale,reference,value,limit"
NOT_UTF8_WARNING = "warning: bytes that are not UTF-8 are written as U+FFFD"
XML_DECLARATION = b'<?xml version="1.0" encoding="UTF-8"?>\n'


def run(arguments, stdin=b""):
    """Exit status, standard output as bytes, standard error as text."""
    completed = subprocess.run(
        CHECKER + list(arguments), input=stdin, capture_output=True, timeout=TIMEOUT_SECONDS, check=False
    )
    return completed.returncode, completed.stdout, completed.stderr.decode("utf-8", "replace")


def rows_input(*rows, header=NAMED_HEADER):
    return "".join(line + "\n" for line in (header,) + rows).encode()


def percentage(scale, reference, value):
    # The checker's formula in the same IEEE arithmetic.
    return ((value - reference) * 100.0) / scale


def messages_by_line(err, source="<stdin>"):
    """The messages on standard error that name a line, by line."""
    prefix = f"tavrel8-check: {source}:"
    found = {}
    for line in err.splitlines():
        if line.startswith(prefix):
            number, _, message = line[len(prefix):].partition(": ")
            if number.isdigit():
                found.setdefault(int(number), []).append(message)
    return found


def warnings_of(err):
    return [line for line in err.splitlines() if ": warning: " in line]


def window_of(check, scale, reference, limit):
    """(low, high) as `tavrel8-check window` finds it, or None when no value passes."""
    arguments = ("abs", reference, limit) if check == "abs" else ("percent", scale, reference, limit)
    status, out, err = run(("window", "--") + arguments)
    if status == 1:
        return None
    match = re.fullmatch(rb"low=(\S+) high=(\S+)\n", out)
    assert status == 0 and match, (arguments, out, err)
    return float(match.group(1)), float(match.group(2))


def margin_of(value, window):
    """How far value may move toward the nearer edge of window and still pass; NaN without a window."""
    if window is None or math.isnan(value):
        return math.nan
    low, high = window
    above = 0.0 if value == low else value - low
    below = 0.0 if high == value else high - value
    return above if above < below else below


def window_words(value, window):
    """What a JUnit failure message says of the values that pass, after its figures."""
    if window is None:
        return "; no value passes"
    low, high = window
    return f"; passes for {low:.17g} \u2264 value \u2264 {high:.17g}; margin {margin_of(value, window):.17g}"


def same_double(got, expected):
    """Equal to the bit, every NaN alike."""
    if math.isnan(expected):
        return math.isnan(got)
    return got == expected and math.copysign(1.0, got) == math.copysign(1.0, expected)


class JsonLinesTest(unittest.TestCase):
    def json_rows(self, out):
        """Each line one JSON object; the whole output UTF-8, lines ending in LF."""
        self.assertTrue(out.endswith(b"\n"), out[-80:])
        self.assertNotIn(b"\r", out)
        rows = [json.loads(line) for line in out.decode("utf-8").split("\n")[:-1]]
        for row in rows:
            self.assertIsInstance(row, dict)
        return rows

    def assert_number(self, got, expected):
        """A double that reads back exactly, or the word for a NaN or an infinity."""
        if isinstance(expected, str):
            self.assertEqual(got, expected)
        else:
            self.assertIsInstance(got, float)
            self.assertEqual(got.hex(), expected.hex())

    def test_each_row_is_an_object_of_its_columns_verdict_and_exact_results(self):
        rows = [
            # (row, verdict, results)
            ("supply voltage,percent,10,5,5.1,1.5", "PASS",
             {"percentage": percentage(10, 5, 5.1), "limit_text": "   1.5", "deviation_text": "    1.0"}),
            ("gain,percent,10,5,6.56,15", "FAIL",
             {"percentage": percentage(10, 5, 6.56), "limit_text": "    15", "deviation_text": "     16"}),
            ("reference resistor,abs,,1.2345,1.23456789,0.0001", "PASS",
             {"deviation": 6.8000000000179028e-05, "difference": 6.8000000000179028e-05}),
            ("frequency,abs,,1.0,1.1,0.1", "PASS",
             {"deviation": 0.10000000000000009, "difference": 0.10000000000000009}),
            # A whole number is a double too.
            ("count,abs,,123456789,123456700,0", "FAIL", {"deviation": 100.0, "difference": -100.0}),
            # A value below a reference it rounds to: the sign of the zero.
            ("below,abs,,1.00000002,1.00000001,0", "PASS", {"deviation": 0.0, "difference": -0.0}),
            ("subnormal,abs,,0,4.9e-324,0", "FAIL", {"deviation": 5e-324, "difference": 5e-324}),
            # What JSON has no number for.
            ("not a number,abs,,1,nan,1", "FAIL", {"deviation": "nan", "difference": "nan"}),
            ("minus infinity,abs,,1,-inf,1", "FAIL", {"deviation": "inf", "difference": "-inf"}),
            ("zero scale,percent,0,1,2,1", "FAIL",
             {"percentage": "inf", "limit_text": "   1.0", "deviation_text": ">100.0"}),
            ("zero scale alike,percent,0,5,5,1.5e-5", "PASS",
             {"percentage": "nan", "limit_text": "1.5e-05", "deviation_text": "nan"}),
            # Quotes and blanks around a field are not its content.
            (' "quoted, ""name""" , abs ,"",1,1, 0 ', "PASS", {"deviation": 0.0, "difference": 0.0}),
        ]
        status, out, err = run(("batch", "--format", "jsonl"), rows_input(*(row for row, _, _ in rows)))
        self.assertEqual(status, 1, err)
        self.assertEqual(warnings_of(err), [])
        parsed = self.json_rows(out)
        self.assertEqual(len(parsed), len(rows))
        columns = NAMED_HEADER.split(",")
        for index, ((row, verdict, results), got) in enumerate(zip(rows, parsed)):
            with self.subTest(row=row):
                fields = next(csv.reader([row], skipinitialspace=True))
                self.assertEqual(list(got), ["line", "record", "verdict"] + list(results))
                self.assertEqual(got["line"], 2 + index)
                self.assertEqual(got["record"], dict(zip(columns, (field.strip() for field in fields))))
                self.assertEqual(got["verdict"], verdict)
                for key, expected in results.items():
                    self.assert_number(got[key], expected)

    def test_the_results_are_those_of_the_csv(self):
        generator = random.Random(20240605)
        rows = []
        for _ in range(300):
            reference = generator.uniform(-1000, 1000)
            value = reference + generator.uniform(-1, 1) * 10.0 ** generator.randint(-9, 2)
            if generator.random() < 0.5:
                rows.append(f"abs,,{reference!r},{value!r},{generator.uniform(0, 2)!r}")
            else:
                rows.append(f"percent,{generator.uniform(1, 1000)!r},{reference!r},{value!r},"
                            f"{generator.choice([0.0015, 0.1, 1.5, 15, 150])!r}")
        data = rows_input(*rows, header="check,scale,reference,value,limit")
        csv_status, csv_out, _ = run(("batch",), data)
        json_status, json_out, _ = run(("batch", "--format", "jsonl"), data)
        self.assertEqual(json_status, csv_status)
        table = list(csv.DictReader(io.StringIO(csv_out.decode())))
        objects = self.json_rows(json_out)
        self.assertEqual(len(objects), len(table))
        compared = 0
        for line, (from_csv, from_json) in enumerate(zip(table, objects), start=2):
            with self.subTest(line=line):
                self.assertEqual(from_json["line"], line)
                self.assertEqual(from_json["verdict"], from_csv["verdict"])
                for key in ("deviation", "difference", "percentage"):
                    if from_csv.get(key) and key in from_json:
                        self.assert_number(from_json[key], float(from_csv[key]))
                        compared += 1
                for key in ("limit_text", "deviation_text"):
                    if key in from_json:
                        self.assertEqual(from_json[key], from_csv[key])
        self.assertGreater(compared, 0, "the CSV has no result column the JSON has")

    def test_bad_records_keep_their_columns_and_text(self):
        cases = [
            # (row, record as the JSON shows it, or None when it could not be split)
            ("short,abs,,1,2", {"name": "short", "check": "abs", "scale": "", "reference": "1", "value": "2"}),
            ("long,abs,,1,2,3,extra",
             {"name": "long", "check": "abs", "scale": "", "reference": "1", "value": "2", "limit": "3"}),
            ("ratio,ratio,,1,2,3",
             {"name": "ratio", "check": "ratio", "scale": "", "reference": "1", "value": "2", "limit": "3"}),
            ("letters,abs,,1,1.5x,3",
             {"name": "letters", "check": "abs", "scale": "", "reference": "1", "value": "1.5x", "limit": "3"}),
            # Last, as a quote left open may take the lines after it.
            ('open,abs,,"1,2,3', None),
        ]
        status, out, err = run(("batch", "--format", "jsonl"), rows_input(*(row for row, _ in cases)))
        self.assertEqual(status, 2)
        messages = messages_by_line(err)
        objects = self.json_rows(out)
        self.assertEqual(len(objects), len(cases))
        for line, ((row, record), got) in enumerate(zip(cases, objects), start=2):
            with self.subTest(row=row):
                self.assertEqual(list(got), ["line", "record", "verdict", "message", "text"])
                self.assertEqual((got["line"], got["record"], got["verdict"]), (line, record, "ERROR"))
                self.assertEqual(got["text"], row)
                self.assertEqual(messages.get(line), [got["message"]])

    def test_a_record_over_two_lines_keeps_its_line_break(self):
        status, out, err = run(("batch", "--format", "jsonl"),
                               rows_input('"two\nlines",abs,,1,1,0', "after,abs,,1,1,0"))
        self.assertEqual((status, err.count("warning")), (0, 0), err)
        first, second = self.json_rows(out)
        self.assertEqual((first["line"], first["record"]["name"]), (2, "two\nlines"))
        self.assertEqual((second["line"], second["record"]["name"]), (4, "after"))

    def test_control_characters_are_escaped_and_bytes_not_utf8_replaced_with_a_warning(self):
        names = [
            b'"esc \x1b[31m tab\t bell\x07 ""quote"" back\\slash del\x7f"',
            b"caf\xc3\xa9 \xff\xfe \xe2\x82 \xed\xa0\x80",
            "W\u00e4rme \U0001f600".encode(),
        ]
        data = NAMED_HEADER.encode() + b"\n" + b"".join(name + b",abs,,1,1,0\n" for name in names)
        status, out, err = run(("batch", "--format", "jsonl"), data)
        # A warning does not change the exit status.
        self.assertEqual(status, 0, err)
        self.assertEqual(warnings_of(err), [f"tavrel8-check: <stdin>:3: {NOT_UTF8_WARNING}"])
        for byte in out:
            self.assertTrue(byte >= 0x20 and byte != 0x7F or byte == 0x0A, f"byte {byte:#04x} written as it is")
        expected = [
            'esc \x1b[31m tab\t bell\x07 "quote" back\\slash del\x7f',
            names[1].decode("utf-8", "replace"),
            names[2].decode(),
        ]
        self.assertEqual([row["record"]["name"] for row in self.json_rows(out)], expected)

    def test_one_warning_a_record_however_many_fields_are_not_utf8(self):
        data = NAMED_HEADER.encode() + b"\n\xff,abs,,1,x\xfe,\xfd\nok,abs,,1,1,0\n\xc0,abs,,1,1,0\n"
        status, out, err = run(("batch", "--format", "jsonl"), data)
        self.assertEqual(status, 2)
        self.assertEqual(warnings_of(err), [f"tavrel8-check: <stdin>:{line}: {NOT_UTF8_WARNING}" for line in (2, 4)])
        first = self.json_rows(out)[0]
        self.assertEqual(first["record"]["value"], "x\ufffd")
        self.assertEqual(first["text"], "\ufffd,abs,,1,x\ufffd,\ufffd")

    def test_a_column_name_twice_is_a_header_error(self):
        header = "check,scale,reference,value,limit,note,note"
        status, out, err = run(("batch", "--format", "jsonl"), rows_input("abs,,1,1,0,a,b", header=header))
        self.assertEqual((status, out), (2, b""))
        self.assertIn("tavrel8-check: <stdin>:1: column 'note' appears twice in the header", err)
        # The CSV has no such limit.
        self.assertEqual(run(("batch",), rows_input("abs,,1,1,0,a,b", header=header))[0], 0)

    def test_failures_only_keeps_the_fail_and_error_rows(self):
        with open(SAMPLE, "rb") as sample:
            data = sample.read() + b"broken,abs,,x,1,1\n"
        status, out, _ = run(("batch", "--format", "jsonl", "--failures-only"), data)
        self.assertEqual(status, 2)
        self.assertEqual([(row["line"], row["verdict"]) for row in self.json_rows(out)],
                         [(3, "FAIL"), (4, "FAIL"), (8, "FAIL"), (9, "ERROR")])

    def test_each_row_is_answered_before_the_next_is_read(self):
        process = subprocess.Popen(CHECKER + ["batch", "--format", "jsonl"], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.kill)
        process.stdin.write((NAMED_HEADER + "\n").encode())
        for row, verdict in [("a,abs,,1,1,0", "PASS"), ("b,abs,,1,2,0", "FAIL"), ("c,percent,10,5,5.1,1.5", "PASS")]:
            process.stdin.write((row + "\n").encode())
            self.assertEqual(json.loads(read_line(self, process))["verdict"], verdict)
        process.stdin.close()
        self.assertEqual(process.wait(timeout=TIMEOUT_SECONDS), 1)



class JunitTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def write_file(self, data, name="rows.csv"):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def parse(self, report):
        """The one test suite of a well-formed report, its counts checked against its cases."""
        self.assertTrue(report.startswith(XML_DECLARATION), report[:80])
        document = xml.dom.minidom.parseString(report)
        root = document.documentElement
        self.assertEqual(root.tagName, "testsuites")
        suites = [node for node in root.childNodes if node.nodeType == node.ELEMENT_NODE]
        self.assertEqual([suite.tagName for suite in suites], ["testsuite"])
        suite = suites[0]
        cases = suite.getElementsByTagName("testcase")
        counts = {
            "tests": len(cases),
            "failures": len(suite.getElementsByTagName("failure")),
            "errors": len(suite.getElementsByTagName("error")),
            "skipped": 0,
        }
        for attribute, count in counts.items():
            self.assertEqual(suite.getAttribute(attribute), str(count), attribute)
        return suite, cases

    @staticmethod
    def outcome(case):
        """(name, element, message, text) of a test case; element is None when it passed."""
        for tag in ("failure", "error"):
            elements = case.getElementsByTagName(tag)
            if elements:
                element = elements[0]
                text = "".join(node.data for node in element.childNodes)
                return case.getAttribute("name"), tag, element.getAttribute("message"), text
        return case.getAttribute("name"), None, None, None

    def test_one_test_case_a_row_with_its_failure_or_error(self):
        with open(SAMPLE, "rb") as sample:
            path = self.write_file(sample.read() + b"broken,abs,,x,1,1\n,abs,,1,1,0\n")
        status, out, err = run(("batch", "--format", "junit", path))
        self.assertEqual(status, 2)
        suite, cases = self.parse(out)
        self.assertEqual(suite.getAttribute("name"), path)
        self.assertEqual({case.getAttribute("classname") for case in cases}, {path})
        gain = "%.17g" % percentage(10, 5, 6.56) + window_words(6.56, window_of("percent", "10", "5", "15"))
        offset = "%.17g" % percentage(1, 0, 0.1049) + window_words(0.1049, window_of("percent", "1", "0", "0.0015"))
        count = window_words(123456789, window_of("abs", "", "123456700", "0"))
        self.assertEqual([self.outcome(case) for case in cases], [
            ("supply voltage (line 2)", None, None, None),
            ("gain (line 3)", "failure", f"limit 15 %, deviation 16 %, percentage {gain}", "gain,percent,10,5,6.56,15"),
            ("offset (line 4)", "failure", f"limit 0.0015 %, deviation 11 %, percentage {offset}",
             "offset,percent,1,0,0.1049,0.0015"),
            ("idle current (line 5)", None, None, None),
            ("reference resistor (line 6)", None, None, None),
            ("frequency (line 7)", None, None, None),
            ("count (line 8)", "failure", "limit 0, deviation 100, difference 100" + count,
             "count,abs,,123456700,123456789,0"),
            ("broken (line 9)", "error", messages_by_line(err, path)[9][0], "broken,abs,,x,1,1"),
            # No name: the line names it.
            ("line 10", None, None, None),
        ])

    def test_standard_input_is_named_as_such(self):
        data = rows_input("abs,,1,1,0", header="check,scale,reference,value,limit")
        status, out, _ = run(("batch", "--format", "junit"), data)
        self.assertEqual(status, 0)
        suite, cases = self.parse(out)
        self.assertEqual((suite.getAttribute("name"), cases[0].getAttribute("classname")), ("<stdin>", "<stdin>"))
        self.assertEqual(cases[0].getAttribute("name"), "line 2")

    def test_a_run_that_stops_at_its_header_reports_why(self):
        # A CI server shows the reason, where an empty file fails its parser.
        report = os.path.join(self.folder.name, "report.xml")
        cases = [
            (rows_input("abs,,1,1,0", header="check,scale,reference,value"), "line 1",
             "limit is missing from the header"),
            (rows_input("abs,,1,1,0,0", header="check,check,scale,reference,value,limit"), "line 1",
             "check appears twice in the header"),
            (rows_input("abs;;1;1;0", header="check;scale;reference;value;limit"), "line 1",
             "the header's fields are separated by semicolons: use --delimiter ';'"),
            (b"", "input", "no header row naming the columns check,scale,reference,value,limit"),
            (rows_input(header="check,scale,reference,value,limit"), "input", "no record to check after the header"),
        ]
        for data, name, message in cases:
            for arguments in (["--format", "junit"], ["--junit", report]):
                with self.subTest(message=message, arguments=arguments):
                    status, out, err = run(["batch"] + arguments, data)
                    self.assertEqual(status, 2)
                    where = "<stdin>:1: " if name == "line 1" else "<stdin>: "
                    self.assertIn("tavrel8-check: " + where + message + "\n", err)
                    if "--junit" in arguments:
                        with open(report, "rb") as file:
                            out = file.read()
                    _, cases_found = self.parse(out)
                    self.assertEqual([self.outcome(case) for case in cases_found], [(name, "error", message, "")])

    def test_the_report_file_is_replaced_only_by_a_whole_report(self):
        report = os.path.join(self.folder.name, "report.xml")
        old = b"<the report of the last run/>"
        with open(report, "wb") as file:
            file.write(old)
        with open(SAMPLE, "rb") as sample:
            data = sample.read()
        # While the run waits for its input, the last report stands.
        process = subprocess.Popen(CHECKER + ["batch", "--junit", report], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
        self.addCleanup(process.stdout.close)
        self.addCleanup(process.kill)
        process.stdin.write(data.split(b"\n", 1)[0] + b"\n")
        read_line(self, process)
        with open(report, "rb") as file:
            self.assertEqual(file.read(), old)
        process.stdin.write(data.split(b"\n", 1)[1])
        process.stdin.close()
        self.assertEqual(process.wait(timeout=TIMEOUT_SECONDS), 1)
        with open(report, "rb") as file:
            _, cases = self.parse(file.read())
        self.assertEqual(len(cases), 7)
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["report.xml"])

    @unittest.skipIf(os.environ.get("TAVREL8_CHECK_EMULATOR"), "a signal to the emulator is not one to the program")
    @unittest.skipUnless(hasattr(os, "chmod") and os.name == "posix", "needs POSIX file modes and signals")
    def test_a_run_stopped_early_leaves_the_report_file_as_it_was(self):
        report = os.path.join(self.folder.name, "report.xml")
        old = b"<the report of the last run/>"
        with open(report, "wb") as file:
            file.write(old)
        os.chmod(report, 0o640)
        for signal_number in (signal.SIGINT, signal.SIGTERM):
            with self.subTest(signal=signal_number):
                process = subprocess.Popen(CHECKER + ["batch", "--junit", report], stdin=subprocess.PIPE,
                                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, bufsize=0)
                self.addCleanup(process.stdout.close)
                self.addCleanup(process.kill)
                process.stdin.write((NAMED_HEADER + "\na,abs,,1,1,0\n").encode())
                read_line(self, process)
                read_line(self, process)
                process.send_signal(signal_number)
                self.assertEqual(process.wait(timeout=TIMEOUT_SECONDS), -signal_number)
                process.stdin.close()
                with open(report, "rb") as file:
                    self.assertEqual(file.read(), old)
                self.assertEqual(os.listdir(self.folder.name), ["report.xml"])
        # A whole report keeps the mode of the file it replaces.
        run(("batch", "--junit", report, SAMPLE))
        self.assertEqual(os.stat(report).st_mode & 0o777, 0o640)

    def test_a_report_that_would_replace_the_input_or_the_output_is_refused(self):
        with open(SAMPLE, "rb") as sample:
            data = self.write_file(sample.read())
        alias = os.path.join(self.folder.name, "alias.csv")
        os.link(data, alias)
        output = os.path.join(self.folder.name, "out.csv")
        cases = [
            # The two words swapped, the same file by another name, or as
            # standard input.
            ("input", ["--junit", data, data], None, None),
            ("input", ["--junit", alias, data], None, None),
            ("input", ["--junit", data], data, None),
            ("standard output", ["--junit", output, data], None, output),
        ]
        # Wine gives a Windows program started from a Unix one no file
        # information for its standard handles (GetFileInformationByHandle
        # fails), so there only the paths can be compared.
        if CHECKER[-1].lower().endswith(".exe") and os.name == "posix":
            cases = [case for case in cases if case[2] is None and case[3] is None]
        for what, arguments, stdin_path, stdout_path in cases:
            with self.subTest(arguments=arguments, stdin=stdin_path, stdout=stdout_path):
                with open(stdin_path or os.devnull, "rb") as stdin, \
                        open(stdout_path or os.devnull, "wb") as stdout:
                    completed = subprocess.run(CHECKER + ["batch"] + arguments, stdin=stdin, stdout=stdout,
                                               stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS, check=False)
                self.assertEqual(completed.returncode, 2)
                self.assertIn(f"tavrel8-check: batch: --junit '{arguments[1]}' is the {what}: name another FILE "
                              "for the report\n", completed.stderr.decode())
                with open(data, "rb") as file, open(SAMPLE, "rb") as sample:
                    self.assertEqual(file.read(), sample.read())

    def test_failures_only_writes_the_failing_cases(self):
        status, out, _ = run(("batch", "--format", "junit", "--failures-only", SAMPLE))
        self.assertEqual(status, 1)
        _, cases = self.parse(out)
        self.assertEqual([case.getAttribute("name") for case in cases],
                         ["gain (line 3)", "offset (line 4)", "count (line 8)"])

    def test_a_junit_file_beside_the_csv(self):
        report = os.path.join(self.folder.name, "report.xml")
        with open(SAMPLE, "rb") as sample:
            data = sample.read()
        for name, arguments, stdin in [("a file", [SAMPLE], b""), ("standard input", [], data)]:
            with self.subTest(name):
                csv_alone = run(["batch"] + arguments, stdin)
                self.assertEqual(run(["batch", "--junit", report] + arguments, stdin), csv_alone)
                with open(report, "rb") as file:
                    _, cases = self.parse(file.read())
                self.assertEqual(len(cases), 7)

    def test_text_xml_cannot_hold_is_made_visible_and_bytes_not_utf8_replaced(self):
        rows = [
            # (the name field as written, the test case's name as the parser reads it)
            (b'"a & b <c> \'d\' ""e"" \x1b[2J\ttab"', "a & b <c> 'd' \"e\" \\x1B[2J\\x09tab (line 2)"),
            (b"caf\xc3\xa9\xff", "caf\u00e9\ufffd (line 3)"),
            # U+FFFE and U+FFFF are UTF-8 but no XML character.
            ("\ufffe\uffff".encode(), "\\uFFFE\\uFFFF (line 4)"),
            (b'"two\nlines"', "two\\x0Alines (line 5)"),
            (b"after", "after (line 7)"),
        ]
        data = NAMED_HEADER.encode() + b"\n" + b"".join(name + b",abs,,1,2,0\n" for name, _ in rows)
        status, out, err = run(("batch", "--format", "junit"), data)
        self.assertEqual(status, 1, err)
        self.assertEqual(warnings_of(err), [f"tavrel8-check: <stdin>:3: {NOT_UTF8_WARNING}"])
        for byte in out:
            self.assertTrue(byte >= 0x20 and byte != 0x7F or byte == 0x0A, f"byte {byte:#04x} written as it is")
        _, cases = self.parse(out)
        self.assertEqual([case.getAttribute("name") for case in cases], [name for _, name in rows])
        failure = cases[0].getElementsByTagName("failure")[0]
        self.assertEqual(failure.firstChild.data, "\"a & b <c> 'd' \"\"e\"\" \\x1B[2J\\x09tab\",abs,,1,2,0")

    def test_many_rows_through_a_pipe(self):
        rows = [f"r{index},abs,,1,{1 + (index % 7 == 0)},0" for index in range(30000)]
        status, out, _ = run(("batch", "--format", "junit"), rows_input(*rows))
        self.assertEqual(status, 1)
        suite, cases = self.parse(out)
        self.assertEqual((suite.getAttribute("tests"), suite.getAttribute("failures")), ("30000", str(len(rows[::7]))))
        self.assertEqual(cases[-1].getAttribute("name"), "r29999 (line 30001)")

    @unittest.skipUnless(os.path.exists("/dev/full"), "needs /dev/full")
    def test_a_report_that_cannot_be_written_fails_the_run(self):
        with open(SAMPLE, "rb") as sample:
            data = sample.read()
        with self.subTest("--junit"):
            csv_alone = run(("batch",), data)[1]
            status, out, err = run(("batch", "--junit", "/dev/full"), data)
            self.assertEqual((status, out), (2, csv_alone))
            self.assertIn("No space left on device", err)
        with self.subTest("--format junit"):
            with open("/dev/full", "wb") as full:
                completed = subprocess.run(CHECKER + ["batch", "--format", "junit"], input=data, stdout=full,
                                           stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS, check=False)
            self.assertEqual(completed.returncode, 2)
            self.assertIn("No space left on device", completed.stderr.decode())
        with self.subTest("the output lost, the --junit file says so"):
            report = os.path.join(self.folder.name, "report.xml")
            with open("/dev/full", "wb") as full:
                completed = subprocess.run(CHECKER + ["batch", "--junit", report], input=data, stdout=full,
                                           stderr=subprocess.PIPE, timeout=TIMEOUT_SECONDS, check=False)
            self.assertEqual(completed.returncode, 2)
            with open(report, "rb") as file:
                _, cases = self.parse(file.read())
            self.assertEqual(self.outcome(cases[-1]),
                             ("input", "error", "cannot write the output: No space left on device", ""))

    def test_a_junit_file_that_cannot_be_opened_is_named(self):
        path = os.path.join(self.folder.name, "absent", "report.xml")
        status, _, err = run(("batch", "--junit", path, SAMPLE))
        self.assertEqual(status, 2)
        self.assertIn(path, err)


# Rows of every kind of window, (row, verdict): PASS and FAIL rows near an
# edge, one that no value passes, a NaN value, a window of every value, the
# reference alone, and a row that is not checked.
EXPLAINED_ROWS = [
    ("inside,abs,,5,5.01,0.05", "PASS"),
    # Outside by one unit in the last place of 4.9499995000000006.
    ("outside by a hair,abs,,5,4.9499995,0.05", "FAIL"),
    ("rounded limit,percent,10,5,5.1,1.55", "PASS"),
    ("gain,percent,10,5,6.56,15", "FAIL"),
    ("negative limit,abs,,1,1,-1", "FAIL"),
    ("not a number,abs,,1,nan,1", "FAIL"),
    # Every value passes: at an infinite edge the margin is 0.
    ("every value,abs,,0,-inf,inf", "PASS"),
    ("zero scale,percent,0,5,5,1", "PASS"),
    ("broken,abs,,x,1,1", "ERROR"),
]
WINDOW_COLUMNS = ["low", "high", "margin"]


class ExplainTest(unittest.TestCase):
    """--explain: the window of values that pass and the margin in the CSV and JSON Lines rows."""

    @staticmethod
    def fields(row):
        return dict(zip(NAMED_HEADER.split(","), row.split(",")))

    def expected_window(self, row):
        fields = self.fields(row)
        return window_of(fields["check"], fields["scale"], fields["reference"], fields["limit"])

    def assert_window_is_where_the_check_passes(self, rows_and_windows):
        """The batch itself passes the edges each row's report states and fails their outer neighbours."""
        checks, expected = [], []
        for row, (low, high) in rows_and_windows:
            fields = self.fields(row)
            for value, passes in ((low, True), (high, True), (math.nextafter(low, -math.inf), False),
                                  (math.nextafter(high, math.inf), False)):
                if math.isinf(value) and not passes:
                    continue
                checks.append(f"edge,{fields['check']},{fields['scale']},{fields['reference']},{value!r},"
                              f"{fields['limit']}")
                expected.append((row, value, "PASS" if passes else "FAIL"))
        _, out, _ = run(("batch", "--format", "jsonl"), rows_input(*checks))
        got = [json.loads(line)["verdict"] for line in out.decode().splitlines()]
        self.assertEqual([(row, value, verdict) for (row, value, _), verdict in zip(expected, got)], expected)

    def test_csv_rows_gain_low_high_and_margin_before_the_message(self):
        data = rows_input(*(row for row, _ in EXPLAINED_ROWS))
        plain_status, plain, _ = run(("batch",), data)
        status, out, err = run(("batch", "--explain"), data)
        self.assertEqual((status, plain_status), (2, 2))
        lines = out.decode().split("\n")
        plain_lines = plain.decode().split("\n")
        self.assertEqual(lines[0], plain_lines[0].replace(",message", ",low,high,margin,message"))
        table = list(csv.DictReader(io.StringIO(out.decode())))
        self.assertEqual(len(table), len(EXPLAINED_ROWS))
        windows = []
        for (row, verdict), got, line, plain_line in zip(EXPLAINED_ROWS, table, lines[1:], plain_lines[1:]):
            with self.subTest(row=row):
                self.assertEqual(got["verdict"], verdict)
                # The row is the plain one with the three fields before its
                # message, and nothing else changed.
                message = got["message"]
                quoted_message = '"' + message.replace('"', '""') + '"' if message else ""
                self.assertTrue(line.endswith("," + quoted_message), line)
                head, *numbers = line[:len(line) - len(quoted_message) - 1].rsplit(",", 3)
                self.assertEqual(head + "," + quoted_message, plain_line)
                window = None if verdict == "ERROR" else self.expected_window(row)
                if window is None:
                    self.assertEqual(numbers, ["", "", ""])
                    continue
                low, high, margin = (float(number) for number in numbers)
                self.assertTrue(same_double(low, window[0]) and same_double(high, window[1]), (low, high, window))
                self.assertTrue(same_double(margin, margin_of(float(self.fields(row)["value"]), window)), margin)
                self.assertEqual(margin < 0, verdict == "FAIL" and margin == margin)
                windows.append((row, window))
        self.assertEqual(messages_by_line(err), {10: ["reference 'x' is not a number"]})
        self.assert_window_is_where_the_check_passes(windows)

    def test_the_numbers_take_the_inputs_decimal_mark(self):
        data = b"check;scale;reference;value;limit\nabs;;5;4,9499995;0,05\npercent;10;5;5,1;1,55\n"
        status, out, _ = run(("batch", "--explain", "--delimiter", ";", "--decimal-comma"), data)
        self.assertEqual(status, 1)
        self.assertEqual(out.decode().splitlines()[1:], [
            "abs;;5;4,9499995;0,05;FAIL;0,050000999999999962;\"\";\"\";-0,050000999999999962;;"
            "4,9499995000000006;5,0500004999999994;-8,8817841970012523e-16;",
            "percent;10;5;5,1;1,55;PASS;;\"   1.6\";\"    1.0\";;0,99999999999999645;"
            "4,8350000000000009;5,1649999999999991;0,064999999999999503;",
        ])

    def test_json_lines_gain_low_high_and_margin_as_the_csv_has_them(self):
        data = rows_input(*(row for row, _ in EXPLAINED_ROWS))
        _, plain, _ = run(("batch", "--format", "jsonl"), data)
        status, out, _ = run(("batch", "--format", "jsonl", "--explain"), data)
        self.assertEqual(status, 2)
        _, csv_out, _ = run(("batch", "--explain"), data)
        table = list(csv.DictReader(io.StringIO(csv_out.decode())))
        objects = [json.loads(line) for line in out.decode().splitlines()]
        plain_objects = [json.loads(line) for line in plain.decode().splitlines()]
        self.assertEqual(len(objects), len(EXPLAINED_ROWS))
        for (row, verdict), got, plain_object, from_csv in zip(EXPLAINED_ROWS, objects, plain_objects, table):
            with self.subTest(row=row):
                if verdict == "ERROR":
                    # No results, as without --explain.
                    self.assertEqual(got, plain_object)
                    continue
                self.assertEqual(list(got), list(plain_object) + WINDOW_COLUMNS)
                self.assertEqual({key: got[key] for key in plain_object}, plain_object)
                for key in WINDOW_COLUMNS:
                    if from_csv[key] == "":
                        self.assertIsNone(got[key])
                    elif isinstance(got[key], str):
                        self.assertIn(got[key], ("nan", "inf", "-inf"))
                        self.assertEqual(got[key], from_csv[key])
                    else:
                        self.assertEqual(got[key].hex(), float(from_csv[key]).hex())

    def test_failures_only_keeps_the_failing_rows_with_their_windows(self):
        data = rows_input(*(row for row, _ in EXPLAINED_ROWS))
        for form in (["--format", "csv"], ["--format", "jsonl"]):
            with self.subTest(form=form):
                _, every, _ = run(["batch", "--explain"] + form, data)
                _, failing, _ = run(["batch", "--explain", "--failures-only"] + form, data)
                lines = every.decode().splitlines()
                kept = [line for line in lines if ",PASS," not in line and '"verdict":"PASS"' not in line]
                self.assertEqual(failing.decode().splitlines(), kept)

    def test_every_junit_failure_states_the_values_that_pass_and_the_margin(self):
        data = rows_input(*(row for row, _ in EXPLAINED_ROWS))
        report = os.path.join(tempfile.mkdtemp(), "report.xml")
        self.addCleanup(os.rmdir, os.path.dirname(report))
        self.addCleanup(os.remove, report)
        _, plain, _ = run(("batch", "--format", "junit"), data)
        # --explain changes the CSV and JSON Lines only.
        self.assertEqual(run(("batch", "--format", "junit", "--explain"), data)[1], plain)
        run(("batch", "--explain", "--junit", report), data)
        with open(report, "rb") as file:
            self.assertEqual(file.read(), plain)
        document = xml.dom.minidom.parseString(plain)
        # The form JUnit consumers take: no properties in a test case.
        self.assertEqual(document.getElementsByTagName("properties"), [])
        failures = {case.getAttribute("name"): case.getElementsByTagName("failure")
                    for case in document.getElementsByTagName("testcase")}
        windows = []
        for line, (row, verdict) in enumerate(EXPLAINED_ROWS, start=2):
            name = f"{row.split(',')[0]} (line {line})"
            with self.subTest(row=row):
                if verdict != "FAIL":
                    self.assertEqual(len(failures[name]), 0)
                    continue
                message = failures[name][0].getAttribute("message")
                window = self.expected_window(row)
                self.assertTrue(message.endswith(window_words(float(self.fields(row)["value"]), window)), message)
                if window is not None:
                    windows.append((row, window))
        self.assertIn("; passes for 4.9499995000000006 \u2264 value \u2264 5.0500004999999994; margin "
                      "-8.8817841970012523e-16", plain.decode())
        self.assert_window_is_where_the_check_passes(windows)


if __name__ == "__main__":
    unittest.main()
