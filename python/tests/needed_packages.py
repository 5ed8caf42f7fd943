"""Optional packages of the tests: skipped where missing, unless the run says it needs them.

TAVREL8_MATH_TESTS_NEED lists the packages (by import name, separated by
blanks) that the run must have: the CTest runs under Debian's interpreter
set it to "numpy pandas", so that a missing package fails them instead of
quietly skipping the array tests.
"""

import importlib
import os
from types import ModuleType
from typing import Optional

NEED_VARIABLE = "TAVREL8_MATH_TESTS_NEED"


def optional(name: str) -> Optional[ModuleType]:
    """The module name, or None where it is missing and this run does not need it."""
    try:
        return importlib.import_module(name)
    except ImportError:
        if name in os.environ.get(NEED_VARIABLE, "").split():
            raise
        return None
