"""What the checks return for arrays: immutable results of numpy arrays, true when every reading passed.

numpy is not imported at the top: the results only hold arrays the array
path made, so that the scalar checks, which name these classes, work
without it; what needs numpy's functions imports it there.
"""

import dataclasses
import functools
from typing import Any, Callable, List, NamedTuple, Optional, Sequence, Tuple

from . import _decisions
from ._decisions import DECISIONS, SIMPLE, Guard
from ._explanations import explain_abs, explain_abs_decision, explain_percent, explain_percent_decision
from ._strided import lengths, strided
from ._windows import array_windows

# How many failing readings a repr or an assertion message shows: enough to
# see a pattern, few enough to read.
FAILURES_SHOWN = 5
# Readings scanned at a time for the failing ones: the scan's memory is a few
# arrays of this many elements.
_SCAN_BLOCK = 1 << 20


class _Failures(NamedTuple):
    """The failing readings of an array result, by their flat (C-order) indices."""

    count: int
    first: List[int]  # at most FAILURES_SHOWN, in order
    worst: Optional[int]  # None when none failed


def position_of(flat: int, shape: Sequence[int]) -> Tuple[int, ...]:
    """The index tuple of element flat of a C-ordered array of shape."""
    position = []
    for length in reversed(shape):
        flat, index = divmod(flat, length)
        position.append(index)
    return tuple(position[::-1])


