// Decimal rounding of doubles, exact and independent of the locale. Most
// doubles are rounded by scaling with an exact power of ten, inline where the
// checks call it; the rest through their decimal text.
#ifndef TAVREL8_DECIMAL_ROUNDING_H
#define TAVREL8_DECIMAL_ROUNDING_H

#include <cmath>

#include "ieee_double.h"
#include "leading_digits.h"
#include "powers_of_ten.h"

namespace tavrel8 {

// x printed with "%.2e", taken apart: the decimal exponent, and the three
// digits as one number (150 for 1.50e+00). A zero or negative x has digits 0;
// a non-finite x has exponent 0 and digits 0.
struct ThreeDigitScientific {
  int exponent;
  int digits;
};

// The same roundings through the decimal text: for every double, and slow.
double sevenDigitsThroughText(double x);
ThreeDigitScientific threeDigitsThroughText(double x);

// x rounded to seven significant digits and read back: the nearest double to
// x printed with "%.6e" (ties of the exact binary value to even). Infinities
// stay; a NaN becomes the default quiet NaN with the sign of x, as reading
// "nan" or "-nan" back gives.
inline double roundToSevenDigits(double x) {
  const ScaledDigits seven = scaledDigits<7, ScalingRange::kExactPowers>(std::fabs(x));
  if (!seven.found()) return x == 0.0 ? x : sevenDigitsThroughText(x);  // 0 reads back as itself
  // The digits and the power of ten are exact, so one division or
  // multiplication, rounded to nearest, gives the double nearest to the
  // seven-digit decimal: what reading its text back gives.
  const double rounded =
      seven.shift >= 0 ? seven.digits / exactPowerOfTen(seven.shift) : seven.digits * exactPowerOfTen(-seven.shift);
  return std::copysign(rounded, x);
}

// Three digits rounded up past 999: 9.995 prints as 1.00e+01.
inline constexpr int kThreeDigitCarry = 1000;

inline ThreeDigitScientific roundToThreeDigits(double x) {
  const ScaledDigits three = scaledDigits<3, ScalingRange::kAllPowers>(std::fabs(x));
  if (!three.found()) return x == 0.0 ? ThreeDigitScientific{0, 0} : threeDigitsThroughText(x);  // "0.00e+00"
  const int digits = static_cast<int>(three.digits);
  const int exponent = 2 - three.shift;
  if (digits == kThreeDigitCarry) return {exponent + 1, x > 0.0 ? kThreeDigitCarry / 10 : 0};
  return {exponent, x > 0.0 ? digits : 0};
}

}  // namespace tavrel8

#endif  // TAVREL8_DECIMAL_ROUNDING_H
