#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "support/exact_print.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

struct PercentageCase {
  double scale, reference, value, limitPercent;
  int verdict;
  const char *limitText;
  const char *deviationText;
};

struct PercentageResult {
  int verdict;
  std::string limitText, deviationText;
};

PercentageResult check(double scale, double reference, double value, double limitPercent) {
  char limitText[TAVREL8_MATH_TEXT_CAPACITY] = "unwritten";
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY] = "unwritten";
  const int verdict = tavrel8Math_povCheckValueProc(scale, reference, value, limitPercent, limitText, deviationText);
  return {verdict, limitText, deviationText};
}

void expectCases(const PercentageCase *first, const PercentageCase *last) {
  for (const PercentageCase *c = first; c != last; ++c) {
    const PercentageResult r = check(c->scale, c->reference, c->value, c->limitPercent);
    const std::string where = "scale " + exact(c->scale) + ", reference " + exact(c->reference) + ", value " +
                              exact(c->value) + ", limit " + exact(c->limitPercent);
    EXPECT_EQ(r.verdict, c->verdict) << where;
    EXPECT_EQ(r.limitText, c->limitText) << where;
    EXPECT_EQ(r.deviationText, c->deviationText) << where;
  }
}

template <std::size_t N>
void expectCases(const PercentageCase (&cases)[N]) {
  expectCases(cases, cases + N);
}

TEST(PercentageCheck, ComparesCountsAtTheLimitsSecondDigit) {
  const PercentageCase cases[] = {
      {10, 5, 5.1, 1.5, 0, "   1.5", "    1.0"},  // 0.9999999999999964 rounds to 10 units of 0.1
      {10, 5, 6.5, 15, 0, "    15", "     15"},   // equal counts pass
      {10, 5, 6.56, 15, 1, "    15", "     16"},    {10, 5, 5.15, 1.5, 0, "   1.5", "    1.5"},
      {10, 5, 5.16, 1.5, 1, "   1.5", "    1.6"},   {100, 50, 50, 1.5, 0, "   1.5", "    0.0"},
      {1, 0, 5e-8, 0.0015, 0, "0.0015", " 0.0001"},  // 0.55 units truncate to 0, raised to 1
      {1, 0, 0.04, 0, 1, "   0.0", "    4.0"},       // a zero limit
      {1, 0, 0, -1.5, 0, "   0.0", "    0.0"},       // a negative limit, equal values
      {1, 0, 1e-9, -1.5, 1, "   0.0", "    0.1"},    // a negative limit, differing values
      {-10, 5, 5.1, 1.5, 0, "   1.5", "  -1.0"},     // a negative scale makes the deviation negative
  };
  expectCases(cases);
}

TEST(PercentageCheck, ReducesLargeCountsOneDigitAtATime) {
  const PercentageCase cases[] = {
      // 104900, 10490, 1049, 105, 11: half up at each step gives 11, not 10.
      {1, 0, 0.1049, 0.0015, 1, "0.0015", "     11"},
      // 2147483645, just below 2^31, reduces to 22 at decade 7: the overflow form.
      {1, 0, 2147483.645, 5, 1, "   5.0", ">100.0"},
      {100, 0, 99.4, 15, 1, "    15", "     99"},
      {100, 0, 99.6, 15, 1, "    15", ">100.0"},  // 99.6 rounds to 100: decade 1
      {100, 0, -150, 15, 1, "    15", "> -100.0"},
      // 21.47483647 is 2147483647 units of 1e-8, the largest count there is.
      {100, 0, -21.47483647, 5.4e-7, 1, "5.4e-07", "   -22"},
  };
  expectCases(cases);
}

TEST(PercentageCheck, RoundsHalfUpToTheLimitsResolution) {
  const PercentageCase cases[] = {
      {100, 0, 2.5, 15, 0, "    15", "      3"},    // 2.5 units: 3, not the even 2
      {100, 0, 0.25, 1.5, 0, "   1.5", "    0.3"},  // 0.25 is exact: 2.5 units of 0.1
      {100, 0, 1.45, 1.5, 0, "   1.5", "    1.5"},  // below 1.45, but ten times it rounds to 14.5
      {100, 0, -0.35, 1.5, 0, "   1.5", "  -0.4"},
  };
  expectCases(cases);
}

