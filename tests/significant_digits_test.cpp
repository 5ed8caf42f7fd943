// The library's significant digits and seven-digit rounding against the C
// library's formatted printing and scanning, which glibc rounds correctly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "decade_of_power_of_two.h"
#include "exact_product.h"
#include "oracle/c_library_oracle.h"
#include "powers_of_ten.h"
#include "seven_digit_rounding.h"
#include "significant_digits.h"
#include "support/exact_print.h"
#include "support/generated_inputs.h"

namespace tavrel8_test {
namespace {

constexpr int kInputs = 300000;

TEST(PowerOfTen, IsTheNearestDoubleAtEveryExponent) {
  for (int n = -307; n <= 308; ++n) {
    char text[16];
    std::snprintf(text, sizeof text, "1e%d", n);
    EXPECT_EQ(bitsOf(tavrel8::powerOfTen(n)), bitsOf(std::strtod(text, nullptr))) << "10^" << n;
  }
  EXPECT_EQ(tavrel8::powerOfTen(23), 1e23) << "the exact tie rounds to even";
  EXPECT_EQ(tavrel8::powerOfTen(309), HUGE_VAL);
  EXPECT_EQ(tavrel8::powerOfTen(325), HUGE_VAL);
}

TEST(SevenDigits, MatchesPrintingAndScanningBack) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kInputs; ++i) {
    const double x = i % 3 == 0   ? generate.exactDecimalTie(7)
                     : i % 3 == 1 ? generate.nearDecimalTie(7)
                                  : generate.anyValue();
    char text[64];
    std::snprintf(text, sizeof text, "%.6e", x);
    const double expected = scanDouble(text);
    ASSERT_EQ(bitsOf(tavrel8::roundToSevenDigits(x)), bitsOf(expected)) << exact(x) << " printed " << text;
  }
}

TEST(SevenDigits, KeepsInfinitiesAndTheSignOfNaN) {
  EXPECT_EQ(tavrel8::roundToSevenDigits(HUGE_VAL), HUGE_VAL);
  EXPECT_EQ(tavrel8::roundToSevenDigits(-HUGE_VAL), -HUGE_VAL);
  EXPECT_EQ(bitsOf(tavrel8::roundToSevenDigits(std::nan("0x123"))), 0x7ff8000000000000u);
  EXPECT_EQ(bitsOf(tavrel8::roundToSevenDigits(-std::nan("0x123"))), 0xfff8000000000000u);
}

// Each route to the read-back: the fast one, a tie, the decades beyond the
// exact powers on either side, subnormals, the largest double and zeros.
TEST(SevenDigits, ReadsBackOnEveryRoute) {
  const double cases[] = {
      1.2345675,                // near a tie, decided by the exact product
      1234567.5,                // an exact tie, to even: 1234568
      9999999.5,                // a tie that carries into the next decade
      1.234567891e-17,          // the first decade below the exact powers
      9.9999999e28,             // the last decade of exact powers, carried beyond them
      1.2345678e29,             // the first decade above them
      4.9406564584124654e-324,  // the smallest subnormal
      2.2250738585072009e-308,  // the largest subnormal
      1.7976931348623157e308,   // the largest double
      0.0,
      -0.0,
  };
  for (const double x : cases) {
    for (const double signedX : {x, -x}) {
      char text[64];
      std::snprintf(text, sizeof text, "%.6e", signedX);
      EXPECT_EQ(bitsOf(tavrel8::roundToSevenDigits(signedX)), bitsOf(scanDouble(text)))
          << exact(signedX) << " printed " << text;
    }
  }
}

