// The decade of a power of two, floor(b × log10 2), from integer arithmetic.
#ifndef TAVREL8_DECADE_OF_POWER_OF_TWO_H
#define TAVREL8_DECADE_OF_POWER_OF_TWO_H

#include <cassert>

namespace tavrel8 {

// 78913 / 2^18 is log10 2 less 7.9e-7, so floor(b × 78913 / 2^18) misses
// floor(b × log10 2) only where b × log10 2 lies within |b| × 7.9e-7 of a
// whole number: for no |b| <= 1650, and first at b = ±1651
// (tests/decade_of_power_of_two_test.cpp checks both).
inline constexpr int kLog10Of2Numerator = 78913;
inline constexpr int kLog10Of2Shift = 18;
// 400 decades added before the shift and taken off after it keep the
// numerator positive, so that the shift floors, for every b >= -1328
// (1328 × 78913 < 400 × 2^18 < 1329 × 78913), and below 2^31 far beyond
// b = 1650.
inline constexpr int kDecadeOffset = 400;
inline constexpr int kLowestEstimatedPowerOfTwo = -1328;
inline constexpr int kHighestEstimatedPowerOfTwo = 1650;

// floor(b × log10 2), the decade of 2^b, for b from -1328 to 1650: every
// exponent field of a double, zeros and non-finite ones included (-1023 to
// 1024), is in range.
constexpr int decadeOfPowerOfTwo(int b) {
  assert(b >= kLowestEstimatedPowerOfTwo && b <= kHighestEstimatedPowerOfTwo);
  const auto numerator = static_cast<unsigned>(b * kLog10Of2Numerator + (kDecadeOffset << kLog10Of2Shift));
  return static_cast<int>(numerator >> kLog10Of2Shift) - kDecadeOffset;
}

}  // namespace tavrel8

#endif  // TAVREL8_DECADE_OF_POWER_OF_TWO_H
