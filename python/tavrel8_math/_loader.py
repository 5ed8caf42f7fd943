"""Finding and loading the native library and its companion for arrays, and declaring their functions."""

import ctypes
import ctypes.util
import os
import sys
from typing import Callable, List, Mapping, Optional, Tuple

ENVIRONMENT_VARIABLE = "TAVREL8_MATH_LIBRARY"
ABSOLUTE_CHECK = "tavrel8Math_povCheckValueAbs"
PERCENTAGE_CHECK = "tavrel8Math_povCheckValueProc"
# The companion library that runs the two checks over strided arrays.
COMPANION_ENVIRONMENT_VARIABLE = "TAVREL8_MATH_ARRAYS_LIBRARY"
COMPANION_ABSOLUTE_CHECK = "tavrel8MathArrays_checkAbs"
COMPANION_PERCENTAGE_CHECK = "tavrel8MathArrays_checkPercent"
# Its pass windows with each value's margin, and the explanations of single
# verdicts: a companion older than they are still checks arrays, and only
# what needs them says they are missing (missing_function).
COMPANION_ABSOLUTE_WINDOW = "tavrel8MathArrays_windowAbs"
COMPANION_PERCENTAGE_WINDOW = "tavrel8MathArrays_windowPercent"
COMPANION_ABSOLUTE_EXPLANATION = "tavrel8MathArrays_explainAbs"
COMPANION_PERCENTAGE_EXPLANATION = "tavrel8MathArrays_explainPercent"
# The decisions under measurement uncertainty, their explanations and the
# limits of accuracy specifications, likewise.
COMPANION_ABSOLUTE_DECISION = "tavrel8MathArrays_decideAbs"
COMPANION_PERCENTAGE_DECISION = "tavrel8MathArrays_decidePercent"
COMPANION_ACCURACY_LIMIT = "tavrel8MathArrays_accuracyLimit"
COMPANION_ABSOLUTE_DECISION_EXPLANATION = "tavrel8MathArrays_explainDecisionAbs"
COMPANION_PERCENTAGE_DECISION_EXPLANATION = "tavrel8MathArrays_explainDecisionPercent"


class LibraryNotFoundError(OSError):
    """No tavrel8_math library could be loaded; the message lists every place tried."""


def library_file_name(platform: str = sys.platform) -> str:
    """The file name of the library of major version 1 on platform."""
    if platform == "win32":
        return "tavrel8_math.dll"
    if platform == "darwin":
        return "libtavrel8_math.1.dylib"
    return "libtavrel8_math.so.1"


def companion_file_name(platform: str = sys.platform) -> str:
    """The file name of the companion library of major version 1 on platform."""
    if platform == "win32":
        return "tavrel8_math_arrays.dll"
    if platform == "darwin":
        return "libtavrel8_math_arrays.1.dylib"
    return "libtavrel8_math_arrays.so.1"


def installed_relative_path() -> Optional[str]:
    """The path from the package's folder to the library installed with it, or None.

    An install writes it into _installed_library.py, knowing both folders;
    a source tree or a wheel has no such module.
    """
    try:
        from ._installed_library import RELATIVE_PATH  # type: ignore[import]
    except ImportError:
        return None
    return str(RELATIVE_PATH)


