"""The native libraries as loaded: the library at the first check, its companion at the first call that needs it.

The companion runs the array checks, and for single results too the pass
windows, the margins and the explanations, so a check of numbers alone
never loads it.

Where the companion is to be loaded from is settled when the library is
loaded, from the environment and the working directory of that moment.
"""

import os
import threading
from typing import Callable, NamedTuple, Optional, Tuple

from . import _loader

_PACKAGE_FOLDER = os.path.dirname(os.path.abspath(__file__))


class Library(NamedTuple):
    path: str
    absolute: Callable[..., int]
    percentage: Callable[..., int]


class Companion(NamedTuple):
    """The companion's functions; any but the array checks that an older companion lacks is None."""

    path: str
    absolute: Callable[..., int]
    percentage: Callable[..., int]
    absolute_window: Optional[Callable[..., int]]
    percentage_window: Optional[Callable[..., int]]
    absolute_explanation: Optional[Callable[..., int]]
    percentage_explanation: Optional[Callable[..., int]]
    absolute_decision: Optional[Callable[..., int]]
    percentage_decision: Optional[Callable[..., int]]
    accuracy_limit: Optional[Callable[..., int]]
    absolute_decision_explanation: Optional[Callable[..., int]]
    percentage_decision_explanation: Optional[Callable[..., int]]


_lock = threading.Lock()
# Read without the lock once set: a module global is assigned whole.
loaded_library: Optional[Library] = None
# (where, path) of the companion, set with loaded_library.
_companion_place: Tuple[str, str] = ("", "")
_loaded_companion: Optional[Companion] = None


def library() -> Library:
    """The library with its two checks, loading it at the first call."""
    global loaded_library, _companion_place
    if loaded_library is not None:
        return loaded_library
    with _lock:
        if loaded_library is None:
            places = _loader.candidates(os.environ, _PACKAGE_FOLDER, installed=_loader.installed_relative_path())
            found, path = _loader.load(places, _loader.loader_for())
            _companion_place = _loader.companion_place(os.environ, path, package_folder=_PACKAGE_FOLDER)
            loaded_library = Library(path, *_loader.declare(found))
        return loaded_library


def companion(purpose: str = "checking arrays") -> Companion:
    """The companion with its functions, loading it (and the library first) at the first call.

    purpose, what needs the companion, begins the error's message if it
    cannot be loaded.

    The library comes first so that the companion's own reference to it
    resolves to the library this module loaded, not to another copy.
    """
    global _loaded_companion
    if _loaded_companion is not None:
        return _loaded_companion
    library()
    with _lock:
        if _loaded_companion is None:
            found, path = _loader.load_companion(_companion_place, purpose)
            _loaded_companion = Companion(path, *_loader.declare_companion(found))
        return _loaded_companion


def companion_function(field: str, name: str, purpose: str) -> Callable[..., int]:
    """The companion's function in field (its export name), loading the companion if need be.

    An older companion that lacks it raises the loader's error, which names
    the function and purpose, what needed it.
    """
    found = companion(purpose)
    function = getattr(found, field)
    if function is None:
        raise _loader.missing_function(found.path, name, purpose)
    return function