// The inline rounding is the exact one wherever it decides, and NaN, the
// hand-over to the exact route, where it cannot.
TEST(SevenDigits, TheInlineRoundingIsExactOrNaN) {
  const auto expectExactOrNaN = [](double x) {
    const double decided = tavrel8::roundToSevenDigitsOrNaN(x);
    if (!std::isnan(decided)) {
      ASSERT_EQ(bitsOf(decided), bitsOf(tavrel8::roundToSevenDigits(x))) << exact(x);
    }
  };
  InputGenerator generate(runSeed() + 3);
  for (int i = 0; i < kInputs; ++i) {
    const double x = i % 4 == 0   ? generate.exactDecimalTie(7)
                     : i % 4 == 1 ? generate.nearDecimalTie(7)
                     : i % 4 == 2 ? generate.anyValue()
                                  : generate.finiteBits();
    expectExactOrNaN(x);
  }
  struct Case {
    double x;
    bool decided;
  };
  const Case cases[] = {
      {1.5, true},
      {1234567.5, true},                 // an exact tie, by the exact product
      {9999999.5, true},                 // a tie that carries into the next decade
      {9.9999999e28, true},              // carried beyond the exact powers: 10^7 × 10^22 is still one rounding
      {1.2345678e29, false},             // the first decade above the exact powers
      {1.234567e-17, false},             // the first decade below them
      {1.2345675e-30, false},            // a tie beyond them
      {0.0, false},                      // zeros, subnormals and non-finite values
      {4.9406564584124654e-324, false},  // the smallest subnormal
      {HUGE_VAL, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const Case &c : cases) {
    for (const double signedX : {c.x, -c.x}) {
      expectExactOrNaN(signedX);
      EXPECT_EQ(!std::isnan(tavrel8::roundToSevenDigitsOrNaN(signedX)), c.decided) << exact(signedX);
    }
  }
}

// Beyond 10^±22 the digits are read back in double-double, or printed where
// that sum is too near a half-way point: every decade of the double range,
// and the edges of the double-double's range.
TEST(SevenDigits, ReadsBackBeyondTheExactPowers) {
  InputGenerator generate(runSeed() + 2);
  const auto expectAsScanned = [](double x) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6e", x);
    ASSERT_EQ(bitsOf(tavrel8::roundToSevenDigits(x)), bitsOf(scanDouble(text))) << exact(x) << " printed " << text;
  };
  for (int i = 0; i < kInputs; ++i) expectAsScanned(generate.finiteBits());
  const double edges[] = {
      1e23,                     // the first inexact power
      8.7654321e-286,           // 10^-292 × digits: the first precise tail
      1.2345678e-285,           // and the decade above it
      2.0041683600089728e-292,  // 2^-969, the least product the double-double takes
      1.7976931348623157e308,   // the largest double
      9.9999999e307,            // its decade
      8.9884656743115795e307,   // 2^1023: a power of two
  };
  for (const double x : edges) {
    for (const double nearby : {std::nextafter(x, 0.0), x, std::nextafter(x, HUGE_VAL)}) expectAsScanned(nearby);
  }
}

// The engine's digits and exponent against "%.(digits - 1)e" of the same
// magnitude.
template <int kDigits>
void expectDigitsAsPrinted(double magnitude) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*e", kDigits - 1, magnitude);
  const tavrel8::SignificantDigits<kDigits> got = tavrel8::significantDigits<kDigits>(magnitude);
  const char *e = std::strchr(text, 'e');
  ASSERT_NE(e, nullptr) << text;
  double digits = text[0] - '0';
  for (int i = 2; i < kDigits + 1; ++i) digits = digits * 10 + (text[i] - '0');
  ASSERT_EQ(got.exponent, std::atoi(e + 1)) << exact(magnitude) << " printed " << text;
  ASSERT_EQ(got.digits, digits) << exact(magnitude) << " printed " << text;
}

TEST(SignificantDigits, ThreeMatchPrinting) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kInputs; ++i) {
    const double x = i % 3 == 0   ? generate.exactDecimalTie(3)
                     : i % 3 == 1 ? generate.nearDecimalTie(3)
                                  : generate.limitAtAnyForm();
    if (std::isfinite(x)) expectDigitsAsPrinted<3>(std::fabs(x));
  }
}

