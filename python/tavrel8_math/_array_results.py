"""What the checks return for arrays: immutable results of numpy arrays, true when every reading passed.

numpy is not imported here: the results only hold arrays the array path
made, so that the scalar checks, which name these classes, work without it.
"""

import dataclasses
from typing import Any, Tuple


class _ArrayResult:
    """The behaviour both array results share: the truth of all their readings, and a short repr."""

    __slots__ = ()
    passed: Any

    @property
    def shape(self) -> Tuple[int, ...]:
        """The shape the arguments broadcast to, which every field has."""
        return tuple(self.passed.shape)

    def __bool__(self) -> bool:
        # An empty result checked nothing, so it proves nothing.
        return self.passed.size > 0 and bool(self.passed.all())

    def __repr__(self) -> str:
        passed = int(self.passed.sum())
        return f"{type(self).__name__}(shape={self.shape}, passed={passed}, failed={self.passed.size - passed})"


@dataclasses.dataclass(frozen=True, eq=False, repr=False)
class AbsArrayResult(_ArrayResult):
    """The result of check_abs for arrays: each field a read-only numpy array of the broadcast shape.

    passed is a bool array; value, reference and limit are the inputs as the
    float64 arrays checked, broadcast (views, not copies: of the caller's
    array when it was float64 already); deviation is float64. The result is
    true when it holds at least one reading and every one passed; results
    compare by identity, as arrays have no single truth for ==.
    """

    passed: Any
    value: Any
    reference: Any
    limit: Any
    #: |rounded value - rounded reference| for each reading, whatever the verdict.
    deviation: Any


@dataclasses.dataclass(frozen=True, eq=False, repr=False)
class PercentArrayResult(_ArrayResult):
    """The result of check_percent for arrays: each field a read-only numpy array of the broadcast shape.

    passed is a bool array; scale, reference, value and limit the inputs as
    the float64 arrays checked, broadcast; limit_text and deviation_text are
    str arrays of dtype "<U9" with the library's texts, leading blanks
    included (the limit text depends on the limit alone: where the limit is
    broadcast, its text is written once and broadcast the same way);
    percentage is float64. True when it holds at least one reading and every
    one passed.
    """

    passed: Any
    scale: Any
    reference: Any
    value: Any
    limit: Any
    #: The limit rounded to two significant digits, right-aligned for a report.
    limit_text: Any
    #: The deviation rounded as the check compares it, right-aligned.
    deviation_text: Any
    #: (value - reference) × 100 / scale in IEEE arithmetic, unrounded.
    percentage: Any
