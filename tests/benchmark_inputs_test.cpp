// The benchmark's mixes of inputs: the powers of ten they are built with,
// and that each mix reaches the forms and cases it is meant to time, by the
// C-library oracle's results. A mix that lost a form would still time
// something, only not what its figures claim.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "oracle/c_library_oracle.h"
#include "support/benchmark_mixes.h"
#include "support/generated_inputs.h"
#include "support/readings.h"
#include "support/text_forms.h"

namespace tavrel8_test {
namespace {

// The most significant digits a plain reading has.
constexpr int kMostReadingDigits = 9;
// The least share of inputs each verdict has, where a mix claims both are
// common.
constexpr double kLeastVerdictShare = 0.25;

// 10^n is exact in a double up to 10^22.
constexpr int kLargestExactPowerOfTen = 22;

const InputMix &mixNamed(const std::string &name) {
  for (const InputMix &mix : benchmarkMixes()) {
    if (mix.name == name) return mix;
  }
  ADD_FAILURE() << "no mix " << name;
  return benchmarkMixes().front();
}

// x is exactly a decimal of digits + 1 significant digits ending in 5: the
// digits-digit rounding is an exact tie.
bool isExactTie(double x, int digits) {
  if (x == 0.0 || !std::isfinite(x)) return false;
  char text[96];
  // Every decimal digit of the ties generated (at most 40), and zeros after.
  std::snprintf(text, sizeof text, "%.60e", std::fabs(x));
  const std::string t = text;
  const std::size_t tieDigit = static_cast<std::size_t>(digits) + 1;  // past the point
  if (t[tieDigit] != '5') return false;
  return t.find_first_not_of('0', tieDigit + 1) == t.find('e');
}

// The fewest significant digits that write x exactly (9 or more: 9).
int readingDigits(double x) {
  for (int digits = 1; digits < kMostReadingDigits; ++digits) {
    if (asReading(x, digits) == x) return digits;
  }
  return kMostReadingDigits;
}

struct Tally {
  std::map<std::string, int> reached;
  int inputs = 0;

