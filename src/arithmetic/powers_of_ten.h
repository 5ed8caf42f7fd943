// Powers of ten as doubles, without pow: the nearest double to every power
// that the checks ask for, looked up.
#ifndef TAVREL8_POWERS_OF_TEN_H
#define TAVREL8_POWERS_OF_TEN_H

#include <cassert>
#include <iterator>
#include <limits>

namespace tavrel8 {

inline constexpr double kNearestPowersOfTen[] = {
#include "powers_of_ten.inc"
};
inline constexpr int kSmallestPowerOfTen = -307;
inline constexpr int kLargestPowerOfTen = kSmallestPowerOfTen + static_cast<int>(std::size(kNearestPowersOfTen)) - 1;
static_assert(kLargestPowerOfTen == 308, "the table ends at the largest finite power of ten");

// RN(10^n - kNearestPowersOfTen[n]), what of 10^n its nearest
// double leaves out, for the same n: 0 for the exact powers.
inline constexpr double kPowerOfTenTails[] = {
#include "powers_of_ten_tails.inc"
};
static_assert(std::size(kPowerOfTenTails) == std::size(kNearestPowersOfTen), "a tail for every power");
// From 10^-291 on, head + tail is within 2^-106 × head of 10^n
// (scripts/generate_powers_of_ten.py asserts it for every entry).
inline constexpr int kFirstPreciseTail = -291;

// 10^n = 2^n × 5^n is a double exactly while 5^n fits in 53 bits:
// 5^22 < 2^53 < 5^23.
inline constexpr int kLargestExactPowerOfTen = 22;

// The double nearest to 10^n: +infinity above 10^308, 0 below 10^-307 (the
// percentage check never asks for those, see its comments).
inline double powerOfTen(int n) {
  if (n > kLargestPowerOfTen) return std::numeric_limits<double>::infinity();
  if (n < kSmallestPowerOfTen) return 0.0;
  return kNearestPowersOfTen[n - kSmallestPowerOfTen];
}

// The nearest double to 10^n, for kSmallestPowerOfTen <= n <= kLargestPowerOfTen.
inline double powerOfTenInTable(int n) {
  assert(n >= kSmallestPowerOfTen && n <= kLargestPowerOfTen);
  return kNearestPowersOfTen[n - kSmallestPowerOfTen];
}

// 10^n itself, for 0 <= n <= kLargestExactPowerOfTen.
inline double exactPowerOfTen(int n) {
  assert(n >= 0 && n <= kLargestExactPowerOfTen);
  return kNearestPowersOfTen[n - kSmallestPowerOfTen];
}

}  // namespace tavrel8

#endif  // TAVREL8_POWERS_OF_TEN_H
