// The percentage check's deviation, written once for the library, the
// checker and the array checks, which all report it.
#ifndef TAVREL8_PERCENTAGE_DEVIATION_H
#define TAVREL8_PERCENTAGE_DEVIATION_H

#include "ieee_double.h"

namespace tavrel8 {

// Hundredths of the scale.
inline constexpr double kPercent = 100.0;

// ((value - reference) × 100) / scale, each operation rounded on its own in
// this order: the difference, then the product, then the quotient. A zero
// scale gives an infinity by the signs, or NaN for equal values.
inline double percentageDeviation(double scale, double reference, double value) {
  return ((value - reference) * kPercent) / scale;
}

}  // namespace tavrel8

#endif  // TAVREL8_PERCENTAGE_DEVIATION_H
