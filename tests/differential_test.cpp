// The library against the C-library oracle on generated inputs: every
// verdict, every deviation bit and every text character must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "oracle/c_library_oracle.h"
#include "support/agreement.h"
#include "support/boundary_inputs.h"
#include "support/generated_inputs.h"
#include "support/text_forms.h"

namespace tavrel8_test {
namespace {

// A million inputs per check and run; a soak run raises it through
// TAVREL8_DIFFERENTIAL_COUNT.
constexpr std::uint64_t kInputsPerRun = 1000000;
// Enough failures to see a pattern, few enough to read.
constexpr int kReportedFailures = 10;
// Every 3001st of the 1.2e8 seven-digit exact ties in an ordinary run, about
// 40000: a prime, so that the subsample walks through every exponent and
// every last digit. TAVREL8_EXACT_TIES=all (a soak run) takes all of them;
// TAVREL8_EXACT_TIES=K/N takes every Nth from the Kth on, so that N soak
// processes share them.
constexpr std::uint64_t kSevenDigitTieStride = 3001;
// Neighbours of a tie on either side: the fast rounding's error is far below
// an ulp, so a wrong decision shows within the first.
constexpr int kTieNeighbourUlps = 2;
// Random digits before the 5 at each decimal exponent of the double range.
constexpr int kNearTiesPerExponent = 8;

// Which of the seven-digit exact ties a run checks: every stride-th, and of
// those the ones whose index is `share` modulo `shares`.
struct TieSelection {
  std::uint64_t stride = kSevenDigitTieStride;
  std::uint64_t share = 0;
  std::uint64_t shares = 1;
};

TieSelection exactTieSelection() {
  const char *text = std::getenv("TAVREL8_EXACT_TIES");
  if (text == nullptr) return {};
  const std::string setting = text;
  if (setting == "all") return {1, 0, 1};
  unsigned long long share = 0;
  unsigned long long shares = 0;
  char end = 0;
  if (std::sscanf(setting.c_str(), "%llu/%llu%c", &share, &shares, &end) != 2 || shares == 0 || share >= shares) {
    ADD_FAILURE() << "TAVREL8_EXACT_TIES is \"" << setting << "\": neither all nor K/N with K < N";
    return {};
  }
  return {1, share, shares};
}

class Differential : public ::testing::Test {
 protected:
  void SetUp() override {
    seed_ = runSeed();
    count_ = runCount(kInputsPerRun);
    std::printf("seed %llu (TAVREL8_SEED), %llu inputs (TAVREL8_DIFFERENTIAL_COUNT)\n",
                static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(count_));
  }

  // Reports the first failures in full and counts the rest.
  void record(const std::string &disagreement) {
    ++checked_;
    if (!disagreement.empty() && ++failures_ <= kReportedFailures) ADD_FAILURE() << disagreement;
  }
  void checkAbsolute(const AbsoluteInput &in) { record(absoluteDisagreement(in)); }
  void checkPercentage(const PercentageInput &in) { record(comparePercentage(in).disagreement); }

  void TearDown() override {
    std::printf("%llu inputs checked\n", static_cast<unsigned long long>(checked_));
    EXPECT_EQ(failures_, 0) << "inputs that disagree with the C-library oracle";
  }

