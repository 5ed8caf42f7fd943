"""Where the Python module finds the library, and what it says when it cannot."""

import _ctypes
import ctypes
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import tavrel8_math
from tavrel8_math import _loader

PACKAGE_FOLDER = os.path.dirname(os.path.abspath(tavrel8_math.__file__))
# The library this module loaded, to copy to the places it may be looked for.
LIBRARY = os.path.realpath(tavrel8_math.library_path())
# A shared library that loads but has neither check.
OTHER_LIBRARY = _ctypes.__file__


class PlacesTest(unittest.TestCase):
    def test_the_environment_variable_alone_is_tried_when_set(self):
        places = _loader.candidates({_loader.ENVIRONMENT_VARIABLE: "/opt/x/libt.so"}, "/site/tavrel8_math", "linux",
                                    installed="../libtavrel8_math.so.1")
        self.assertEqual(places, [(_loader.ENVIRONMENT_VARIABLE, "/opt/x/libt.so")])

    def test_a_relative_path_in_the_variable_is_taken_from_the_working_directory(self):
        named = os.path.join("build", "libt.so")
        places = _loader.candidates({_loader.ENVIRONMENT_VARIABLE: named}, "/site/tavrel8_math", "linux")
        self.assertEqual(places, [(_loader.ENVIRONMENT_VARIABLE, os.path.join(os.getcwd(), named))])
        # A bare file name is the system loader's to search for.
        places = _loader.candidates({_loader.ENVIRONMENT_VARIABLE: "libt.so"}, "/site/tavrel8_math", "linux")
        self.assertEqual(places, [(_loader.ENVIRONMENT_VARIABLE, "libt.so")])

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

    def test_the_library_installed_with_the_package_comes_first(self):
        if os.sep != "/":
            self.skipTest("the folders are written as on Linux")
        cases = [
            # package folder, the path the install wrote, the library's path
            ("/usr/lib/python3/dist-packages/tavrel8_math", "../../../libtavrel8_math.so.1",
             "/usr/lib/libtavrel8_math.so.1"),
            ("/p/lib/python3/dist-packages/tavrel8_math", "../../../x86_64-linux-gnu/libtavrel8_math.so.1",
             "/p/lib/x86_64-linux-gnu/libtavrel8_math.so.1"),
            ("/p/python/tavrel8_math", "../../bin/tavrel8_math.dll", "/p/bin/tavrel8_math.dll"),  # the Windows .zip
        ]
        for package_folder, installed, library in cases:
            with self.subTest(installed=installed):
                places = _loader.candidates({}, package_folder, "linux", installed=installed)
                self.assertEqual(places[0], ("installed with the package", library))
                self.assertEqual(places[1:], _loader.candidates({}, package_folder, "linux"))

    def test_stdcall_loader_on_windows(self):
        self.assertIs(_loader.loader_for("linux"), ctypes.CDLL)
        if sys.platform == "win32":
            self.assertIs(_loader.loader_for("win32"), ctypes.WinDLL)


class LoadTest(unittest.TestCase):
    def test_the_error_names_every_place_tried(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        places = [("first", os.path.join(folder, "a.so")), ("second", os.path.join(folder, "b.so")),
                  ("third", OTHER_LIBRARY)]
        with self.assertRaises(tavrel8_math.LibraryNotFoundError) as raised:
            _loader.load(places, _loader.loader_for())
        message = str(raised.exception)
        for where, path in places:
            self.assertIn(f"{where}: {path}", message)
        self.assertIn(f"loads, but has no {_loader.ABSOLUTE_CHECK} and no {_loader.PERCENTAGE_CHECK}", message)
        self.assertIn(_loader.ENVIRONMENT_VARIABLE, message)
        self.assertIsInstance(raised.exception, OSError)

    def test_a_library_without_the_checks_is_passed_over(self):
        library, path = _loader.load([("other", OTHER_LIBRARY), ("this", LIBRARY)], _loader.loader_for())
        self.assertEqual(path, LIBRARY)


class InstalledPackageTest(unittest.TestCase):
    """A copy of the package, run in a fresh interpreter, finds its library."""

    def setUp(self):
        if not sys.platform.startswith("linux"):
            self.skipTest("the library's file name and loader search are those of Linux")
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        # Without the library or install record a wheel or an install put in.
        name = _loader.library_file_name()
        shutil.copytree(PACKAGE_FOLDER, os.path.join(self.folder, "tavrel8_math"),
                        ignore=shutil.ignore_patterns("__pycache__", name, "_installed_library.py"))

    def test_each_place(self):
        name = _loader.library_file_name()
        package = os.path.join(self.folder, "tavrel8_math")
        installed = os.path.join(self.folder, "lib", "x86_64-linux-gnu", name)
        cases = [
            ("installed with the package", installed, {}),
            ("in the package", os.path.join(package, name), {}),
            ("beside the package", os.path.join(self.folder, name), {}),
            ("the system loader", None, {"LD_LIBRARY_PATH": os.path.dirname(LIBRARY)}),
        ]
        for where, copy, environment in cases:
            with self.subTest(where):
                record = os.path.join(package, "_installed_library.py")
                if copy:
                    os.makedirs(os.path.dirname(copy), exist_ok=True)
                    shutil.copyfile(LIBRARY, copy)
                if copy == installed:
                    with open(record, "w", encoding="utf-8") as file:
                        file.write(f'RELATIVE_PATH = "../lib/x86_64-linux-gnu/{name}"\n')
                try:
                    completed = self.run_python({**environment}, "print(tavrel8_math.library_path())")
                    self.assertEqual(completed.returncode, 0, completed.stderr)
                    self.assertEqual(completed.stdout.strip(), copy or name)
                finally:
                    for path in [copy, record]:
                        if path and os.path.exists(path):
                            os.remove(path)

    def test_a_wrong_environment_variable_is_reported(self):
        missing = os.path.join(self.folder, "no-such-folder", _loader.library_file_name())
        completed = self.run_python({_loader.ENVIRONMENT_VARIABLE: missing}, "tavrel8_math.check_abs(1, 1, 1)")
        self.assertNotEqual(completed.returncode, 0)
        self.assertIn("LibraryNotFoundError", completed.stderr)
        self.assertIn(f"{_loader.ENVIRONMENT_VARIABLE}: {missing}", completed.stderr)

    def test_a_library_without_the_checks_is_reported_by_name(self):
        completed = self.run_python({_loader.ENVIRONMENT_VARIABLE: OTHER_LIBRARY}, "tavrel8_math.check_abs(1, 1, 1)")
        self.assertNotEqual(completed.returncode, 0)
        self.assertIn("tavrel8_math.LibraryNotFoundError", completed.stderr)
        self.assertIn(f"{_loader.ENVIRONMENT_VARIABLE}: {OTHER_LIBRARY} (loads, but has no {_loader.ABSOLUTE_CHECK}",
                      completed.stderr)

    def run_python(self, environment, statement):
        env = {key: value for key, value in os.environ.items()
               if key not in (_loader.ENVIRONMENT_VARIABLE, "LD_LIBRARY_PATH", "PYTHONPATH")}
        env.update(environment, PYTHONPATH=self.folder, PYTHONDONTWRITEBYTECODE="1")
        return subprocess.run([sys.executable, "-c", "import tavrel8_math; " + statement], env=env,
                              capture_output=True, text=True, timeout=60, check=False)


if __name__ == "__main__":
    unittest.main()
