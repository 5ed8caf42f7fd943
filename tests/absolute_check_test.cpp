#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/exact_print.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct AbsoluteCase {
  double value, reference, limit;
  int verdict;
  double deviation;
};

void expectCase(const AbsoluteCase &c) {
  double deviation = -1.0;
  const int verdict = tavrel8Math_povCheckValueAbs(c.value, c.reference, c.limit, &deviation);
  EXPECT_EQ(verdict, c.verdict) << exact(c.value) << " " << exact(c.reference) << " " << exact(c.limit);
  EXPECT_EQ(bitsOf(deviation), bitsOf(c.deviation)) << exact(deviation) << " expected " << exact(c.deviation);
}

TEST(AbsoluteCheck, RoundsBothValuesToSevenDigitsAndWidensTheLimit) {
  const AbsoluteCase cases[] = {
      {1.23456789, 1.2345, 0.0001, 0, 6.800000000017903e-05},             // 1.234568 - 1.2345
      {1.1, 1.0, 0.1, 0, 0.10000000000000009},                            // above 0.1, within 0.1 * 1.000000001
      {1.00000015, 1.0, 0.0, 0, 0.0},                                     // both read 1.000000
      {123456789, 123456700, 0.0, 1, 100.0},                              // 123456800 - 123456700
      {1.0, 2.0, -1.0, 1, 1.0},                                           // a negative limit fails everything
      {5.0, 5.0, -1e-300, 1, 0.0},                                        // even equal values
      {1.0000005, 1.0, 0.0, 1, 0x1.0c6f7a0bp-20},                         // the double is just above the tie: 1.000001
      {0.1, 0.2, 0.1, 0, 0.1},                                            // 0.2 - 0.1 is the double 0.1
      {-0.0, 0.0, 0.0, 0, 0.0},                                           // |-0 - 0| is +0
      {4.9406564584124654e-324, 0.0, 0.0, 1, 4.9406564584124654e-324},    // subnormals survive the round trip
      {1.7976931348623157e308, -1.7976931348623157e308, 1e308, 1, kInf},  // the difference overflows
  };
  for (const AbsoluteCase &c : cases) expectCase(c);
}

TEST(AbsoluteCheck, ADeviationEqualToTheThresholdPasses) {
  // 0x1.fffffff768fap-1 * 1.000000001 is exactly 1: the threshold equals the
  // deviation of 1 from 0. One ulp less and it does not.
  const AbsoluteCase cases[] = {
      {1.0, 0.0, 0x1.fffffff768fap-1, 0, 1.0},
      {1.0, 0.0, 0x1.fffffff768f9fp-1, 1, 1.0},
      {0.0, -1.0, 0x1.fffffff768fap-1, 0, 1.0},
      // -7305000000.000002 and 859664 round to values exactly the threshold apart.
      {-0x1.b369744000002p+32, 0x1.a3c2p+19, 0x1.b3769248b1b32p+32, 0, 7305859664.0},
  };
  for (const AbsoluteCase &c : cases) expectCase(c);
}

TEST(AbsoluteCheck, ExchangingValueAndReferenceChangesNothing) {
  const double values[] = {1.23456789, -2.5e-7, 123456789.0, 0.1, 1e300, -0.0, 7.0000005};
  for (double a : values) {
    for (double b : values) {
      double ab = 0.0, ba = 0.0;
      const double limit = 1e-7;
      EXPECT_EQ(tavrel8Math_povCheckValueAbs(a, b, limit, &ab), tavrel8Math_povCheckValueAbs(b, a, limit, &ba));
      EXPECT_EQ(bitsOf(ab), bitsOf(ba)) << exact(a) << " " << exact(b);
    }
  }
}

// A NaN compares false, so the plain comparison would pass any NaN: those
// fail unless the two values are equal as passed in.
TEST(AbsoluteCheck, NotANumberNeverPasses) {
  struct NaNCase {
    double value, reference, limit;
    int verdict;
  } const cases[] = {
      {kNaN, 1.0, 1.0, 1},   {1.0, kNaN, 1.0, 1},  {kNaN, kNaN, 1.0, 1},    {1.0, 1.0 + 1e-9, kNaN, 1},
      {1.0, 1.0, kNaN, 0},   {kInf, kInf, 0.0, 0}, {-kInf, -kInf, kNaN, 0}, {kInf, -kInf, 1.0, 1},
      {kInf, 1.0, kInf, 0},  // an infinite deviation within an infinite limit
      {kInf, 1.0, 1e308, 1},
  };
  for (const NaNCase &c : cases) {
    double deviation = 0.0;
    EXPECT_EQ(tavrel8Math_povCheckValueAbs(c.value, c.reference, c.limit, &deviation), c.verdict)
        << exact(c.value) << " " << exact(c.reference) << " " << exact(c.limit);
  }
}

TEST(AbsoluteCheck, StoresTheDeviationOfNonFiniteValues) {
  double deviation = 0.0;
  tavrel8Math_povCheckValueAbs(kInf, 1.0, 1.0, &deviation);
  EXPECT_EQ(deviation, kInf);
  tavrel8Math_povCheckValueAbs(kInf, kInf, 1.0, &deviation);
  EXPECT_TRUE(std::isnan(deviation));
  EXPECT_FALSE(std::signbit(deviation)) << "fabs clears the sign";
  tavrel8Math_povCheckValueAbs(-kNaN, 1.0, 1.0, &deviation);
  EXPECT_TRUE(std::isnan(deviation));
}

}  // namespace
}  // namespace tavrel8_test