class _ArrayResult:
    """The behaviour both array results share: the truth of all their readings, and which failed worst."""

    __slots__ = ()
    passed: Any
    limit: Any
    #: The pandas index whose labels name the readings in messages beside
    #: their positions, or None; the array path sets it from the arguments.
    _labels: Any = None
    #: The field whose magnitude ÷ limit ranks the failing readings.
    _excess: str
    #: The fields a failing reading shows in the repr, beside its position.
    _shown: Tuple[str, ...]
    #: The inputs in the order of the check's arguments, and which check it is.
    _inputs: Tuple[str, ...]
    _percentage: bool

    #: The decision rule, as for the single results: "simple" unless the
    #: check was given another.
    rule: str = SIMPLE

    # A result of the defaults works out the decision's arrays when first
    # asked; a decided one (decided) holds them from its check.
    @functools.cached_property
    def uncertainty(self) -> Any:
        """Each reading's uncertainty as checked, a read-only float64 array of the result's shape (0 by default)."""
        return self._repeated(0.0)

    @functools.cached_property
    def guard_factor(self) -> Any:
        """Each reading's guard factor, a read-only float64 array of the result's shape (1 by default)."""
        return self._repeated(1.0)

    @functools.cached_property
    def decision(self) -> Any:
        """Each reading's decision, a read-only str array of the result's shape: "pass", "conditional pass", ...

        Under simple the verdict, "pass" or "fail".
        """
        import numpy  # pylint: disable=import-outside-toplevel

        return self._words(numpy.where(self.passed, numpy.uint8(_decisions.PASS_CODE),
                                       numpy.uint8(_decisions.FAIL_CODE)))

    @functools.cached_property
    def acceptance_limit(self) -> Any:
        """Each reading's limit a pass was judged at, float64: NaN where the guard band leaves none.

        Under simple the limit.
        """
        return self.limit

    @functools.cached_property
    def rejection_limit(self) -> Any:
        """Each reading's limit a fail was judged at, float64; under simple the limit."""
        return self.limit

    def _repeated(self, number: float) -> Any:
        import numpy  # pylint: disable=import-outside-toplevel

        return numpy.broadcast_to(numpy.float64(number), self.shape)

    @staticmethod
    def _words(codes: Any) -> Any:
        import numpy  # pylint: disable=import-outside-toplevel

        words = numpy.array(DECISIONS)[codes]
        words.flags.writeable = False
        return words

    def _decided(self) -> bool:
        """Was it decided under a rule other than simple, or with an uncertainty or a guard factor?"""
        return "rule" in self.__dict__

    def _guard(self) -> Guard:
        return Guard(self.rule, _decisions.RULES.index(self.rule), self.uncertainty, self.guard_factor)

    @property
    def shape(self) -> Tuple[int, ...]:
        """The shape the arguments broadcast to, which every field has."""
        return tuple(self.passed.shape)

    @property
    def worst(self) -> Optional[Tuple[int, ...]]:
        """The position of the failing reading farthest outside its limit relative to that limit; None if none failed.

        Readings are ranked by deviation ÷ |limit| (check_abs) or
        |percentage| ÷ |limit| (check_percent), a zero limit making it
        infinite. One whose ratio is NaN (a NaN reading, reference or limit)
        ranks below every other; of equal ratios the first in C order is the
        worst.
        """
        worst = self._failures.worst
        return None if worst is None else position_of(worst, self.shape)

    @property
    def window(self) -> Tuple[Any, Any]:
        """(low, high): each reading's lowest and highest value that passes with its other inputs.

        Read-only float64 arrays of the result's shape, both NaN where no
        value passes; as the single results' window, elementwise. They are
        worked out at the first use of window or margin, by one call of the
        companion library over every reading, and kept.
        """
        low, high, _ = self._windows
        return low, high

    @property
    def margin(self) -> Any:
        """Each reading's margin, as the single results' margin: min(value - low, high - value).

        A read-only float64 array of the result's shape: negative where the
        reading failed, 0 at an end of its window, NaN for a NaN value or
        where no value passes.
        """
        return self._windows[2]

    @functools.cached_property
    def _windows(self) -> Tuple[Any, Any, Any]:
        inputs = [getattr(self, name) for name in self._inputs]
        if self.rule == SIMPLE:
            return array_windows(self._percentage, self.shape, inputs)
        return decision_windows(self._percentage, self.shape, inputs, self._guard())

    def explain(self, position: Any = None) -> str:
        """One reading's decision step by step, as a single result's explain() gives it.

        position is the reading's index as numpy takes it (a tuple, or an
        int for one dimension); by default the worst failing reading
        (worst). ValueError when none failed and no position is given;
        IndexError for a position that is not one reading.
        """
        import numpy  # pylint: disable=import-outside-toplevel

        if position is None:
            worst = self.worst
            if worst is None:
                raise ValueError("no reading failed, so none is the worst: give the position of the reading to explain")
            position = worst
        inputs = [getattr(self, name)[position] for name in self._inputs]
        if numpy.ndim(inputs[0]) != 0:
            raise IndexError(f"position {position!r} names more than one reading of the shape {self.shape}")
        numbers = [float(number) for number in inputs]
        uncertainty = float(self.uncertainty[position])
        if self.rule == SIMPLE and uncertainty == 0.0:
            return (explain_percent if self._percentage else explain_abs)(*numbers)
        guard = Guard(self.rule, _decisions.RULES.index(self.rule), uncertainty, float(self.guard_factor[position]))
        return (explain_percent_decision if self._percentage else explain_abs_decision)(*numbers, guard)

    def __bool__(self) -> bool:
        # An empty result checked nothing, so it proves nothing.
        return self.passed.size > 0 and bool(self.passed.all())

    def __repr__(self) -> str:
        failures = self._failures
        text = f"{type(self).__name__}(shape={self.shape}, passed={self.passed.size - failures.count}, " \
               f"failed={failures.count}"
        if self._decided():
            text += f", rule={self.rule!r}, decisions: {self._decision_counts()}"
        if failures.count > 1:
            text += f", worst: {self._figures(failures.worst)}"
        if failures.count > 0:
            text += ", failing: " + "; ".join(self._figures(flat) for flat in failures.first)
        if failures.count > FAILURES_SHOWN:
            text += f" and {failures.count - FAILURES_SHOWN} more"
        return text + ")"

    def _decision_counts(self) -> str:
        """How many readings had each decision, of those that any had: "1 pass, 2 conditional pass"."""
        import numpy  # pylint: disable=import-outside-toplevel

        counts = [(int(numpy.count_nonzero(self.decision == word)), word) for word in DECISIONS]
        return ", ".join(f"{count} {word}" for count, word in counts if count) or "none"

    @functools.cached_property
    def _failures(self) -> "_Failures":
        """How many readings failed, the first few and the worst, found once (the fields never change).

        The readings are scanned in blocks, so that a repr or a message
        takes memory for a block, not for every failing reading.
        """
        import numpy  # pylint: disable=import-outside-toplevel

        passed = self.passed.reshape(-1)  # C-contiguous: a view
        count, first, worst, worst_ratio = 0, [], None, -numpy.inf
        for start in range(0, passed.size, _SCAN_BLOCK):
            failing = numpy.flatnonzero(~passed[start:start + _SCAN_BLOCK]) + start
            if failing.size == 0:
                continue
            count += failing.size
            first += failing[:FAILURES_SHOWN - len(first)].tolist()
            ratios = self._ratio(failing)
            ratios[numpy.isnan(ratios)] = -numpy.inf
            block_worst = int(numpy.argmax(ratios))
            if worst is None or ratios[block_worst] > worst_ratio:
                worst, worst_ratio = int(failing[block_worst]), ratios[block_worst]
        return _Failures(count, first, worst)

    def _at(self, name: str, flat: Any) -> Any:
        """Field name at the flat index or indices flat: broadcast inputs are read where they lie, not copied."""
        import numpy  # pylint: disable=import-outside-toplevel

        return getattr(self, name)[numpy.unravel_index(flat, self.shape)]

    def _ratio(self, flat: Any) -> Any:
        """|excess field| ÷ |limit| at flat, in IEEE arithmetic: a zero limit gives an infinity or NaN."""
        import numpy  # pylint: disable=import-outside-toplevel

        with numpy.errstate(divide="ignore", invalid="ignore"):
            return numpy.abs(self._at(self._excess, flat)) / numpy.abs(self._at("limit", flat))

    def _where(self, flat: int) -> str:
        """Reading flat's position, after its index label if the readings have labels: "'ch2' (1,)"."""
        position = position_of(flat, self.shape)
        return str(position) if self._labels is None else f"{self._labels[flat]!r} {position}"

    def _figures(self, flat: int) -> str:
        """Reading flat for the repr: where it is, and its value and result."""
        figures = " ".join(f"{name}={self._at(name, flat).item()!r}" for name in self._shown)
        return f"at {self._where(flat)} {figures}"