  void count(const std::string &what) { ++reached[what]; }
  int operator[](const std::string &what) const {
    const auto found = reached.find(what);
    return found == reached.end() ? 0 : found->second;
  }
  double share(const std::string &what) const { return static_cast<double>((*this)[what]) / inputs; }
  void print(const std::string &title) const {
    std::printf("%s, %d inputs:\n", title.c_str(), inputs);
    for (const auto &entry : reached) std::printf("%8d  %s\n", entry.second, entry.first.c_str());
  }
};

Tally tallyPercentage(const std::vector<PercentageInput> &inputs) {
  Tally tally;
  for (const PercentageInput &in : inputs) {
    ++tally.inputs;
    const OraclePercentage oracle = oraclePercentageCheck(in.scale, in.reference, in.value, in.limitPercent);
    tally.count(limitForm(oracle));
    tally.count(deviationForm(oracle.deviationText));
    tally.count(oracle.verdict == 1 ? "verdict 1" : "verdict 0");
    if (countBeyond32Bits(oracle)) tally.count("count beyond 2^31");
    if (isExactTie(in.limitPercent, 3)) tally.count("limit an exact tie of three digits");
    if (in.value == in.reference) tally.count("equal values");
  }
  return tally;
}

Tally tallyAbsolute(const std::vector<AbsoluteInput> &inputs) {
  Tally tally;
  for (const AbsoluteInput &in : inputs) {
    ++tally.inputs;
    const OracleAbsolute oracle = oracleAbsoluteCheck(in.value, in.reference, in.limit);
    tally.count(oracle.verdict == 1 ? "verdict 1" : "verdict 0");
    if (isExactTie(in.value, 7)) tally.count("value an exact tie of seven digits");
    if (in.value == in.reference) tally.count("equal values");
    if (std::fabs(in.value) > 1e100) tally.count("value beyond 1e100");
    if (in.limit < std::fabs(in.value)) tally.count("limit below the value");
  }
  return tally;
}

TEST(BenchmarkInputs, TenToTheIsThePowerOfTenNearest) {
  double exact = 1.0;
  for (int n = 0; n <= kLargestExactPowerOfTen; ++n, exact *= 10.0) EXPECT_EQ(tenToThe(n), exact) << n;
  // Beyond, within half an ulp (10^-16 relative): fifteen digits read 1 and
  // zeros.
  for (int n = -307; n <= 308; ++n) {
    char expected[32];
    char printed[32];
    std::snprintf(expected, sizeof expected, "1.00000000000000e%+03d", n);
    std::snprintf(printed, sizeof printed, "%.14e", tenToThe(n));
    EXPECT_STREQ(printed, expected) << n;
  }
  EXPECT_EQ(decimalNumber(123, -2), 1.23);
  EXPECT_EQ(decimalNumber(5, 0), 5.0);
}

TEST(BenchmarkInputs, MixesHaveTheirNamesAndSizes) {
  ASSERT_EQ(benchmarkMixes().size(), 2u);
  for (const InputMix &mix : benchmarkMixes()) {
    EXPECT_EQ(mix.absolute.size(), kMixInputs) << mix.name;
    EXPECT_EQ(mix.percentage.size(), kMixInputs) << mix.name;
  }
  EXPECT_EQ(benchmarkMixes()[0].name, "realistic");
  EXPECT_EQ(benchmarkMixes()[1].name, "plain");
}

// Every limit form, fixed and exponential, each also carried to a count of
// 100; every deviation form of either sign; the overflow through a count
// beyond 2^31 as well as through the reduction; limit ties; equal values.
TEST(BenchmarkInputs, RealisticPercentageReachesEveryFormAndCase) {
  const Tally tally = tallyPercentage(mixNamed("realistic").percentage);
  tally.print("realistic percentage");
  for (const std::string limit :
       {"limit exponent -4", "limit exponent -3", "limit exponent -2", "limit exponent -1", "limit exponent 0",
        "limit exponent 1", "limit exponential, large", "limit exponential, small"}) {
    EXPECT_GT(tally[limit], 0) << limit;
    EXPECT_GT(tally[limit + ", count 100"], 0) << limit << ", count 100";
  }
  for (const std::string sign : {"positive", "negative"}) {
    for (const std::string &form : {"deviation overflow, " + sign, "deviation exponential, " + sign,
                                    "deviation " + sign + " whole", "deviation " + sign + ", decimals 1",
                                    "deviation " + sign + ", decimals 2", "deviation " + sign + ", decimals 3",
                                    "deviation " + sign + ", decimals 4", "deviation " + sign + ", decimals 5"}) {
      EXPECT_GT(tally[form], 0) << form;
    }
  }
  EXPECT_GT(tally["count beyond 2^31"], 0);
  EXPECT_GT(tally["limit an exact tie of three digits"], 0);
  EXPECT_GT(tally["equal values"], 0);
  EXPECT_GE(tally.share("verdict 0"), kLeastVerdictShare);
  EXPECT_GE(tally.share("verdict 1"), kLeastVerdictShare);
}

// Ordinary limits a few decades below the value, so that either verdict is
// common; exact ties of the seven digits, equal values, any double.
TEST(BenchmarkInputs, RealisticAbsoluteReachesItsCases) {
  const Tally tally = tallyAbsolute(mixNamed("realistic").absolute);
  tally.print("realistic absolute");
  EXPECT_GE(tally.share("limit below the value"), 0.8);
  EXPECT_GE(tally.share("verdict 0"), kLeastVerdictShare);
  EXPECT_GE(tally.share("verdict 1"), kLeastVerdictShare);
  EXPECT_GT(tally["value an exact tie of seven digits"], 0);
  EXPECT_GT(tally["equal values"], 0);
  EXPECT_GT(tally["value beyond 1e100"], 0);
}

// Readings of at most nine digits, every fixed limit form and no other, no
// carried limit and no count beyond 2^31; deviations in the fixed forms
// mostly, and either verdict common.
TEST(BenchmarkInputs, PlainPercentageKeepsToReadingsAndFixedLimits) {
  const InputMix &plain = mixNamed("plain");
  for (const PercentageInput &in : plain.percentage) {
    ASSERT_EQ(asReading(in.reference, kMostReadingDigits), in.reference) << describe(in);
    ASSERT_EQ(asReading(in.value, kMostReadingDigits), in.value) << describe(in);
  }
  const Tally tally = tallyPercentage(plain.percentage);
  tally.print("plain percentage");
  int fixedLimits = 0;
  for (const char *limit : {"limit exponent -4", "limit exponent -3", "limit exponent -2", "limit exponent -1",
                            "limit exponent 0", "limit exponent 1"}) {
    EXPECT_GT(tally[limit], 0) << limit;
    fixedLimits += tally[limit];
  }
  EXPECT_EQ(fixedLimits, tally.inputs) << "limits outside the fixed forms, or carried";
  EXPECT_EQ(tally["count beyond 2^31"], 0);
  EXPECT_EQ(tally["deviation exponential, positive"] + tally["deviation exponential, negative"], 0);
  for (const char *sign : {"positive", "negative"}) {
    for (const char *kind :
         {" whole", ", decimals 1", ", decimals 2", ", decimals 3", ", decimals 4", ", decimals 5"}) {
      EXPECT_GT(tally[std::string("deviation ") + sign + kind], 0) << sign << kind;
    }
  }
  EXPECT_LT(tally.share("equal values"), 0.05);
  EXPECT_GE(tally.share("verdict 0"), kLeastVerdictShare);
  EXPECT_GE(tally.share("verdict 1"), kLeastVerdictShare);
}

// Readings of three to nine digits, a few units of the last digit apart,
// under limits of as few units: either verdict common.
TEST(BenchmarkInputs, PlainAbsoluteKeepsToReadings) {
  const InputMix &plain = mixNamed("plain");
  std::map<int, int> digits;
  for (const AbsoluteInput &in : plain.absolute) {
    ASSERT_EQ(asReading(in.value, kMostReadingDigits), in.value) << describe(in);
    ASSERT_EQ(asReading(in.reference, kMostReadingDigits), in.reference) << describe(in);
    ++digits[readingDigits(in.value)];
  }
  EXPECT_GT(digits[3], 0);
  EXPECT_GT(digits[kMostReadingDigits], 0);
  const Tally tally = tallyAbsolute(plain.absolute);
  tally.print("plain absolute");
  EXPECT_EQ(tally["value beyond 1e100"], 0);
  EXPECT_LT(tally.share("equal values"), 0.05);
  EXPECT_GE(tally.share("verdict 0"), kLeastVerdictShare);
  EXPECT_GE(tally.share("verdict 1"), kLeastVerdictShare);
}

}  // namespace
}  // namespace tavrel8_test