TEST(PercentageCheck, TakesTheOverflowOutcomeBeyondACount) {
  const PercentageCase cases[] = {
      {0, 1, 2, 1, 1, "   1.0", ">100.0"},           // a zero scale: infinite percentage
      {0, 1, 1, 1, 0, "   1.0", "    0.0"},          // a zero scale of equal values: NaN, count 0
      {1, 0, 0.001, 1e-10, 1, "1.0e-10", ">100.0"},  // 1e10 units
      {-1, 0, 2, 1, 1, "   1.0", "> -100.0"},
      {1e-300, 0, 1e10, 1, 1, "   1.0", ">100.0"},                       // the quotient overflows
      {1, 0, 1e-300, 4.9406564584124654e-324, 1, "4.9e-324", ">100.0"},  // 10^325 is infinite
  };
  expectCases(cases);
}

TEST(PercentageCheck, ANegativeZeroPercentageIsNotNegative) {
  // (0 - 0) * 100 / -1 is -0: not negative, but printed with its sign.
  const PercentageCase cases[] = {
      {-1, 0, 0, 1e-6, 0, "1.0e-06", "-0.0e+00"},
      {-1, 0, 0, 1.5, 0, "   1.5", "    0.0"},  // the fixed forms show no sign
  };
  expectCases(cases);
}

// A NaN percentage of values that differ would count one unit and pass any
// limit of at least one unit: it fails. Equal values (a zero scale, or two
// equal infinities) still pass.
// A NaN percentage of values that differ fails, and its deviation reads
// "nan" whatever form the limit takes: a count would show a deviation that
// was never measured. Values equal as passed in keep their zero deviation.
TEST(PercentageCheck, NotANumberNeverPasses) {
  const PercentageCase cases[] = {
      {10, kNaN, 5, 1.5, 1, "   1.5", "nan"},          // a NaN reference
      {10, 5, kNaN, 1.5, 1, "   1.5", "nan"},          // a NaN value
      {kNaN, 5, 5.1, 1.5, 1, "   1.5", "nan"},         // a NaN scale
      {kInf, 1e307, -1e307, 1.5, 1, "   1.5", "nan"},  // inf / inf
      {10, 5, kNaN, 0.00015, 1, "0.00015", "nan"},     // the limit's narrowest fixed form
      {10, 5, kNaN, 15, 1, "    15", "nan"},           // a whole-number limit
      {10, 5, kNaN, 0.996, 1, "   1.0", "nan"},        // a limit carried into the next decade
      {10, 5, kNaN, 0, 1, "   0.0", "nan"},            // a zero limit
      {10, 5, kNaN, 150, 1, "1.5e+02", "nan"},         // a limit of 100 or more: not the overflow form
      {10, 5, kNaN, kNaN, 1, "   0.0", "nan"},         // a NaN limit too
      {kNaN, 5, 5, 1.5, 0, "   1.5", "    0.0"},       // equal values, whatever the scale
      {0, 5, 5, 1.5, 0, "   1.5", "    0.0"},          // 0 / 0 of equal values
      {0, 5, 5, 150, 0, "1.5e+02", ">100.0"},          // 0 / 0 of equal values, a limit of 100 or more
      {10, kInf, kInf, 1.5, 0, "   1.5", "    0.0"},   // equal infinities
  };
  expectCases(cases);
}

// The sign of a NaN that arithmetic makes is the processor's choice (x86
// sets it on 0 / 0 and inf / inf, others do not; with two NaN operands each
// picks its own), and a host's NaN may carry any sign and payload: the
// exponential form, the only one that shows a NaN, writes "nan" for all.
TEST(PercentageCheck, ANotANumberDeviationReadsTheSameEverywhere) {
  const double negativeWithPayload = fromBits(0xfff8000000000abcU);
  const double signallingWithPayload = fromBits(0x7ff4000000000123U);
  const PercentageCase cases[] = {
      {0, 5, 5, 1.5e-5, 0, "1.5e-05", "nan"},                     // 0 / 0
      {kInf, 1e307, -1e307, 1.5e-5, 1, "1.5e-05", "nan"},         // -inf / inf
      {10, 5, negativeWithPayload, 1.5e-5, 1, "1.5e-05", "nan"},  // a NaN value of either sign
      {10, 5, -kNaN, 1e-7, 1, "1.0e-07", "nan"},
      {-10, kNaN, 5, 1.5e-5, 1, "1.5e-05", "nan"},
      {signallingWithPayload, 5, 5.1, 1.5e-5, 1, "1.5e-05", "nan"},
      {negativeWithPayload, -kNaN, kNaN, 1.5e-5, 1, "1.5e-05", "nan"},  // two or three NaN operands
  };
  expectCases(cases);
}

