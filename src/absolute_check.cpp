#include <cmath>

#include "ieee_double.h"
#include "seven_digit_rounding.h"
#include "tavrel8_math.h"

namespace {

// Widens the limit by one part in a thousand million, so that a difference of
// seven-digit values that is the limit in decimal (1.1 - 1.0 against 0.1)
// passes although its double is a little larger.
constexpr double kLimitWidening = 1.000000001;

}  // namespace

extern "C" int TAVREL8_MATH_CALL tavrel8Math_povCheckValueAbs(double value, double reference, double limit,
                                                              double *deviation) {
  const double absoluteDeviation =
      std::fabs(tavrel8::roundToSevenDigits(value) - tavrel8::roundToSevenDigits(reference));
  const double threshold = limit * kLimitWidening;
  int verdict = threshold < absoluteDeviation ? 1 : 0;
  // A NaN compares false, which would pass a failed measurement.
  if ((std::isnan(absoluteDeviation) || std::isnan(threshold)) && !(value == reference)) verdict = 1;
  if (deviation != nullptr) *deviation = absoluteDeviation;
  return verdict;
}
