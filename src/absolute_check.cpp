#include <cmath>

#include "ieee_double.h"
#include "limit_widening.h"
#include "out_of_line.h"
#include "seven_digit_rounding.h"
#include "tavrel8_math.h"

namespace {

using tavrel8::kLimitWidening;

int judge(double roundedValue, double roundedReference, bool equalInputs, double limit, double *deviation) {
  const double absoluteDeviation = std::fabs(roundedValue - roundedReference);
  const double threshold = limit * kLimitWidening;
  int verdict = threshold < absoluteDeviation ? 1 : 0;
  // A NaN compares false, which would pass a failed measurement.
  if ((std::isnan(absoluteDeviation) || std::isnan(threshold)) && !equalInputs) verdict = 1;
  if (deviation != nullptr) *deviation = absoluteDeviation;
  return verdict;
}

// Every input the fast rounding leaves undecided, and NaN limits: the exact
// route for all.
TAVREL8_OUT_OF_LINE int checkExactly(double value, double reference, double limit, double *deviation) {
  return judge(tavrel8::roundToSevenDigits(value), tavrel8::roundToSevenDigits(reference), value == reference, limit,
               deviation);
}

}  // namespace

extern "C" int TAVREL8_MATH_CALL tavrel8Math_povCheckValueAbs(double value, double reference, double limit,
                                                              double *deviation) {
  // Both roundings by scaling alone, and nothing written unless both are
  // decided, so that the common case needs no call and no stack frame.
  const double absoluteDeviation =
      std::fabs(tavrel8::roundToSevenDigitsOrNaN(value) - tavrel8::roundToSevenDigitsOrNaN(reference));
  const double threshold = limit * kLimitWidening;
  // One test for an undecided rounding (a NaN deviation) and a NaN limit, so
  // that the verdict below needs no NaN rules of its own.
  if (std::isunordered(absoluteDeviation, threshold)) return checkExactly(value, reference, limit, deviation);
  if (deviation != nullptr) *deviation = absoluteDeviation;
  return threshold < absoluteDeviation ? 1 : 0;
}
