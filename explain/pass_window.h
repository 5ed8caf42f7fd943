// The exact pass window: for a fixed reference and limit (and scale), the
// lowest and highest double that pass. Both checks round before they
// compare, so the window is not reference ± limit: with an absolute limit of
// 1, reference 5 passes 3.9999995000000004 to 6.0000004999999996, as values
// round to seven digits first; with scale 10, reference 5 and a limit of
// 1.55 percent, the limit counts as 1.6 and the deviation is rounded half up
// to its tenths, so 4.8350000000000009 to 5.1649999999999991 pass.
//
// The deviation never shrinks as a value moves away from the reference, on
// either side, so the values that pass are one interval of doubles around
// the reference. It is found with the library's own verdict alone, through
// its two exports, so that it cannot disagree with a check:
//   - Every double but NaN has a key, an unsigned 64-bit integer in the
//     order of the values: a double whose sign bit is clear has its bits
//     with the sign bit set, one whose sign bit is set has its bits
//     inverted. -inf has the smallest key (0x000FFFFFFFFFFFFF), +inf the
//     largest (0xFFF0000000000000); -0 and +0 are two neighbouring keys,
//     -0 first.
//   - If the reference is NaN or fails itself, no value passes: at the
//     reference the deviation is zero, the least there is.
//   - Otherwise, for each side: the reference's key k, the distance span
//     from k to the key of -inf (below) or +inf (above), passing = 0 and
//     failing = span + 1; while failing - passing > 1, middle = passing +
//     (failing - passing) / 2 (rounded down), and the value at k - middle
//     (below) or k + middle (above) either passes (passing = middle) or
//     fails (failing = middle). low and high are the values at k - passing
//     below and k + passing above. At most 64 checks a side.
//
// What the window is, from the checks' behaviour:
//   - low and high are never NaN; low <= reference <= high, and a window
//     that holds a zero holds both: the checks never tell -0 from +0, so
//     low may be -0 and high +0 but never the other way round. The window
//     of a zero reference is the same for -0 and +0 and symmetric,
//     low == -high; only the zeros: [-0, +0].
//   - A NaN reference: no value passes.
// Absolute check (limit widened by 1.000000001, values rounded to seven
// digits):
//   - A zero limit (-0 too): the values whose seven digits are the
//     reference's.
//   - A negative limit (-inf too): no value passes, but an infinite
//     reference passes itself, [reference, reference], as inf - inf is
//     NaN and a NaN deviation fails only values that differ.
//   - A NaN limit: [reference, reference].
//   - An infinite limit, or one of 0x1.fffffff768fap+1023
//     (1.7976931330646226e+308) or more, whose widening overflows: every
//     value, [-inf, +inf], whatever the reference but NaN.
//   - Any other limit with an infinite reference: [reference, reference];
//     with a finite reference, low and high are finite.
// Percentage check:
//   - A limit that counts as zero (zero, negative, infinite or NaN), or a
//     scale of zero or NaN: [reference, reference].
//   - A negative scale: the window of -scale.
//   - An infinite scale with a positive finite limit: every value whose
//     (value - reference) × 100 is finite.
//   - An infinite reference: [reference, reference].
//   - Otherwise, with a finite reference, low and high are finite.
#ifndef TAVREL8_EXPLAIN_PASS_WINDOW_H
#define TAVREL8_EXPLAIN_PASS_WINDOW_H

#include <cstdint>

namespace tavrel8_explain {

struct PassWindow {
  bool any;     // false when no value passes; low and high are then +0
  double low;   // the lowest value that passes
  double high;  // the highest value that passes
};

// The key of a double that is not NaN, in the order above; the NaNs' keys
// lie beyond those of -inf and +inf, so a search between those two never
// meets one. fromOrderedKey undoes it.
std::uint64_t orderedKey(double x);
double fromOrderedKey(std::uint64_t key);

PassWindow absolutePassWindow(double reference, double limit);
PassWindow percentagePassWindow(double scale, double reference, double limit);

// How far value may move toward the nearer edge of window and still pass:
// min(value - low, high - value), each difference rounded to the nearest
// double, and 0 at an edge itself (an infinite value at an infinite edge
// too, where the difference would be NaN). A value outside the window has a
// negative margin, how far outside it is; a value inside, a positive one
// (a difference of two doubles is never rounded to 0). NaN when no value
// passes, or for a NaN value.
//   window [4.9499995000000006, 5.0500004999999994]: value 5.01 has margin
//   0.04000049999999966; value 4.9499995 has -8.881784197001252e-16.
double passMargin(double value, const PassWindow &window);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_PASS_WINDOW_H
