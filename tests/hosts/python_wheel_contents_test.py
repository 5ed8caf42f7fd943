"""The wheel that scripts/build-python-wheel builds, read as an installer reads it.

Builds the wheel of TAVREL8_WHEEL_LIBRARY (with its companion beside it) by
the script, with PYTHON, and checks its name and tags against
TAVREL8_WHEEL_PLATFORM, its files (the package's modules, py.typed, the two
libraries for that platform's machine, the .dist-info) and its RECORD. The
Windows wheels cannot be installed here; this is what there is to check of
them. TAVREL8_SOURCE_DIR names the source tree.
"""

import base64
import configparser
import hashlib
import os
import re
import shutil
import stat
import struct
import subprocess
import tempfile
import unittest
import zipfile

SOURCE = os.environ["TAVREL8_SOURCE_DIR"]
LIBRARY = os.environ["TAVREL8_WHEEL_LIBRARY"]
PLATFORM = os.environ["TAVREL8_WHEEL_PLATFORM"]
PACKAGE = os.path.join(SOURCE, "python", "tavrel8_math")

# platform tag: (library file names in the package, the machine field their
# headers must carry): PE's IMAGE_FILE_MACHINE_I386 and _AMD64, ELF's EM_X86_64.
PLATFORMS = {
    "win32": (("tavrel8_math.dll", "tavrel8_math_arrays.dll"), ("PE", 0x14C)),
    "win_amd64": (("tavrel8_math.dll", "tavrel8_math_arrays.dll"), ("PE", 0x8664)),
    "linux_x86_64": (("libtavrel8_math.so.1", "libtavrel8_math_arrays.so.1"), ("ELF", 62)),
}


def machine_of(data: bytes):
    """("PE" or "ELF", the header's machine field), or None for neither."""
    if data[:2] == b"MZ":
        (header,) = struct.unpack_from("<I", data, 0x3C)
        if data[header:header + 4] == b"PE\0\0":
            return "PE", struct.unpack_from("<H", data, header + 4)[0]
    if data[:4] == b"\x7fELF":
        byte_order = "<" if data[5] == 1 else ">"
        return "ELF", struct.unpack_from(byte_order + "H", data, 18)[0]
    return None


def package_version() -> str:
    with open(os.path.join(PACKAGE, "__init__.py"), encoding="utf-8") as init:
        return re.search(r'^__version__ = "(.*)"$', init.read(), re.MULTILINE).group(1)


class WheelTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp()
        completed = subprocess.run([os.path.join(SOURCE, "scripts", "build-python-wheel"), LIBRARY, cls.work],
                                   capture_output=True, text=True, timeout=300, check=False)
        if completed.returncode != 0:
            shutil.rmtree(cls.work)
            raise AssertionError(f"build-python-wheel failed:\n{completed.stdout}{completed.stderr}")
        cls.built = sorted(os.listdir(cls.work))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work)

    def setUp(self):
        self.assertIn(PLATFORM, PLATFORMS, "a platform this test knows")
        self.libraries, self.machine = PLATFORMS[PLATFORM]
        self.version = package_version()
        self.name = f"tavrel8_math-{self.version}-py3-none-{PLATFORM}.whl"
        self.dist_info = f"tavrel8_math-{self.version}.dist-info"

    def wheel(self) -> zipfile.ZipFile:
        self.assertEqual(self.built, [self.name])
        return zipfile.ZipFile(os.path.join(self.work, self.name))

    def test_the_name_and_the_tags_say_any_python_3_on_the_platform(self):
        with self.wheel() as wheel:
            fields = wheel.read(f"{self.dist_info}/WHEEL").decode("utf-8").splitlines()
        self.assertEqual([field for field in fields if field.startswith("Tag:")], [f"Tag: py3-none-{PLATFORM}"])
        # A platform wheel: installed where packages with native code go.
        self.assertEqual([field for field in fields if field.startswith("Root-Is-Purelib:")],
                         ["Root-Is-Purelib: false"])

    def test_the_package_holds_its_modules_and_both_libraries_of_the_platform(self):
        modules = {f"tavrel8_math/{name}" for name in os.listdir(PACKAGE)
                   if name.endswith(".py") and name != "_installed_library.py"}
        expected = modules | {"tavrel8_math/py.typed"} | {f"tavrel8_math/{name}" for name in self.libraries} | {
            f"{self.dist_info}/{name}" for name in ("METADATA", "WHEEL", "top_level.txt", "entry_points.txt", "RECORD")}
        with self.wheel() as wheel:
            self.assertEqual(set(wheel.namelist()), expected)
            # pytest loads the plugin of an installed wheel by this entry point.
            entry_points = configparser.ConfigParser()
            entry_points.read_string(wheel.read(f"{self.dist_info}/entry_points.txt").decode("utf-8"))
            self.assertEqual({group: dict(entry_points[group]) for group in entry_points.sections()},
                             {"pytest11": {"tavrel8_math": "tavrel8_math.pytest_plugin"}})
            for name in self.libraries:
                with self.subTest(library=name):
                    data = wheel.read(f"tavrel8_math/{name}")
                    self.assertEqual(machine_of(data), self.machine)
                    with open(os.path.join(os.path.dirname(LIBRARY), name), "rb") as built:
                        self.assertEqual(data, built.read(), "the built file itself")

    def test_the_wheel_is_readable_by_all(self):
        self.wheel().close()
        mode = stat.S_IMODE(os.stat(os.path.join(self.work, self.name)).st_mode)
        self.assertEqual(mode & 0o444, 0o444, oct(mode))

    def test_the_record_lists_every_other_file_with_its_hash_and_size(self):
        with self.wheel() as wheel:
            record = wheel.read(f"{self.dist_info}/RECORD").decode("utf-8").splitlines()
            listed = {}
            for line in record:
                path, digest, size = line.rsplit(",", 2)
                listed[path] = (digest, size)
            self.assertEqual(set(listed), set(wheel.namelist()))
            self.assertEqual(listed.pop(f"{self.dist_info}/RECORD"), ("", ""))
            for path, (digest, size) in listed.items():
                with self.subTest(path=path):
                    data = wheel.read(path)
                    hashed = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode("ascii")
                    self.assertEqual((digest, size), (f"sha256={hashed}", str(len(data))))



class MissingPackagesTest(unittest.TestCase):
    def test_an_interpreter_without_a_package_the_build_needs_is_told_which_and_where_debian_has_it(self):
        # PYTHON, with a module of the name earlier on its path that fails
        # to import, as where the package is not installed.
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        python = os.environ["PYTHON"]
        for module, package in [("setuptools", "python3-setuptools"), ("wheel", "python3-wheel"),
                                ("pip", "python3-pip")]:
            with self.subTest(module=module):
                blocked = os.path.join(work, module)
                os.makedirs(os.path.join(blocked, module))
                with open(os.path.join(blocked, module, "__init__.py"), "w", encoding="utf-8") as init:
                    init.write(f"raise ImportError('no {module} here')\n")
                interpreter = os.path.join(blocked, "python")
                with open(interpreter, "w", encoding="utf-8") as script:
                    script.write(f'#!/bin/sh\nPYTHONPATH={blocked} exec {python} "$@"\n')
                os.chmod(interpreter, 0o755)
                completed = subprocess.run([os.path.join(SOURCE, "scripts", "build-python-wheel"), LIBRARY,
                                            os.path.join(work, "dist")],
                                           env=dict(os.environ, PYTHON=interpreter), capture_output=True, text=True,
                                           timeout=120, check=False)
                self.assertEqual(completed.returncode, 1, completed.stderr)
                self.assertIn(f"{interpreter} cannot import {module}, which building the wheel needs "
                              f"(Debian's package: {package})", completed.stderr)
                self.assertFalse(os.path.exists(os.path.join(work, "dist")))


if __name__ == "__main__":
    unittest.main()