def candidates(environ: Mapping[str, str], package_folder: str, platform: str = sys.platform,
               find_library: Callable[[str], Optional[str]] = ctypes.util.find_library,
               installed: Optional[str] = None) -> List[Tuple[str, str]]:
    """The places to load the library from, in order, as (where, path) pairs.

    A set TAVREL8_MATH_LIBRARY is the only place: a wrong path is reported
    rather than quietly replaced by another library. A relative path in it
    is taken from the working directory now, once, so that the library and
    its companion are found where they were even after an os.chdir.
    installed is the path from package_folder to the library installed
    with the package.
    """
    named = environ.get(ENVIRONMENT_VARIABLE)
    if named:
        return [(ENVIRONMENT_VARIABLE, _absolute(named))]
    name = library_file_name(platform)
    places = []
    if installed:
        places.append(("installed with the package", os.path.normpath(os.path.join(package_folder, installed))))
    places += [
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


def _absolute(path: str) -> str:
    """path made absolute from the working directory if it names a folder; a bare file name as it is.

    A bare name is the system loader's to search for, as it searches for
    its dependencies.
    """
    if os.path.dirname(path):
        return os.path.abspath(path)
    return path


def loader_for(platform: str = sys.platform) -> Callable[[str], ctypes.CDLL]:
    """WinDLL on Windows, whose 32-bit build exports stdcall functions."""
    if platform == "win32":
        return ctypes.WinDLL
    return ctypes.CDLL


def load(places: List[Tuple[str, str]], loader: Callable[[str], ctypes.CDLL]) -> Tuple[ctypes.CDLL, str]:
    """The first of places that loads and has both checks, and its path; LibraryNotFoundError if none."""
    failures = []
    for where, path in places:
        try:
            library = loader(path)
        except OSError as error:
            failures.append(f"  {where}: {path} ({error})")
            continue
        missing = [name for name in (ABSOLUTE_CHECK, PERCENTAGE_CHECK) if not hasattr(library, name)]
        if not missing:
            return library, path
        failures.append(f"  {where}: {path} (loads, but has no {' and no '.join(missing)})")
    raise LibraryNotFoundError(
        "cannot load the tavrel8_math library; tried:\n"
        + "\n".join(failures)
        + f"\nSet {ENVIRONMENT_VARIABLE} to the library's path, or install the library."
    )


def declare(library: ctypes.CDLL) -> Tuple[Callable[..., int], Callable[..., int]]:
    """The two checks of library with their C signatures."""
    double, double_pointer = ctypes.c_double, ctypes.POINTER(ctypes.c_double)
    absolute = getattr(library, ABSOLUTE_CHECK)
    absolute.argtypes = [double, double, double, double_pointer]
    absolute.restype = ctypes.c_int
    percentage = getattr(library, PERCENTAGE_CHECK)
    percentage.argtypes = [double, double, double, double, ctypes.c_char_p, ctypes.c_char_p]
    percentage.restype = ctypes.c_int
    return absolute, percentage


def companion_place(environ: Mapping[str, str], library_path: str, platform: str = sys.platform,
                    package_folder: Optional[str] = None,
                    exists: Callable[[str], bool] = os.path.isfile) -> Tuple[str, str]:
    """Where to load the companion from, as a (where, path) pair.

    In package_folder if it lies there: a wheel keeps both libraries there,
    and a distribution's package keeps the companion there as the module's
    private library, the library itself in the system's folder. Else beside
    the library that was loaded, which every install lays out; a library the
    system loader found by its bare name has its companion found the same
    way. A set TAVREL8_MATH_ARRAYS_LIBRARY
    names it instead, for a build tree, which keeps it in a folder of its
    own. The module asks when it loads the library, whose path candidates
    made absolute, and a relative path in the variable is made absolute
    then, so that an os.chdir before the first array check changes nothing.
    """
    named = environ.get(COMPANION_ENVIRONMENT_VARIABLE)
    if named:
        return COMPANION_ENVIRONMENT_VARIABLE, _absolute(named)
    if package_folder:
        private = os.path.join(package_folder, companion_file_name(platform))
        if exists(private):
            return "in the package", private
    return f"beside {library_path}", os.path.join(os.path.dirname(library_path), companion_file_name(platform))


def load_companion(place: Tuple[str, str], purpose: str = "checking arrays") -> Tuple[ctypes.CDLL, str]:
    """The companion at place and its path, loaded with the C calling convention; LibraryNotFoundError if it fails.

    purpose, what needs the companion, begins the error's message.
    """
    where, path = place
    try:
        library = ctypes.CDLL(path)
    except OSError as error:
        problem = str(error)
    else:
        missing = [name for name in (COMPANION_ABSOLUTE_CHECK, COMPANION_PERCENTAGE_CHECK) if not hasattr(library, name)]
        if not missing:
            return library, path
        problem = f"loads, but has no {' and no '.join(missing)}"
    raise LibraryNotFoundError(
        f"{purpose} needs the companion library tavrel8_math_arrays; tried {where}: {path} ({problem})"
        f"\nInstall it beside the tavrel8_math library, or set {COMPANION_ENVIRONMENT_VARIABLE} to its path.")


def declare_companion(library: ctypes.CDLL) -> Tuple[Optional[Callable[..., int]], ...]:
    """The companion's functions with their C signatures: every array is an address, shapes and strides int64.

    In order: the two array checks, the two windows, the two explanations,
    the two decisions, the accuracy limit and the two explanations of
    decisions; any but the array checks that the companion lacks is None.
    """
    address, lengths, count, double = ctypes.c_void_p, ctypes.POINTER(ctypes.c_int64), ctypes.c_int, ctypes.c_double
    code = ctypes.c_int  # a rule or a combination
    signatures = [
        # dimensions, shape, then (array, strides) for value, reference and
        # limit, then passed and deviation.
        (COMPANION_ABSOLUTE_CHECK, [count, lengths] + [address, lengths] * 3 + [address, address], ctypes.c_int),
        # dimensions, shape, (array, strides) for scale, reference, value and
        # limit, then passed, percentage and the two texts.
        (COMPANION_PERCENTAGE_CHECK, [count, lengths] + [address, lengths] * 4 + [address] * 4, ctypes.c_int),
        # The inputs as the checks take them, then low, high and margin.
        (COMPANION_ABSOLUTE_WINDOW, [count, lengths] + [address, lengths] * 3 + [address] * 3, ctypes.c_int),
        (COMPANION_PERCENTAGE_WINDOW, [count, lengths] + [address, lengths] * 4 + [address] * 3, ctypes.c_int),
        # The single inputs, then the text's buffer and its capacity; the
        # text's length is returned.
        (COMPANION_ABSOLUTE_EXPLANATION, [double] * 3 + [ctypes.c_char_p, ctypes.c_int64], ctypes.c_int64),
        (COMPANION_PERCENTAGE_EXPLANATION, [double] * 4 + [ctypes.c_char_p, ctypes.c_int64], ctypes.c_int64),
        # The check's inputs, uncertainty and guard factor, the rule, then
        # passed, decision, the acceptance and rejection limits, low, high
        # and margin.
        (COMPANION_ABSOLUTE_DECISION, [count, lengths] + [address, lengths] * 5 + [code] + [address] * 7, ctypes.c_int),
        (COMPANION_PERCENTAGE_DECISION, [count, lengths] + [address, lengths] * 6 + [code] + [address] * 7,
         ctypes.c_int),
        # reference, percent of it, percent of range, range and offset, the
        # combination, then the limit.
        (COMPANION_ACCURACY_LIMIT, [count, lengths] + [address, lengths] * 5 + [code, address], ctypes.c_int),
        (COMPANION_ABSOLUTE_DECISION_EXPLANATION, [double] * 5 + [code, ctypes.c_char_p, ctypes.c_int64],
         ctypes.c_int64),
        (COMPANION_PERCENTAGE_DECISION_EXPLANATION, [double] * 6 + [code, ctypes.c_char_p, ctypes.c_int64],
         ctypes.c_int64),
    ]
    functions: List[Optional[Callable[..., int]]] = []
    for name, argument_types, result_type in signatures:
        function = getattr(library, name, None)
        if function is not None:
            function.argtypes = argument_types
            function.restype = result_type
        functions.append(function)
    return tuple(functions)


def missing_function(path: str, name: str, purpose: str) -> LibraryNotFoundError:
    """The error for a companion at path that lacks the function name, which purpose needs."""
    return LibraryNotFoundError(
        f"{purpose} needs {name} of the companion library tavrel8_math_arrays, which the one at {path} lacks: "
        "it is older than this module; install the companion built with it")
