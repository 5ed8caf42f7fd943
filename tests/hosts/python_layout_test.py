"""The path the install writes into the Python package, in every layout it may install into.

Each layout is laid out in a fresh prefix as the install rules lay it out:
the package copied from the source tree, the library in its folder, and
cmake/Tavrel8PythonLibraryPath.cmake run as the install runs it. Then the
module, in a fresh interpreter with no variable set, must load that library
(for the Windows layout, look for bin/tavrel8_math.dll).

The companion of the array checks lies beside the library in every layout,
and loads from beside the library the module loaded.

CMAKE_COMMAND names cmake, TAVREL8_SOURCE_DIR the source tree,
TAVREL8_LIBRARY_FILE the built library and TAVREL8_ARRAYS_LIBRARY_FILE its
built companion.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CMAKE = os.environ["CMAKE_COMMAND"]
SOURCE = os.environ["TAVREL8_SOURCE_DIR"]
LIBRARY = os.environ["TAVREL8_LIBRARY_FILE"]
ARRAYS_LIBRARY = os.environ["TAVREL8_ARRAYS_LIBRARY_FILE"]
SCRIPT = os.path.join(SOURCE, "cmake", "Tavrel8PythonLibraryPath.cmake")
LINUX_NAME, WINDOWS_NAME = "libtavrel8_math.so.1", "tavrel8_math.dll"
ARRAYS_LINUX_NAME = "libtavrel8_math_arrays.so.1"
# The companion beside the library the module loaded, called on a 0-d array.
LOAD_THE_COMPANION = (
    "import ctypes, os; "
    f"arrays = ctypes.CDLL(os.path.join(os.path.dirname(tavrel8_math.library_path()), '{ARRAYS_LINUX_NAME}')); "
    "one = (ctypes.c_double * 1)(1.0); passed = (ctypes.c_uint8 * 1)(); "
    "status = arrays.tavrel8MathArrays_checkAbs(0, None, one, None, one, None, one, None, passed, None); "
    "print(status, passed[0])")
DEBIAN_PYTHON_DIR = "lib/python3/dist-packages"
# Where, under the work folder, the module is absolute (outside the prefix).
OUTSIDE = "<outside>"


class LayoutTest(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.work)

    def install(self, prefix, python_dir, library, destdir=""):
        """Lays out the package and the library under destdir + prefix and runs the script; the package's folder."""
        root = destdir + prefix
        package = os.path.join(destdir + python_dir if os.path.isabs(python_dir) else os.path.join(root, python_dir),
                               "tavrel8_math")
        shutil.copytree(os.path.join(SOURCE, "python", "tavrel8_math"), package,
                        ignore=shutil.ignore_patterns("__pycache__"))
        library_file = os.path.join(root, library)
        os.makedirs(os.path.dirname(library_file), exist_ok=True)
        shutil.copyfile(LIBRARY, library_file)
        if library.endswith(LINUX_NAME):
            shutil.copyfile(ARRAYS_LIBRARY, os.path.join(os.path.dirname(library_file), ARRAYS_LINUX_NAME))
        completed = subprocess.run(
            [CMAKE, f"-DCMAKE_INSTALL_PREFIX={prefix}", f"-DTAVREL8_PYTHON_PACKAGE_DIR={python_dir}/tavrel8_math",
             f"-DTAVREL8_INSTALLED_LIBRARY={library}", f"-DTAVREL8_PYTHON_STAGING_DIR={self.work}/staging",
             "-P", SCRIPT],
            env={**os.environ, "DESTDIR": destdir}, capture_output=True, text=True, timeout=60, check=False)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        self.assertTrue(os.path.isfile(os.path.join(package, "_installed_library.py")), completed.stdout)
        return package, library_file

    def python(self, package, statement):
        env = {key: value for key, value in os.environ.items()
               if key not in ("TAVREL8_MATH_LIBRARY", "LD_LIBRARY_PATH", "PYTHONPATH")}
        env.update(PYTHONPATH=os.path.dirname(package), PYTHONDONTWRITEBYTECODE="1")
        completed = subprocess.run([sys.executable, "-c", "import sys, tavrel8_math; " + statement, package], env=env,
                                   capture_output=True, text=True, timeout=60, check=False)
        self.assertEqual(completed.returncode, 0, completed.stderr)
        return completed.stdout.strip()

    def test_linux_layouts_load_the_installed_library(self):
        cases = [
            # python_dir, library (each under the prefix unless absolute), DESTDIR
            (DEBIAN_PYTHON_DIR, f"lib/{LINUX_NAME}", ""),
            (DEBIAN_PYTHON_DIR, f"lib/x86_64-linux-gnu/{LINUX_NAME}", ""),  # a multiarch library folder
            ("lib/python3.11/site-packages", f"lib64/{LINUX_NAME}", ""),
            (OUTSIDE, f"lib/{LINUX_NAME}", ""),  # an absolute TAVREL8_MATH_PYTHON_INSTALL_DIR
            (DEBIAN_PYTHON_DIR, f"lib/x86_64-linux-gnu/{LINUX_NAME}", "destdir"),  # as packagers install
        ]
        for python_dir, library, destdir in cases:
            with self.subTest(python_dir=python_dir, library=library, destdir=destdir):
                case = tempfile.mkdtemp(dir=self.work)
                python_dir = python_dir.replace(OUTSIDE, os.path.join(case, "elsewhere", "site-packages"))
                destdir = os.path.join(case, destdir) if destdir else ""
                prefix = "/usr" if destdir else os.path.join(case, "prefix")
                package, library_file = self.install(prefix, python_dir, library, destdir)
                loaded = self.python(package, "tavrel8_math.check_abs(1, 1, 1); print(tavrel8_math.library_path())")
                self.assertEqual(loaded, library_file)
                self.assertEqual(self.python(package, LOAD_THE_COMPANION), "0 1")

    def test_the_windows_layout_finds_the_dll_in_the_program_folder(self):
        prefix = os.path.join(self.work, "prefix")
        package, library_file = self.install(prefix, "python", f"bin/{WINDOWS_NAME}")
        looked_for = self.python(package, "from tavrel8_math import _loader; print(_loader.candidates("
                                          "{}, sys.argv[1], 'win32', lambda name: None, "
                                          "installed=_loader.installed_relative_path())[0][1])")
        self.assertEqual(looked_for, library_file)


if __name__ == "__main__":
    unittest.main()
