"""Finding and loading the native library, and declaring its two functions."""

import ctypes
import ctypes.util
import os
import sys

ENVIRONMENT_VARIABLE = "TAVREL8_MATH_LIBRARY"


class LibraryNotFoundError(OSError):
    """No tavrel8_math library could be loaded; the message lists every place tried."""


def library_file_name(platform=sys.platform):
    """The file name of the library of major version 1 on platform."""
    if platform == "win32":
        return "tavrel8_math.dll"
    if platform == "darwin":
        return "libtavrel8_math.1.dylib"
    return "libtavrel8_math.so.1"


def candidates(environ, package_folder, platform=sys.platform, find_library=ctypes.util.find_library):
    """The places to load the library from, in order, as (where, path) pairs.

    A set TAVREL8_MATH_LIBRARY is the only place: a wrong path is reported
    rather than quietly replaced by another library.
    """
    named = environ.get(ENVIRONMENT_VARIABLE)
    if named:
        return [(ENVIRONMENT_VARIABLE, named)]
    name = library_file_name(platform)
    places = [
        ("in the package", os.path.join(package_folder, name)),
        ("beside the package", os.path.join(os.path.dirname(package_folder), name)),
    ]
    # On Linux the loader itself searches for the SONAME (LD_LIBRARY_PATH,
    # the ldconfig cache); find_library could answer another major version.
    # Elsewhere find_library searches where the loader does not (on Windows,
    # the PATH).
    if not platform.startswith("linux"):
        found = find_library("tavrel8_math")
        if found:
            places.append(("the system's library search", found))
    places.append(("the system loader", name))
    return places


def loader_for(platform=sys.platform):
    """WinDLL on Windows, whose 32-bit build exports stdcall functions."""
    if platform == "win32":
        return ctypes.WinDLL
    return ctypes.CDLL


def load(places, loader):
    """The first of places that loads, and its path; LibraryNotFoundError if none."""
    failures = []
    for where, path in places:
        try:
            return loader(path), path
        except OSError as error:
            failures.append(f"  {where}: {path} ({error})")
    raise LibraryNotFoundError(
        "cannot load the tavrel8_math library; tried:\n"
        + "\n".join(failures)
        + f"\nSet {ENVIRONMENT_VARIABLE} to the library's path, or install the library."
    )


def declare(library):
    """The two checks of library with their C signatures."""
    double, double_pointer = ctypes.c_double, ctypes.POINTER(ctypes.c_double)
    absolute = library.tavrel8Math_povCheckValueAbs
    absolute.argtypes = [double, double, double, double_pointer]
    absolute.restype = ctypes.c_int
    percentage = library.tavrel8Math_povCheckValueProc
    percentage.argtypes = [double, double, double, double, ctypes.c_char_p, ctypes.c_char_p]
    percentage.restype = ctypes.c_int
    return absolute, percentage
