// On 32-bit x86 the x87 unit's precision is whatever the host left: 53 bits
// on Windows by default, 64 bits under Wine and in some hosts. The library
// computes in SSE2, and the conversions of the C++ run-time linked into it
// must not depend on that setting either: both give exactly the same results.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/recorded_results.h"
#include "support/x87_control_word.h"

namespace tavrel8_test {
namespace {

constexpr int kInputs = 200000;

// Seven-digit decimals d.dddddd * 10^e, for e over the exponents where the
// rounding can read them back with one exact power of ten and beyond; every
// 331st digit string (a prime stride) of each decade.
constexpr int kFirstDecadeExponent = -30;
constexpr int kLastDecadeExponent = 40;
constexpr long kDigitStride = 331;

std::vector<RecordedResult> runWithControlWord(const std::vector<RecordedInput> &inputs, unsigned short word) {
  X87ControlWord setting(word);
  return runBothChecks(inputs);
}

TEST(X87Precision, ExtendedPrecisionChangesNothing) {
  const std::vector<RecordedInput> inputs = recordedInputs(runSeed(), kInputs);
  const std::vector<RecordedResult> atDouble = runWithControlWord(inputs, kDoublePrecision);
  EXPECT_TRUE(sameResults(inputs, runWithControlWord(inputs, kExtendedPrecision), atDouble));
}

std::vector<double> sevenDigitDecimals() {
  X87ControlWord setting(kDoublePrecision);  // strtod itself reads correctly at 53 bits
  std::vector<double> decimals;
  for (int exponent = kFirstDecadeExponent; exponent <= kLastDecadeExponent; ++exponent) {
    for (long digits = 1000000; digits < 10000000; digits += kDigitStride) {
      char text[32];
      std::snprintf(text, sizeof text, "%ld.%06lde%d", digits / 1000000, digits % 1000000, exponent);
      decimals.push_back(std::strtod(text, nullptr));
    }
  }
  return decimals;
}

std::vector<std::uint64_t> roundedThroughTheAbsoluteCheck(const std::vector<double> &values, unsigned short word) {
  X87ControlWord setting(word);
  std::vector<std::uint64_t> rounded;
  rounded.reserve(values.size());
  for (const double x : values) {
    double deviation = 0.0;
    tavrel8Math_povCheckValueAbs(x, 0.0, 0.0, &deviation);
    rounded.push_back(bitsOf(deviation));
  }
  return rounded;
}

// Reading a seven-digit decimal back once went through an x87 multiplication
// that rounded twice at 64-bit precision: 4.886935e24 became 0x1.02b651bd7a2bep+82.
TEST(X87Precision, SevenDigitDecimalsRoundTheSameAtBothPrecisions) {
  const std::vector<double> decimals = sevenDigitDecimals();
  const std::vector<std::uint64_t> atDouble = roundedThroughTheAbsoluteCheck(decimals, kDoublePrecision);
  const std::vector<std::uint64_t> atExtended = roundedThroughTheAbsoluteCheck(decimals, kExtendedPrecision);
  for (std::size_t i = 0; i < decimals.size(); ++i) {
    ASSERT_EQ(atExtended[i], atDouble[i]) << exact(decimals[i]) << " at 64-bit x87 precision";
    ASSERT_EQ(atDouble[i], bitsOf(decimals[i])) << exact(decimals[i]) << " is its own seven-digit rounding";
  }
}

}  // namespace
}  // namespace tavrel8_test