  std::uint64_t seed_ = 0;
  std::uint64_t count_ = 0;
  std::uint64_t checked_ = 0;
  long long failures_ = 0;
};

// Which text forms the inputs reached (support/text_forms.h): a generator
// that stopped reaching one would leave that form untested without failing.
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

TEST_F(Differential, AbsoluteCheckAgreesWithTheOracle) {
  InputGenerator generate(seed_);
  for (std::uint64_t i = 0; i < count_; ++i) checkAbsolute(generate.absoluteInput());
}

TEST_F(Differential, PercentageCheckAgreesWithTheOracle) {
  InputGenerator generate(seed_ + 1);
  std::map<std::string, long long> reached;
  for (std::uint64_t i = 0; i < count_; ++i) {
    const PercentageInput in = generate.percentageInput();
    const PercentageComparison comparison = comparePercentage(in);
    const OraclePercentage &oracle = comparison.oracle;
    ++reached[limitForm(oracle)];
    ++reached[deviationForm(oracle.deviationText)];
    ++reached[oracle.verdict == 1 ? "verdict 1" : "verdict 0"];
    if (std::isnan(oracle.percentage)) ++reached["percentage NaN"];
    record(comparison.disagreement);
  }
  if (count_ >= kInputsPerRun) expectEveryForm(reached);
}

// The seven-digit rounding decides by scaling; exact ties (1234567.5) and the
// doubles nearest to ties that are not exact (1.0000005) are where it could
// pick the wrong neighbour, the decade edges where it could pick the wrong
// decade, and beyond 10^+-22 it must hand over to printing.
TEST_F(Differential, AbsoluteCheckAgreesAtSevenDigitTiesAndDecadeEdges) {
  const TieSelection ties = exactTieSelection();
  std::printf("seven-digit exact ties: every %llu, share %llu of %llu (TAVREL8_EXACT_TIES=all or K/N)\n",
              static_cast<unsigned long long>(ties.stride), static_cast<unsigned long long>(ties.share),
              static_cast<unsigned long long>(ties.shares));
  bool negative = false;
  std::uint64_t index = 0;
  forEachExactTie(7, ties.stride, [&](double tie) {
    if (index++ % ties.shares != ties.share) return;
    for (const double value : withNeighbours(tie, kTieNeighbourUlps)) {
      checkAbsolute({negative ? -value : value, 0.0, 0.0});
      negative = !negative;
    }
  });
  InputGenerator generate(seed_ + 2);
  for (const double tie : nearTiesAtEveryExponent(7, kNearTiesPerExponent, generate)) {
    for (const double value : withNeighbours(tie, kTieNeighbourUlps)) checkAbsolute({value, -tie, 0.0});
  }
  for (const double edge : sevenDigitDecadeEdges()) {
    for (const double value : withNeighbours(edge, kTieNeighbourUlps)) checkAbsolute({value, 0.0, 0.0});
  }
}

// The limit's three digits and the two digits of the "%3.1e" forms: every
// exact tie (1.125, 125) and the nearest doubles to inexact ones at every
// decimal exponent, as limits and as deviations in the exponential form.
TEST_F(Differential, PercentageCheckAgreesAtThreeAndTwoDigitTies) {
  for (const int digits : {3, 2}) {
    forEachExactTie(digits, 1, [&](double tie) {
      for (const double limit : withNeighbours(tie, kTieNeighbourUlps)) checkPercentage({100.0, 0.0, limit, limit});
    });
  }
  InputGenerator generate(seed_ + 3);
  for (const int digits : {3, 2}) {
    for (const double tie : nearTiesAtEveryExponent(digits, kNearTiesPerExponent, generate)) {
      // A limit of the same decade puts the deviation at decade Q - 1: the
      // exponential form from Q = -5 down.
      const double limit = std::pow(10.0, std::floor(std::log10(tie)));
      for (const double value : withNeighbours(tie, kTieNeighbourUlps)) {
        checkPercentage({100.0, 0.0, value, value});
        checkPercentage({100.0, 0.0, value, limit});
        checkPercentage({100.0, 0.0, -value, limit});
      }
    }
  }
}

// Every limit form and its carries, with deviations at every count
// boundary of the limit's resolution, up to counts next to 2^31.
TEST_F(Differential, PercentageCheckAgreesAtTheEdgesOfEveryTextForm) {
  for (const PercentageInput &in : textFormEdges()) checkPercentage(in);
}

// The reduction of the deviation count to two digits where it takes one more
// round: the first count of each number of rounds (995 is reduced twice,
// 9945 three times, up to 994444445, eight times) and the counts next to it,
// at limit exponents whose deviation forms these reductions reach.
TEST_F(Differential, PercentageCheckAgreesWhereTheReductionTakesAnotherRound) {
  const char *const kFirstCounts[] = {"995", "9945", "99445", "994445", "9944445", "99444445", "994444445"};
  constexpr int kFirstLimitExponent = -12;
  constexpr int kLastLimitExponent = 1;
  for (int e = kFirstLimitExponent; e <= kLastLimitExponent; ++e) {
    const double limit = scanDouble(("1.5e" + std::to_string(e)).c_str());
    for (const char *first : kFirstCounts) {
      // Half a unit below the first count rounds up to it; a unit below is
      // the count before.
      for (const char *offset : {"-1.0", "-0.5", "+0.0"}) {
        char units[64];
        std::snprintf(units, sizeof units, "%.1fe%d", std::atof(first) + std::atof(offset), e - 1);
        for (const double percentage : withNeighbours(scanDouble(units), 1)) {
          // scale 100 and reference 0: the value is the percentage.
          checkPercentage({100.0, 0.0, percentage, limit});
          checkPercentage({100.0, 0.0, -percentage, limit});
        }
      }
    }
  }
}

// Every fixed-form text the check writes: each limit count of each limit
// exponent with a fixed form (and its carry), and at each, deviations of
// every count of both signs at the limit's resolution and at 10 and 100 times
// it, which the reduction brings to the next decades' forms and the overflow.
TEST_F(Differential, PercentageCheckAgreesOnEveryFixedFormText) {
  constexpr int kFirstFixedLimitExponent = -4;
  constexpr int kLastFixedLimitExponent = 1;
  // Limit counts are 10 to 99, 0 for a zero limit, and 100 where three
  // digits of 995 to 999 carry.
  constexpr int kCarriedLimitDigits = 996;
  constexpr int kDeviationCounts = 100;
  const int reductions[] = {1, 10, 100};
  for (int e = kFirstFixedLimitExponent; e <= kLastFixedLimitExponent; ++e) {
    std::vector<double> limits = {0.0};
    for (int count = 10; count <= 99; ++count)
      limits.push_back(scanDouble((std::to_string(count) + "e" + std::to_string(e - 1)).c_str()));
    limits.push_back(scanDouble((std::to_string(kCarriedLimitDigits) + "e" + std::to_string(e - 2)).c_str()));
    for (const double limit : limits) {
      for (const int reduction : reductions) {
        for (int count = 0; count < kDeviationCounts; ++count) {
          // scale 100 and reference 0: the value is the percentage.
          const std::string percentage = std::to_string(count * reduction) + "e" + std::to_string(e - 1);
          checkPercentage({100.0, 0.0, scanDouble(percentage.c_str()), limit});
          checkPercentage({100.0, 0.0, -scanDouble(percentage.c_str()), limit});
        }
      }
    }
  }
}

}  // namespace
}  // namespace tavrel8_test
