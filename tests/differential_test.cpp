// The library against the C-library route on generated inputs: every
// verdict, every deviation bit and every text character must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "reference/c_library_route.h"
#include "support/exact_print.h"
#include "support/expectations.h"
#include "support/generated_inputs.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

// A million inputs per check and run; a soak run raises it through
// TAVREL8_DIFFERENTIAL_COUNT.
constexpr std::uint64_t kInputsPerRun = 1000000;
// Enough failures to see a pattern, few enough to read.
constexpr int kReportedFailures = 10;

class Differential : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_ = runSeed();
    count_ = runCount(kInputsPerRun);
    std::printf("seed %llu (TAVREL8_SEED), %llu inputs (TAVREL8_DIFFERENTIAL_COUNT)\n",
                static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(count_));
  }

  // Reports the first failures in full and counts the rest.
  bool record(bool agrees, const std::string &description) {
    if (agrees) return true;
    if (++failures_ <= kReportedFailures) ADD_FAILURE() << description;
    return false;
  }

  void TearDown() override { EXPECT_EQ(failures_, 0) << "inputs that disagree with the C-library route"; }

  std::uint64_t seed_ = 0;
  std::uint64_t count_ = 0;
  long long failures_ = 0;
};

// Which text forms an input reached, by the route's texts: a generator that
// stopped reaching one would leave that form untested without failing.
std::string limitForm(const ReferencePercentage &route) {
  const int e = route.limitExponent;
  std::string form = e >= 2    ? "limit exponential, large"
                     : e <= -5 ? "limit exponential, small"
                               : "limit exponent " + std::to_string(e);
  return route.limitCount == 100 ? form + ", count 100" : form;
}

std::string deviationForm(const char *text) {
  const std::string t = text;
  const std::size_t minus = t.find('-');
  const bool negative = minus != std::string::npos && minus < t.find('e');  // not the exponent's sign
  const std::string sign = negative ? "negative" : "positive";
  if (t[0] == '>') return "deviation overflow, " + sign;
  if (t.find('e') != std::string::npos || t.find("nan") != std::string::npos) return "deviation exponential, " + sign;
  const std::size_t point = t.find('.');
  return "deviation " + sign +
         (point == std::string::npos ? " whole" : ", decimals " + std::to_string(t.size() - point - 1));
}

void expectEveryForm(const std::map<std::string, long long> &reached) {
  const std::string required[] = {"limit exponent -4",
                                  "limit exponent -3",
                                  "limit exponent -2",
                                  "limit exponent -1",
                                  "limit exponent 0",
                                  "limit exponent 1",
                                  "limit exponential, large",
                                  "limit exponential, small",
                                  "limit exponent -4, count 100",
                                  "limit exponent -1, count 100",
                                  "limit exponent 0, count 100",
                                  "limit exponent 1, count 100"};
  for (const std::string &form : required) EXPECT_TRUE(reached.count(form) != 0) << "no input reached " << form;
  for (const char *sign : {"positive", "negative"}) {
    for (const char *kind :
         {" whole", ", decimals 1", ", decimals 2", ", decimals 3", ", decimals 4", ", decimals 5"}) {
      EXPECT_TRUE(reached.count(std::string("deviation ") + sign + kind) != 0) << "no input reached " << sign << kind;
    }
    EXPECT_TRUE(reached.count(std::string("deviation overflow, ") + sign) != 0) << sign;
    EXPECT_TRUE(reached.count(std::string("deviation exponential, ") + sign) != 0) << sign;
  }
  for (const auto &form : reached) std::printf("%10lld  %s\n", form.second, form.first.c_str());
}

TEST_F(Differential, AbsoluteCheckAgreesWithTheRoute) {
  InputGenerator generate(seed_);
  for (std::uint64_t i = 0; i < count_; ++i) {
    const AbsoluteInput in = generate.absoluteInput();
    const ReferenceAbsolute route = referenceAbsoluteCheck(in.value, in.reference, in.limit);
    double deviation = 0.0;
    const int verdict = tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, &deviation);
    const int expected = expectedAbsoluteVerdict(route, in.value, in.reference);
    record(verdict == expected && bitsOf(deviation) == bitsOf(route.deviation),
           describe(in) + ": verdict " + std::to_string(verdict) + " deviation " + exact(deviation) + ", expected " +
               std::to_string(expected) + " deviation " + exact(route.deviation));
  }
}

TEST_F(Differential, PercentageCheckAgreesWithTheRoute) {
  InputGenerator generate(seed_ + 1);
  std::map<std::string, long long> reached;
  for (std::uint64_t i = 0; i < count_; ++i) {
    const PercentageInput in = generate.percentageInput();
    const ReferencePercentage route = referencePercentageCheck(in.scale, in.reference, in.value, in.limitPercent);
    ++reached[limitForm(route)];
    ++reached[deviationForm(route.deviationText)];
    ++reached[route.verdict == 1 ? "verdict 1" : "verdict 0"];
    if (std::isnan(route.percentage)) ++reached["percentage NaN"];
    char limitText[TAVREL8_MATH_TEXT_CAPACITY];
    char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    const int verdict =
        tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText);
    const int expected = expectedPercentageVerdict(route, in.value, in.reference);
    const bool limitAgrees = !routeHasLimitTextFor(route) || std::strcmp(limitText, route.limitText) == 0;
    record(verdict == expected && limitAgrees && std::strcmp(deviationText, route.deviationText) == 0,
           describe(in) + ": verdict " + std::to_string(verdict) + " " + quoted(limitText) + " " +
               quoted(deviationText) + ", expected " + std::to_string(expected) + " " + quoted(route.limitText) + " " +
               quoted(route.deviationText));
  }
  if (count_ >= kInputsPerRun) expectEveryForm(reached);
}

}  // namespace
}  // namespace tavrel8_test