@dataclasses.dataclass(frozen=True, eq=False, repr=False)
class AbsArrayResult(_ArrayResult):
    """The result of check_abs for arrays: each field a read-only numpy array of the broadcast shape.

    passed is a bool array; value, reference and limit are the inputs as the
    float64 arrays checked, broadcast (views, not copies: of the caller's
    array when it was float64 already); deviation is float64. The result is
    true when it holds at least one reading and every one passed; results
    compare by identity, as arrays have no single truth for ==. The repr
    gives the counts, the worst failing reading and the first five.
    """

    passed: Any
    value: Any
    reference: Any
    limit: Any
    #: |rounded value - rounded reference| for each reading, whatever the verdict.
    deviation: Any

    _excess = "deviation"
    _shown = ("value", "deviation")
    _inputs = ("value", "reference", "limit")
    _percentage = False


@dataclasses.dataclass(frozen=True, eq=False, repr=False)
class PercentArrayResult(_ArrayResult):
    """The result of check_percent for arrays: each field a read-only numpy array of the broadcast shape.

    passed is a bool array; scale, reference, value and limit the inputs as
    the float64 arrays checked, broadcast; limit_text and deviation_text are
    str arrays of dtype "<U9" with the library's texts, leading blanks
    included (the limit text depends on the limit alone: where the limit is
    broadcast, its text is written once and broadcast the same way), or
    None when the check was asked for no texts; percentage is float64. True
    when it holds at least one reading and every one passed.
    """

    passed: Any
    scale: Any
    reference: Any
    value: Any
    limit: Any
    #: The limit rounded to two significant digits, right-aligned for a report (or None).
    limit_text: Any
    #: The deviation rounded as the check compares it, right-aligned (or None).
    deviation_text: Any
    #: (value - reference) × 100 / scale in IEEE arithmetic, unrounded.
    percentage: Any

    _excess = "percentage"
    _inputs = ("scale", "reference", "value", "limit")
    _percentage = True

    @property
    def _shown(self) -> Tuple[str, ...]:  # type: ignore[override]
        return ("value", "percentage") if self.deviation_text is None else ("value", "deviation_text", "limit_text")


def failure_lines(result: _ArrayResult, check: str, describe: Callable[[int], str]) -> List[str]:
    """An assertion message's lines for result: the counts, the worst reading, the first five failing.

    describe(flat) tells what failed of reading flat.
    """
    # pylint: disable=protected-access
    failures = result._failures
    lines = [f"{failures.count} of {result.passed.size} readings failed {check}, shape {result.shape}:"]
    if failures.count > 1:
        worst = failures.worst
        ratio = float(result._ratio(worst))
        # Times a limit that a reading can lie within, and NaN is no distance.
        how_far = f", {ratio:.3g} times its limit" if result._at("limit", worst) > 0 and ratio == ratio else ""
        lines.append(f"  worst at {result._where(worst)}{how_far}: {describe(worst)}")
    lines += [f"  at {result._where(flat)}: {describe(flat)}" for flat in failures.first]
    if failures.count > FAILURES_SHOWN:
        lines.append(f"  and {failures.count - FAILURES_SHOWN} more")
    return lines


def decided(result: _ArrayResult, guard: Guard, codes: Any, acceptance_limit: Any, rejection_limit: Any) -> None:
    """result, just made, holds guard's rule, its broadcast uncertainty and factor, the decisions and their limits."""
    for output in (acceptance_limit, rejection_limit):
        output.flags.writeable = False
    fields = {"rule": guard.rule, "uncertainty": guard.uncertainty, "guard_factor": guard.guard_factor,
              "decision": result._words(codes),  # pylint: disable=protected-access
              "acceptance_limit": acceptance_limit, "rejection_limit": rejection_limit}
    for name, field in fields.items():
        object.__setattr__(result, name, field)


def decision_windows(percentage: bool, shape: Tuple[int, ...], inputs: Sequence[Any],
                     guard: Guard) -> Tuple[Any, Any, Any]:
    """low, high and margin of the windows of the values guard's rule counts as passed, read-only, of shape."""
    import numpy  # pylint: disable=import-outside-toplevel

    outputs = tuple(numpy.empty(shape, numpy.float64) for _ in range(3))
    status = _decisions.decision_function(percentage)(
        len(shape), lengths(shape), *strided([*inputs, guard.uncertainty, guard.guard_factor]), guard.code,
        None, None, None, None, *(output.ctypes.data for output in outputs))
    if status != _decisions.DONE:
        raise _decisions.refused(status)
    for output in outputs:
        output.flags.writeable = False
    return outputs