TEST(PercentageCheck, InfiniteInputs) {
  const PercentageCase cases[] = {
      {10, 5, kInf, 1.5, 1, "   1.5", ">100.0"}, {10, kInf, 5, 1.5, 1, "   1.5", "> -100.0"},
      {kInf, 5, 6, 1.5, 0, "   1.5", "    0.1"},  // 100 / inf is 0, raised to one unit
      {10, 5, 6, kInf, 1, "   0.0", "     10"},   // an infinite limit reads as 0.0 and is exceeded
      {10, 5, 5, kNaN, 0, "   0.0", "    0.0"},
  };
  expectCases(cases);
}

TEST(LimitText, TakesTheFormOfTheLimitsExponent) {
  struct LimitCase {
    double limitPercent;
    const char *text;
  } const cases[] = {
      {0.00015, "0.00015"},   {0.0015, "0.0015"}, {0.015, " 0.015"},   {0.15, "  0.15"},
      {1.5, "   1.5"},        {15, "    15"},     {150, "1.5e+02"},    {1.234e-5, "1.2e-05"},
      {9.96, "  10.0"},       {99.6, "   100"},   {0, "   0.0"},       {-1.5, "   0.0"},
      {-0.0015, "0.0000"},    {-150, "-1.5e+02"}, {1e300, "1.0e+300"}, {1.45, "   1.5"},  // 145 rounds half up to 15
      {0.375, "  0.38"},                                                                  // three digits 375
      {-1e-300, "-1.0e-300"},
  };
  for (const LimitCase &c : cases) {
    EXPECT_EQ(check(100, 0, 0, c.limitPercent).limitText, c.text) << exact(c.limitPercent);
  }
}

// 995 to 999 round to 100 units of the second digit; the two-digit forms
// would print ten times too small ("  0.100"): the carried limit takes the
// form of the next exponent instead.
TEST(LimitText, CarriesACountOf100IntoTheNextDecade) {
  struct CarryCase {
    double limitPercent;
    const char *text;
    double withinValue, beyondValue;  // scale 100, reference 0
  } const cases[] = {
      {0.996, "   1.0", 1.0, 1.05},         {0.0996, "  0.10", 0.1, 0.105}, {0.00996, " 0.010", 0.01, 0.0105},
      {0.000996, "0.0010", 0.001, 0.00105}, {0.999, "   1.0", 0.9999, 1.1}, {0.995, "   1.0", 0.995, 1.2},
  };
  for (const CarryCase &c : cases) {
    const PercentageResult within = check(100, 0, c.withinValue, c.limitPercent);
    const PercentageResult beyond = check(100, 0, c.beyondValue, c.limitPercent);
    EXPECT_EQ(within.limitText, c.text) << exact(c.limitPercent);
    EXPECT_EQ(within.verdict, 0) << exact(c.limitPercent);
    EXPECT_EQ(beyond.verdict, 1) << exact(c.limitPercent);
  }
}

TEST(DeviationText, TakesTheFormOfTheLimitsResolution) {
  struct DeviationCase {
    double value, limitPercent;  // scale 100, reference 0: the percentage is the value
    const char *text;
  } const cases[] = {
      {0.00012, 0.00015, " 0.00012"},
      {-0.00012, 0.00015, "-0.00012"},
      {0.0012, 0.0015, " 0.0012"},
      {-0.0012, 0.0015, "-0.0012"},
      {0.012, 0.015, "  0.012"},
      {-0.012, 0.015, " -0.012"},
      {0.12, 0.15, "   0.12"},
      {-0.12, 0.15, "  -0.12"},
      {1.2, 1.5, "    1.2"},
      {-1.2, 1.5, "  -1.2"},
      {-0.3, 1.5, "  -0.3"},
      {0.04, 1.5, "    0.1"},
      {12, 15, "     12"},
      {-12, 15, "   -12"},
      {99.4, 15, "     99"},
      {99.6, 15, ">100.0"},
      {-150, 15, "> -100.0"},
      {3, 150, ">100.0"},
      {1.2e-6, 1.5e-5, "1.2e-06"},
      {-1.2e-6, 1.5e-5, "-1.2e-06"},
      {0.05, 0.15, "   0.05"},
      {-0.05, 0.15, "  -0.05"},
      {0, 0.00015, " 0.00000"},
      {-2.34, 1.5, "  -2.3"},
      {-1.2e-300, 1.5e-300, "-1.2e-300"},
  };
  for (const DeviationCase &c : cases) {
    EXPECT_EQ(check(100, 0, c.value, c.limitPercent).deviationText, c.text)
        << exact(c.value) << " " << exact(c.limitPercent);
  }
}

}  // namespace
}  // namespace tavrel8_test
