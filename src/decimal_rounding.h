// Decimal rounding of doubles, exact and independent of the locale.
#ifndef TAVREL8_DECIMAL_ROUNDING_H
#define TAVREL8_DECIMAL_ROUNDING_H

#include "ieee_double.h"
#include "powers_of_ten.h"

namespace tavrel8 {

// x rounded to seven significant digits and read back: the nearest double to
// x printed with "%.6e" (ties of the exact binary value to even). Infinities
// stay; a NaN becomes the default quiet NaN with the sign of x, as reading
// "nan" or "-nan" back gives.
double roundToSevenDigits(double x);

// x printed with "%.2e", taken apart: the decimal exponent, and the three
// digits as one number (150 for 1.50e+00). A zero or negative x has digits 0;
// a non-finite x has exponent 0 and digits 0.
struct ThreeDigitScientific {
  int exponent;
  int digits;
};
ThreeDigitScientific roundToThreeDigits(double x);

}  // namespace tavrel8

#endif  // TAVREL8_DECIMAL_ROUNDING_H
