// The library's decimal rounding against the C library's formatted printing
// and scanning, which glibc rounds correctly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "decimal_rounding.h"
#include "oracle/c_library_oracle.h"
#include "support/exact_print.h"
#include "support/generated_inputs.h"

namespace tavrel8_test {
namespace {

// Checks decimal rounding bit for bit against text that the C library prints and scans back.
// Powers of ten are compared at each exponent from -307 to 308, the two digit roundings on
// generated inputs. Each generated test builds its own generator from the run's seed, so none
// depends on which tests ran before it.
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
    // Six decimals after the leading digit make seven significant ones: 1234567.5, an exact tie,
    // prints as 1.234568e+06, the even neighbour.
    std::snprintf(text, sizeof text, "%.6e", x);
    const double expected = scanDouble(text);
    // Comparing bits rather than values also tells -0 from 0.
    ASSERT_EQ(bitsOf(tavrel8::roundToSevenDigits(x)), bitsOf(expected)) << exact(x) << " printed " << text;
  }
}

TEST(SevenDigits, KeepsInfinitiesAndTheSignOfNaN) {
  EXPECT_EQ(tavrel8::roundToSevenDigits(HUGE_VAL), HUGE_VAL);
  EXPECT_EQ(tavrel8::roundToSevenDigits(-HUGE_VAL), -HUGE_VAL);
  // The payload 0x123 must be gone from the result: only the quiet NaN pattern and the sign bit
  // remain.
  EXPECT_EQ(bitsOf(tavrel8::roundToSevenDigits(std::nan("0x123"))), 0x7ff8000000000000u);
  EXPECT_EQ(bitsOf(tavrel8::roundToSevenDigits(-std::nan("0x123"))), 0xfff8000000000000u);
}

TEST(ThreeDigits, MatchesTheExponentAndDigitsPrinted) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kInputs; ++i) {
    const double x = i % 3 == 0   ? generate.exactDecimalTie(3)
                     : i % 3 == 1 ? generate.nearDecimalTie(3)
                                  : generate.limitAtAnyForm();
    char text[64];
    std::snprintf(text, sizeof text, "%.2e", x);
    const tavrel8::ThreeDigitScientific got = tavrel8::roundToThreeDigits(x);
    const char *e = std::strchr(text, 'e');
    ASSERT_EQ(got.exponent, std::atoi(e + 1)) << exact(x) << " printed " << text;
    // Skips the point at text[1]. 999.5 prints as 1.00e+03, so a carry gives digits 100 and
    // exponent 3, not 1000 and 2. A minus sign would shift these positions; for x not above zero
    // the expected digits are 0.
    const int digits = x > 0 ? (text[0] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0') : 0;
    ASSERT_EQ(got.digits, digits) << exact(x) << " printed " << text;
  }
}

}  // namespace
}  // namespace tavrel8_test
