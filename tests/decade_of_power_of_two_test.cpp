// The decade estimate from a double's exponent bits against log10.
#include <gtest/gtest.h>

#include <cmath>

#include "decade_of_power_of_two.h"

namespace tavrel8_test {
namespace {

// floor(b × log10 2) from the library's log10: b × log10 2 stays 4.5e-4 or
// more from every whole number for 0 < |b| <= 1651, far beyond the error of
// the double product, so its floor is exact.
int decadeFromLog10(int b) {
  const double decade = b * std::log10(2.0);
  return static_cast<int>(std::floor(decade));
}

TEST(DecadeOfPowerOfTwo, IsExactOverItsWholeRange) {
  for (int b = tavrel8::kLowestEstimatedPowerOfTwo; b <= tavrel8::kHighestEstimatedPowerOfTwo; ++b) {
    ASSERT_EQ(tavrel8::decadeOfPowerOfTwo(b), decadeFromLog10(b)) << "2^" << b;
  }
}

// The stated bound is where the fraction first fails: at ±1651, not before.
TEST(DecadeOfPowerOfTwo, FractionFirstFailsAt1651) {
  const auto estimate = [](int b) {
    return static_cast<int>(
        std::floor(b * static_cast<double>(tavrel8::kLog10Of2Numerator) / std::ldexp(1.0, tavrel8::kLog10Of2Shift)));
  };
  for (int b = -1650; b <= 1650; ++b) ASSERT_EQ(estimate(b), decadeFromLog10(b)) << "2^" << b;
  EXPECT_NE(estimate(1651), decadeFromLog10(1651));
  EXPECT_NE(estimate(-1651), decadeFromLog10(-1651));
}

// The offset that keeps the shifted numerator positive reaches exactly to
// the lowest b stated.
TEST(DecadeOfPowerOfTwo, OffsetKeepsTheNumeratorPositive) {
  const long long offset = static_cast<long long>(tavrel8::kDecadeOffset) << tavrel8::kLog10Of2Shift;
  EXPECT_GE(tavrel8::kLowestEstimatedPowerOfTwo * static_cast<long long>(tavrel8::kLog10Of2Numerator) + offset, 0);
  EXPECT_LT((tavrel8::kLowestEstimatedPowerOfTwo - 1) * static_cast<long long>(tavrel8::kLog10Of2Numerator) + offset,
            0);
}

}  // namespace
}  // namespace tavrel8_test
