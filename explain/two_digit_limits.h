// The percentage check rounds its limit to two significant digits before it
// compares, so a guarded limit handed to it must already be a two-digit
// limit, or the rounding could undo the guard band: 1.46 % counts as 1.5 %.
// These give the two-digit limit nearest to x on one side: the double
// nearest to d.d × 10^n, which the check reads as the count dd at n's place.
//   twoDigitAtMost(1.46) = 1.4, twoDigitAtMost(1.4) = 1.4,
//   twoDigitAtMost(0.996) = 0.99, twoDigitAtMost(1e-7) = 1e-7;
//   twoDigitAtLeast(1.54) = 1.6, twoDigitAtLeast(9.96) = 10,
//   twoDigitAtLeast(99.1) = 100.
// Compared as doubles: the double x itself when it is the nearest to a
// two-digit decimal (1.4 - 0 is 1.4 however 1.4 is stored).
#ifndef TAVREL8_EXPLAIN_TWO_DIGIT_LIMITS_H
#define TAVREL8_EXPLAIN_TWO_DIGIT_LIMITS_H

namespace tavrel8_explain {

// The double nearest to count × 10^exponent, as every reader of its decimal
// text rounds it: decimalLimit(15, -1) is 1.5.
double decimalLimit(int count, int exponent);

// The largest two-digit limit that is at most x, for a positive finite x;
// 0 when x is below every one (below the smallest subnormal's two digits),
// and for any other x.
double twoDigitAtMost(double x);

// The smallest two-digit limit that is at least x, for a positive x: the
// largest, 1.7e308, for an x above it (infinity too), so that a looser
// limit never turns into one the check counts as zero.
double twoDigitAtLeast(double x);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_TWO_DIGIT_LIMITS_H
