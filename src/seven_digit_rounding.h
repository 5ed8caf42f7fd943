// A double rounded to seven significant digits and read back: the nearest
// double to it printed with "%.6e" (ties of the exact binary value to even),
// exactly and independent of the locale.
#ifndef TAVREL8_SEVEN_DIGIT_ROUNDING_H
#define TAVREL8_SEVEN_DIGIT_ROUNDING_H

#include <cassert>
#include <cmath>

#include "powers_of_ten.h"
#include "significant_digits.h"

namespace tavrel8 {
namespace seven_digit_detail {

using significant_digits_detail::FastRange;

constexpr int kDigits = 7;

// Decimal exponents whose seven digits read back with exact powers of ten:
// digits × 10^(exponent - 6), with 10^-22 to 10^22. The fast path's digits
// are all among them, carries included.
constexpr int kFirstExactExponent = kDigits - 1 - kLargestExactPowerOfTen;
constexpr int kLastExactExponent = kDigits - 1 + kLargestExactPowerOfTen;
static_assert(kDigits - 1 - FastRange<kDigits>::kLowestShift + 1 <= kLastExactExponent, "a carry reads back exactly");

// The power of ten to multiply the digits by and the one to divide them by,
// one of them 1: both operations together round once (× 1 and ÷ 1 are
// exact), so the result is the double nearest to the decimal, which is what
// reading its text back gives, without a branch on the exponent's sign.
struct ReadBack {
  double multiplier, divisor;
};
struct ReadBacks {
  ReadBack byExponent[kLastExactExponent - kFirstExactExponent + 1];
};
constexpr ReadBacks kReadBacks = [] {
  ReadBacks table{};
  for (int e = kFirstExactExponent; e <= kLastExactExponent; ++e) {
    const int power = e - (kDigits - 1);
    const double exact = kNearestPowersOfTen[(power < 0 ? -power : power) - kSmallestPowerOfTen];
    table.byExponent[e - kFirstExactExponent] = power < 0 ? ReadBack{1.0, exact} : ReadBack{exact, 1.0};
  }
  return table;
}();

inline double readBackExactly(const SignificantDigits<kDigits> &seven) {
  assert(seven.exponent >= kFirstExactExponent && seven.exponent <= kLastExactExponent);
  const ReadBack &power = kReadBacks.byExponent[seven.exponent - kFirstExactExponent];
  return seven.digits * power.multiplier / power.divisor;
}

// What the fast path left: zeros, infinities, NaN, near halves and the
// decades beyond exact powers.
double roundOtherwise(double x, const SignificantDigits<kDigits> &seven);

}  // namespace seven_digit_detail

// x rounded by the fast path alone, or fast == false where only the exact
// route (roundToSevenDigits) decides.
struct FastSevenDigits {
  double rounded;
  bool fast;
};

inline FastSevenDigits roundToSevenDigitsFast(double x) {
  const SignificantDigits<7> seven = scaledDigits<7>(std::fabs(x));
  return {std::copysign(seven_digit_detail::readBackExactly(seven), x), seven.fast};
}

// Every double. Infinities stay; a NaN becomes the default quiet NaN with
// the sign of x, as reading "nan" or "-nan" back gives.
inline double roundToSevenDigits(double x) {
  const SignificantDigits<7> seven = significantDigits<7>(std::fabs(x));
  if (!seven.fast) return seven_digit_detail::roundOtherwise(x, seven);
  return std::copysign(seven_digit_detail::readBackExactly(seven), x);
}

}  // namespace tavrel8

#endif  // TAVREL8_SEVEN_DIGIT_ROUNDING_H
