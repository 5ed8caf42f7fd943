"""The Python module against the freshly built library.

TAVREL8_MATH_LIBRARY names the library; TAVREL8_VERSION, when set, the
version the module must report.
"""

import ctypes
import doctest
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
from decimal import Decimal
from fractions import Fraction

import tavrel8_math
from tavrel8_math import _loader

LIBRARY = os.environ[_loader.ENVIRONMENT_VARIABLE]
PACKAGE_FOLDER = os.path.dirname(os.path.abspath(tavrel8_math.__file__))
NAN, INF = math.nan, math.inf


class ChecksTest(unittest.TestCase):
    def test_absolute_check(self):
        cases = [
            ((1.23456789, 1.2345, 0.0001), (False, 6.800000000017903e-05)),
            ((1.1, 1.0, 0.1), (False, 0.10000000000000009)),
            ((123456789, 123456700, 0), (True, 100.0)),
            ((1.0, 2.0, -1.0), (True, 1.0)),
            ((INF, 0.0, 1.0), (True, INF)),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(tavrel8_math.check_abs(*arguments), expected)

    def test_nan_never_passes_unless_the_values_are_equal(self):
        cases = [((NAN, 1.0, 1.0), True), ((1.0, 1.0, NAN), False), ((INF, INF, 0.0), False), ((1.0, 2.0, NAN), True)]
        for arguments, exceeds in cases:
            with self.subTest(arguments=arguments):
                self.assertIs(tavrel8_math.check_abs(*arguments)[0], exceeds)

    def test_percentage_check(self):
        cases = [
            ((10, 5, 5.1, 1.5), (False, "   1.5", "    1.0")),
            ((10, 5, 6.56, 15), (True, "    15", "     16")),
            ((1, 0, 0.1049, 0.0015), (True, "0.0015", "     11")),
            ((100, 0, -1.2e-6, 1.5e-5), (False, "1.5e-05", "-1.2e-06")),
            ((0, 1, 2, 1), (True, "   1.0", ">100.0")),
            ((0, 1, 1, 1), (False, "   1.0", "    0.0")),
            ((10, 0, 1, 0.996), (True, "   1.0", "     10")),
        ]
        for arguments, expected in cases:
            with self.subTest(arguments=arguments):
                self.assertEqual(tavrel8_math.check_percent(*arguments), expected)

    def test_results_have_python_types(self):
        exceeds, deviation = tavrel8_math.check_abs(1, 2, 3)
        self.assertIs(type(exceeds), bool)
        self.assertIs(type(deviation), float)
        exceeds, limit_text, deviation_text = tavrel8_math.check_percent(10, 5, 5.1, 1.5)
        self.assertIs(type(exceeds), bool)
        self.assertEqual((type(limit_text), type(deviation_text)), (str, str))

    def test_texts_fit_their_buffers_for_extreme_inputs(self):
        extremes = [0.0, -0.0, 5e-324, -5e-324, 1e-300, 1e300, -1.7976931348623157e308, INF, -INF, NAN]
        for scale in extremes:
            for value in extremes:
                for limit in extremes:
                    with self.subTest(scale=scale, value=value, limit=limit):
                        _, limit_text, deviation_text = tavrel8_math.check_percent(scale, 1.0, value, limit)
                        self.assertLessEqual(len(limit_text), 9)
                        self.assertLessEqual(len(deviation_text), 9)

    def test_any_real_number_is_taken_and_text_is_refused(self):
        self.assertEqual(tavrel8_math.check_abs(Fraction(3, 2), Decimal("1.5"), True), (False, 0.0))
        for bad in ["1.5", b"1.5", None]:
            with self.subTest(bad=bad):
                with self.assertRaises(TypeError):
                    tavrel8_math.check_abs(bad, 1.0, 1.0)
                with self.assertRaises(TypeError):
                    tavrel8_math.check_percent(10.0, 1.0, 1.0, bad)

    def test_docstring_examples(self):
        failures, _ = doctest.testmod(tavrel8_math, verbose=False)
        self.assertEqual(failures, 0)

    def test_version(self):
        if "TAVREL8_VERSION" in os.environ:
            self.assertEqual(tavrel8_math.__version__, os.environ["TAVREL8_VERSION"])


class LoaderTest(unittest.TestCase):
    def test_the_environment_variable_alone_is_tried_when_set(self):
        places = _loader.candidates({_loader.ENVIRONMENT_VARIABLE: "/opt/x/libt.so"}, "/site/tavrel8_math", "linux")
        self.assertEqual(places, [(_loader.ENVIRONMENT_VARIABLE, "/opt/x/libt.so")])

    def test_places_in_order_per_platform(self):
        def finder(name):
            return f"C:\\lib\\{name}.dll"

        cases = [
            ("linux", ["/site/tavrel8_math/libtavrel8_math.so.1", "/site/libtavrel8_math.so.1", "libtavrel8_math.so.1"]),
            ("win32", ["/site/tavrel8_math/tavrel8_math.dll", "/site/tavrel8_math.dll", "C:\\lib\\tavrel8_math.dll",
                       "tavrel8_math.dll"]),
            ("darwin", ["/site/tavrel8_math/libtavrel8_math.1.dylib", "/site/libtavrel8_math.1.dylib",
                        "C:\\lib\\tavrel8_math.dll", "libtavrel8_math.1.dylib"]),
        ]
        for platform, paths in cases:
            with self.subTest(platform=platform):
                places = _loader.candidates({_loader.ENVIRONMENT_VARIABLE: ""}, "/site/tavrel8_math", platform, finder)
                self.assertEqual([path for _, path in places], paths)

    def test_stdcall_loader_on_windows(self):
        self.assertIs(_loader.loader_for("linux"), ctypes.CDLL)
        if sys.platform == "win32":
            self.assertIs(_loader.loader_for("win32"), ctypes.WinDLL)

    def test_the_error_names_every_place_tried(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        places = [("first", os.path.join(folder, "a.so")), ("second", os.path.join(folder, "b.so"))]
        with self.assertRaises(tavrel8_math.LibraryNotFoundError) as raised:
            _loader.load(places, ctypes.CDLL)
        message = str(raised.exception)
        for where, path in places:
            self.assertIn(f"{where}: {path}", message)
        self.assertIn(_loader.ENVIRONMENT_VARIABLE, message)
        self.assertIsInstance(raised.exception, OSError)

    def test_a_copy_of_the_package_finds_its_library(self):
        if not sys.platform.startswith("linux"):
            self.skipTest("the library's file name and loader search are those of Linux")
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        package = os.path.join(folder, "tavrel8_math")
        shutil.copytree(PACKAGE_FOLDER, package, ignore=shutil.ignore_patterns("__pycache__"))
        name = _loader.library_file_name()
        library_folder = os.path.dirname(os.path.abspath(LIBRARY))
        cases = [
            ("in the package", os.path.join(package, name), {}),
            ("beside the package", os.path.join(folder, name), {}),
            ("the system loader", None, {"LD_LIBRARY_PATH": library_folder}),
        ]
        for where, copy, environment in cases:
            with self.subTest(where):
                if copy:
                    shutil.copyfile(LIBRARY, copy)
                try:
                    self.assertEqual(self.loaded_path(folder, environment), copy or name)
                finally:
                    if copy:
                        os.remove(copy)

    def test_a_wrong_environment_variable_is_reported(self):
        missing = os.path.join(tempfile.gettempdir(), "no-such-folder", "libtavrel8_math.so.1")
        completed = self.run_python(os.path.dirname(PACKAGE_FOLDER), {_loader.ENVIRONMENT_VARIABLE: missing},
                                    "tavrel8_math.check_abs(1, 1, 1)")
        self.assertNotEqual(completed.returncode, 0)
        self.assertIn("LibraryNotFoundError", completed.stderr)
        self.assertIn(f"{_loader.ENVIRONMENT_VARIABLE}: {missing}", completed.stderr)

    def loaded_path(self, path, environment):
        completed = self.run_python(path, environment, "print(tavrel8_math.library_path())")
        self.assertEqual(completed.returncode, 0, completed.stderr)
        return completed.stdout.strip()

    @staticmethod
    def run_python(path, environment, statement):
        env = {key: value for key, value in os.environ.items()
               if key not in (_loader.ENVIRONMENT_VARIABLE, "LD_LIBRARY_PATH", "PYTHONPATH")}
        env.update(environment, PYTHONPATH=path, PYTHONDONTWRITEBYTECODE="1")
        return subprocess.run([sys.executable, "-c", "import tavrel8_math; " + statement], env=env,
                              capture_output=True, text=True, timeout=60, check=False)


if __name__ == "__main__":
    unittest.main()