TEST(SignificantDigits, TwoAndSevenMatchPrinting) {
  InputGenerator generate(runSeed() + 1);
  for (int i = 0; i < kInputs; ++i) {
    const double x = i % 4 == 0   ? generate.exactDecimalTie(2)
                     : i % 4 == 1 ? generate.nearDecimalTie(2)
                     : i % 4 == 2 ? generate.finiteBits()
                                  : generate.anyValue();
    if (!std::isfinite(x)) continue;
    expectDigitsAsPrinted<2>(std::fabs(x));
    expectDigitsAsPrinted<7>(std::fabs(x));
  }
}

// Zero prints "0.00e+00"; infinities and NaN print without digits or an
// exponent. Carries and the edges of the scaling's range decide as
// printing does.
TEST(SignificantDigits, ZeroNonFiniteCarriesAndRangeEdges) {
  for (const double x : {0.0, HUGE_VAL, std::numeric_limits<double>::quiet_NaN()}) {
    const tavrel8::SignificantDigits<3> three = tavrel8::significantDigits<3>(x);
    EXPECT_EQ(three.digits, 0.0) << x;
    EXPECT_EQ(three.exponent, 0) << x;
    EXPECT_FALSE(three.fast) << x;
  }
  const double edges[] = {
      9.995,                    // carries: 1.00e+01
      9.9949999999999992,       // just below the carry
      1e-307,                   // the smallest power in the table
      9.9999999999999991e-308,  // a normal double below it
      1.0000000000000000e-306,  // the lowest decade that two and three digits scale
      1e308,                    // the largest power in the table
      1.7976931348623157e308,   // the largest double
      1e-16,                    // seven digits: the lowest decade they scale
      9.9999999999999998e-17,   // seven digits: just below it
      9.9999994999999999e28,    // seven digits: the highest decade they scale
      1e29,                     // seven digits: just above it
  };
  for (const double x : edges) {
    expectDigitsAsPrinted<2>(x);
    expectDigitsAsPrinted<3>(x);
    expectDigitsAsPrinted<7>(x);
  }
  EXPECT_TRUE(tavrel8::significantDigits<3>(1.5).fast);
  EXPECT_TRUE(tavrel8::significantDigits<3>(1.125).fast) << "an exact tie, decided by the exact product";
  EXPECT_FALSE(tavrel8::significantDigits<3>(1.125e-30).fast) << "a tie beyond the exact powers, printed";
  EXPECT_FALSE(tavrel8::significantDigits<7>(1.5e-305).fast) << "beyond the powers seven digits scale with";
}

// Every exact tie of three digits at a decade where the scaling power is
// exact (1.125, 0.0625 are not both: 0.0625 has four digits), and every power
// of two, whose decade the exponent bits estimate.
TEST(SignificantDigits, PowersOfTwoAndThreeDigitTies) {
  for (int b = -1074; b <= 1023; ++b) {
    const double x = std::ldexp(1.0, b);
    expectDigitsAsPrinted<2>(x);
    expectDigitsAsPrinted<3>(x);
    expectDigitsAsPrinted<7>(x);
  }
  for (int d = 1000; d < 10000; d += 10) {
    for (int e = -3; e <= 3; ++e) expectDigitsAsPrinted<3>((d + 5) * std::pow(2.0, e) / 8.0);
  }
}

#ifndef NDEBUG
// The preconditions are asserts, checked by the builds that keep them (the
// sanitizer build's differential runs them on a million inputs).
TEST(Preconditions, FailLoudly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(tavrel8::exactPowerOfTen(23), "kLargestExactPowerOfTen");
  EXPECT_DEATH(tavrel8::powerOfTenInTable(309), "kLargestPowerOfTen");
  EXPECT_DEATH(tavrel8::productMinus(3.0, 1.0, 1.0), "2.0 \\* c");
  EXPECT_DEATH(tavrel8::decadeOfPowerOfTwo(1651), "kHighestEstimatedPowerOfTwo");
}
#endif

}  // namespace
}  // namespace tavrel8_test
