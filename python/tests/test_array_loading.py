"""Where the array checks find the companion library, and what they say without it or without numpy."""

import _ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest

from needed_packages import optional

import tavrel8_math
from tavrel8_math import _loader, _native

numpy = optional("numpy")

PACKAGE_FOLDER = os.path.dirname(os.path.abspath(tavrel8_math.__file__))
LIBRARY = os.path.realpath(tavrel8_math.library_path())
# A shared library that loads but has no array check.
OTHER_LIBRARY = _ctypes.__file__
VARIABLES = (_loader.ENVIRONMENT_VARIABLE, _loader.COMPANION_ENVIRONMENT_VARIABLE, "LD_LIBRARY_PATH", "PYTHONPATH")


class CompanionPlaceTest(unittest.TestCase):
    def test_beside_the_library_that_was_loaded(self):
        cases = [
            ("linux", "/opt/t/lib/libtavrel8_math.so.1", "/opt/t/lib/libtavrel8_math_arrays.so.1"),
            ("win32", os.path.join("C:", "t", "bin", "tavrel8_math.dll"),
             os.path.join("C:", "t", "bin", "tavrel8_math_arrays.dll")),
            ("darwin", "/opt/t/lib/libtavrel8_math.1.dylib", "/opt/t/lib/libtavrel8_math_arrays.1.dylib"),
            # found by the system loader under its bare name: the companion is too
            ("linux", "libtavrel8_math.so.1", "libtavrel8_math_arrays.so.1"),
            ("win32", "tavrel8_math.dll", "tavrel8_math_arrays.dll"),
        ]
        for platform, library, companion in cases:
            with self.subTest(platform=platform, library=library):
                self.assertEqual(_loader.companion_place({}, library, platform), (f"beside {library}", companion))

    def test_the_environment_variable_names_it_instead(self):
        environ = {_loader.COMPANION_ENVIRONMENT_VARIABLE: "/build/arrays/libtavrel8_math_arrays.so.1"}
        self.assertEqual(_loader.companion_place(environ, "/build/libtavrel8_math.so.1", "linux"),
                         (_loader.COMPANION_ENVIRONMENT_VARIABLE, "/build/arrays/libtavrel8_math_arrays.so.1"))
        self.assertEqual(_loader.companion_place({_loader.COMPANION_ENVIRONMENT_VARIABLE: ""}, "/b/x.so", "linux")[1],
                         "/b/libtavrel8_math_arrays.so.1")

    def test_a_missing_companion_or_one_without_the_checks_is_named(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        missing = os.path.join(folder, "libtavrel8_math_arrays.so.1")
        cases = [((f"beside {folder}", missing), f"tried beside {folder}: {missing} ("),
                 (("elsewhere", OTHER_LIBRARY), f"{OTHER_LIBRARY} (loads, but has no {_loader.COMPANION_ABSOLUTE_CHECK} "
                                               f"and no {_loader.COMPANION_PERCENTAGE_CHECK})")]
        for place, fragment in cases:
            with self.subTest(place=place):
                with self.assertRaises(tavrel8_math.LibraryNotFoundError) as raised:
                    _loader.load_companion(place)
                self.assertIn(fragment, str(raised.exception))
                self.assertIn(_loader.COMPANION_ENVIRONMENT_VARIABLE, str(raised.exception))


class FreshInterpreterTest(unittest.TestCase):
    """A copy of the package in a fresh interpreter, with the libraries where each case puts them."""

    def setUp(self):
        if not sys.platform.startswith("linux"):
            self.skipTest("the libraries' file names are those of Linux")
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.package = os.path.join(self.folder, "tavrel8_math")
        shutil.copytree(PACKAGE_FOLDER, self.package,
                        ignore=shutil.ignore_patterns("__pycache__", "*.so.1", "*.dll", "*.dylib",
                                                      "_installed_library.py"))

    def run_python(self, program, environment=None, cwd=None):
        env = {key: value for key, value in os.environ.items() if key not in VARIABLES}
        env.update(environment or {}, PYTHONPATH=self.folder, PYTHONDONTWRITEBYTECODE="1")
        return subprocess.run([sys.executable, "-c", textwrap.dedent(program)], env=env, capture_output=True,
                              text=True, timeout=120, check=False, cwd=cwd)

    def companion(self):
        if numpy is None:
            self.skipTest("numpy is not installed")
        return os.path.realpath(_native.companion().path)

    def test_the_companion_in_the_package_beside_the_library_as_in_the_wheel(self):
        shutil.copyfile(LIBRARY, os.path.join(self.package, _loader.library_file_name()))
        companion = os.path.join(self.package, _loader.companion_file_name())
        shutil.copyfile(self.companion(), companion)
        completed = self.run_python("""
            import tavrel8_math
            from tavrel8_math import _native
            assert tavrel8_math.check_abs([5.01, 99.0], 5.0, 0.05).passed.tolist() == [True, False]
            print(_native.companion().path)
        """)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertEqual(completed.stdout.strip(), companion)

    def test_without_the_companion_arrays_fail_naming_where_it_was_looked_for(self):
        if numpy is None:
            self.skipTest("numpy is not installed")
        library = os.path.join(self.folder, "lib", _loader.library_file_name())
        os.makedirs(os.path.dirname(library))
        shutil.copyfile(LIBRARY, library)
        completed = self.run_python("""
            import tavrel8_math
            assert tavrel8_math.check_abs(5.01, 5.0, 0.05)  # the scalar checks need no companion
            tavrel8_math.check_percent(10, 5, [5.1], 1.5)
        """, {_loader.ENVIRONMENT_VARIABLE: library})
        self.assertNotEqual(completed.returncode, 0)
        self.assertIn("tavrel8_math.LibraryNotFoundError: checking arrays needs the companion library "
                      f"tavrel8_math_arrays; tried beside {library}: "
                      f"{os.path.join(os.path.dirname(library), _loader.companion_file_name())} (", completed.stderr)

    def test_relative_paths_in_the_variables_hold_after_a_change_of_working_directory(self):
        # As pytest's monkeypatch.chdir changes it between the first check and an array check.
        library = os.path.join(self.folder, "lib", _loader.library_file_name())
        os.makedirs(os.path.dirname(library))
        shutil.copyfile(LIBRARY, library)
        companion_file = _loader.companion_file_name()
        shutil.copyfile(self.companion(), os.path.join(self.folder, "lib", companion_file))
        os.makedirs(os.path.join(self.folder, "arrays"))
        shutil.copyfile(self.companion(), os.path.join(self.folder, "arrays", companion_file))
        elsewhere = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, elsewhere)
        cases = [
            # the variables, relative to the folder the interpreter starts in; the companion's path
            ({_loader.ENVIRONMENT_VARIABLE: os.path.join("lib", _loader.library_file_name())},
             os.path.join(self.folder, "lib", companion_file)),  # beside the library
            ({_loader.ENVIRONMENT_VARIABLE: os.path.join(".", "lib", _loader.library_file_name()),
              _loader.COMPANION_ENVIRONMENT_VARIABLE: os.path.join("arrays", companion_file)},
             os.path.join(self.folder, "arrays", companion_file)),  # named, as in a build tree
        ]
        for environment, companion in cases:
            with self.subTest(environment=environment):
                completed = self.run_python(f"""
                    import os
                    import tavrel8_math
                    from tavrel8_math import _native
                    assert tavrel8_math.check_abs(5.01, 5.0, 0.05)
                    os.chdir({elsewhere!r})
                    assert tavrel8_math.check_abs([5.01, 99.0], 5.0, 0.05).passed.tolist() == [True, False]
                    print(tavrel8_math.library_path())
                    print(_native.companion().path)
                """, environment, cwd=self.folder)
                self.assertEqual(completed.returncode, 0, completed.stderr)
                self.assertEqual(completed.stdout.splitlines(), [library, companion])

    def test_scalar_checks_import_no_numpy_and_load_no_companion(self):
        completed = self.run_python("""
            import sys
            import tavrel8_math
            assert tavrel8_math.check_abs(5.01, 5.0, 0.05) and not tavrel8_math.check_percent(10, 5, 6.56, 15)
            tavrel8_math.assert_abs(1.0, 1.0, 0.0)
            tavrel8_math.assert_percent(10, 5, 5.1, 1.5, texts=False)
            repr(tavrel8_math.check_abs(99.0, 5.0, 0.05))  # the window is not part of a result until asked for
            assert "numpy" not in sys.modules, "numpy was imported"
            assert tavrel8_math._native._loaded_companion is None
        """, {_loader.ENVIRONMENT_VARIABLE: LIBRARY, _loader.COMPANION_ENVIRONMENT_VARIABLE: "/no/such/companion"})
        self.assertEqual(completed.returncode, 0, completed.stderr)

    def test_single_results_have_their_window_margin_and_explanation_without_numpy(self):
        # The companion, beside the library, loads without numpy.
        completed = self.run_python("""
            import sys
            sys.modules["numpy"] = None
            import tavrel8_math
            from tavrel8_math import _native
            result = tavrel8_math.check_abs(5.01, 5.0, 0.05)
            assert _native._loaded_companion is None
            print(result.window, result.margin, tavrel8_math.check_percent(10, 5, 5.16, 1.5).window)
            print(tavrel8_math.pass_window_abs(1.0, 0.5), tavrel8_math.pass_window_percent(10, 5, 1.55))
            if _native.companion().absolute_explanation is not None:
                text = result.explain()
                assert isinstance(text, str) and text.endswith("\\n"), repr(text)
        """, {_loader.ENVIRONMENT_VARIABLE: LIBRARY})
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertEqual(completed.stdout.splitlines(), [
            "(4.9499995000000006, 5.0500004999999994) 0.04000049999999966 (4.845000000000001, 5.154999999999999)",
            "(0.49999995, 1.5000004999999998) (4.835000000000001, 5.164999999999999)"])

    def test_without_the_companion_a_failing_assertion_still_fails_and_says_why_the_bounds_are_missing(self):
        completed = self.run_python("""
            import tavrel8_math
            for assertion, arguments in [(tavrel8_math.assert_abs, (99.0, 5.0, 0.05)),
                                         (tavrel8_math.assert_percent, (10, 5, 6.56, 15))]:
                try:
                    assertion(*arguments)
                except AssertionError as error:
                    print(error)
        """, {_loader.ENVIRONMENT_VARIABLE: LIBRARY, _loader.COMPANION_ENVIRONMENT_VARIABLE: "/no/such/companion"})
        self.assertEqual(completed.returncode, 0, completed.stderr)
        lines = completed.stdout.splitlines()
        self.assertEqual(len(lines), 2, completed.stdout)
        for line, beginning in zip(lines, ["value 99.0 is not within limit 0.05 of reference 5.0: deviation 94.0; ",
                                           "value 6.56 is not within limit 15.0% of scale 10.0 of reference 5.0: "]):
            self.assertTrue(line.startswith(beginning), line)
            self.assertIn("; the applied bounds are unknown: a pass window needs the companion library "
                          f"tavrel8_math_arrays; tried {_loader.COMPANION_ENVIRONMENT_VARIABLE}: /no/such/companion (",
                          line)

    def test_without_numpy_the_module_imports_and_an_array_says_numpy_is_needed(self):
        completed = self.run_python("""
            import sys
            sys.modules["numpy"] = None  # import numpy fails, as where it is not installed
            import tavrel8_math
            assert tavrel8_math.check_abs(5.01, 5.0, 0.05) and not tavrel8_math.check_percent(10, 5, 6.56, 15)
            for check, arguments in [(tavrel8_math.check_abs, ([1.0], 1.0, 1.0)),
                                     (tavrel8_math.check_percent, (1.0, 1.0, 1.0, (1.0, 2.0))),
                                     (tavrel8_math.assert_abs, (1.0, [[1.0]], 1.0))]:
                try:
                    check(*arguments)
                except ModuleNotFoundError as error:
                    print(error.name, error)
        """, {_loader.ENVIRONMENT_VARIABLE: LIBRARY})
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertEqual([line.split(" (")[0] for line in completed.stdout.splitlines()], [
            "numpy value is an array: checking arrays needs numpy, which cannot be imported",
            "numpy limit is an array: checking arrays needs numpy, which cannot be imported",
            "numpy reference is an array: checking arrays needs numpy, which cannot be imported",
        ])


if __name__ == "__main__":
    unittest.main()
