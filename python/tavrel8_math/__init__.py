"""Deviation checks of measured values against absolute and percentage limits.

The two checks of the native library tavrel8_math, through ctypes. A result
is true when the check passed, so a test asserts it:

>>> assert check_abs(1.23456789, 1.2345, 0.0001)
>>> check_percent(10.0, 5.0, 5.1, 1.5).deviation_text
'    1.0'
>>> check_abs(99.0, 5.0, 0.05)
AbsResult(passed=False, value=99.0, reference=5.0, limit=0.05, deviation=94.0)

assert_abs and assert_percent raise an AssertionError that tells the
numbers, the values that pass and how far outside them the value lies;
pass_window_abs and pass_window_percent give the lowest and highest value
that passes. Every result tells why, when asked, through the companion
library tavrel8_math_arrays beside the library:

>>> result = check_abs(4.9499995, 5.0, 0.05)
>>> result.window  # the values that pass against this reference and limit
(4.9499995000000006, 5.0500004999999994)
>>> result.margin  # negative: this far outside
-8.881784197001252e-16
>>> print(result.explain(), end="")  # doctest: +ELLIPSIS
absolute check of value 4.9499995 against reference 5, limit 0.05
value rounded to seven significant digits (exact ties go to even): 4.949999
...
0.05000099999999996 > 0.05000000005000001: FAIL
pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994
margin: -8.881784197001252e-16, outside the window, below its low edge

A check may also decide under measurement uncertainty: given the value's
expanded uncertainty, a guard factor and a decision rule, the result's
decision is "pass", "conditional pass", "conditional fail" or "fail", and
its truth, window and explanation are the rule's:

>>> result = check_abs(5.048, 5.0, 0.05, uncertainty=0.004, rule="guarded-acceptance")
>>> bool(result), result.decision, result.acceptance_limit
(False, 'conditional pass', 0.046)

accuracy_limit turns a datasheet's accuracy specification into the
absolute limit at a reading:

>>> accuracy_limit(100.0, percent_of_reference=2, offset=5, combine="max")  # 5 W or 2 %, whichever is greater
5.0

The checks and assertions also take numpy arrays and array-likes (lists,
pandas Series) for any argument, broadcast as numpy broadcasts, and then
return an AbsArrayResult or PercentArrayResult of numpy arrays, true when
every reading passed; the companion library tavrel8_math_arrays, beside the
library, runs the readings in native code. numpy is needed for arrays only.

Under pytest, the package's plugin (tavrel8_math.pytest_plugin, loaded by
pytest where the package is installed) puts every check a test makes into
pytest's reports: the JUnit XML, a summary of the failed ones and, with
--tavrel8-record FILE, a JSON line each; the checks' and assertions' name
argument names the measurement.

The library is loaded at the first check, from the first of these places
that has it:

1. the file named by the environment variable TAVREL8_MATH_LIBRARY (when it
   is set, no other place is tried);
2. the library installed with this package, at the path the install wrote
   into the package (_installed_library.py);
3. libtavrel8_math.so.1 (tavrel8_math.dll on Windows) inside this package's
   folder, as in the wheel, or beside that folder;
4. the system's loader, which finds an installed library (on Windows,
   a tavrel8_math.dll on the PATH).

If none has it, LibraryNotFoundError names every place that was tried.
"""

from ._accuracy import accuracy_limit
from ._array_results import AbsArrayResult, PercentArrayResult
from ._assertions import assert_abs, assert_percent
from ._checks import check_abs, check_percent, library_path
from ._loader import COMPANION_ENVIRONMENT_VARIABLE, ENVIRONMENT_VARIABLE, LibraryNotFoundError
from ._windows import pass_window_abs, pass_window_percent
from ._results import AbsResult, PercentResult

__all__ = [
    "check_abs", "check_percent", "assert_abs", "assert_percent", "pass_window_abs", "pass_window_percent",
    "accuracy_limit",
    "AbsResult", "PercentResult", "AbsArrayResult", "PercentArrayResult", "library_path", "LibraryNotFoundError",
    "ENVIRONMENT_VARIABLE", "COMPANION_ENVIRONMENT_VARIABLE",
]
# The package's own version, apart from the library's 1.0.0: 2.0 made the
# results objects whose truth is the verdict, 2.1 added arrays, 2.2 pandas'
# nullable columns, lists of Decimal, the worst reading and checks without
# texts, 2.3 the results' windows, margins and explanations, 2.4 decisions
# under measurement uncertainty and limits from accuracy specifications.
__version__ = "2.4.0"

for _public in (AbsResult, PercentResult, AbsArrayResult, PercentArrayResult, LibraryNotFoundError):
    _public.__module__ = __name__
del _public
