/*
 * Makes readings and ranges from whole mantissas and powers of ten, converting through decimal
 * text so that each is the double nearest to its decimal.
 */
#include "support/readings.h"

#include <cstdint>
#include <cstdio>

namespace tavrel8_test {
namespace {

// The steps instruments' ranges come in.
constexpr unsigned long long kRangeSteps[] = {1, 2, 5};
constexpr std::uint64_t kRangeStepCount = sizeof kRangeSteps / sizeof kRangeSteps[0];

}  // namespace

double reading(InputGenerator &generate, int digits, int leadingExponent) {
  std::uint64_t smallest = 1;
  for (int i = 1; i < digits; ++i) smallest *= 10;
  // Three digits give 100 + 0 to 899, so the first digit is never 0.
  const std::uint64_t mantissa = smallest + generate.below(9 * smallest);
  return decimalNumber(mantissa, leadingExponent - (digits - 1));
}

double asReading(double x, int digits) {
  char text[48];
  // One digit stands before the point, hence digits - 1 decimals: 1234.5678 at five digits becomes
  // 1234.6.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, x);
  return fromText(text);
}

double measuringRange(InputGenerator &generate, int lowDecade, int highDecade) {
  const unsigned long long step = kRangeSteps[generate.below(kRangeStepCount)];
  return decimalNumber(step, generate.between(lowDecade, highDecade));
}

}  // namespace tavrel8_test
