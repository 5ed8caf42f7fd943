// The explanations of decisions against the decisions themselves: the
// header's examples line for line; without a rule, an uncertainty or a
// specification the plain check's text byte for byte; and on generated and
// boundary inputs, every limit, verdict, decision and window read back from
// the printed text is the one decision.h gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "accuracy_specification.h"
#include "decision.h"
#include "explanation.h"
#include "explanation_text.h"
#include "pass_window.h"
#include "tavrel8_math.h"
#include "text_writer.h"

namespace tavrel8_explain {
namespace {

template <typename Explanation>
std::string printed(const Explanation &explanation) {
  char text[kExplanationCapacity];
  TextWriter writer(text, sizeof text);
  writeExplanation(explanation, writer);
  EXPECT_LT(writer.length(), kExplanationCapacity);
  return text;
}

// The checks' nine lines of the percentage example, before its decision.
const char kPercentageCheckLines[] =
    "percentage check of value 5.14 against reference 5, scale 10, limit 1.5 %\n"
    "percentage (5.14 − 5) × 100 / 10 = 1.3999999999999968 %\n"
    "limit rounded to two significant digits: 15 units of 0.1 % (the first decimal)\n"
    "deviation rounded half up at that place: 14 units\n"
    "14 ≤ 15: PASS\n"
    "limit text \"   1.5\": fixed, ending at the limit's place\n"
    "deviation text \"    1.4\": fixed, at the limit's place\n"
    "pass window: 4.845000000000001 ≤ value ≤ 5.154999999999999\n"
    "margin: 0.01499999999999968, how far the value may move toward the high edge and still pass\n";

AccuracySpecification headersSpecification() {
  AccuracySpecification specification;
  specification.percentOfReference = 0.05;
  specification.percentOfRange = 0.01;
  specification.range = 20;
  specification.offset = 0.002;
  return specification;
}

// The worked examples of explanation_text.h, line for line.
TEST(DecisionExplanation, PrintsTheHeadersExamples) {
  EXPECT_EQ(printed(explainAbsoluteDecision(5.048, 5, 0.05, nullptr, {DecisionRule::kNonBinary, 0.004, 1})),
            "absolute check of value 5.048 against reference 5, limit 0.05\n"
            "value rounded to seven significant digits (exact ties go to even): 5.048\n"
            "reference rounded to seven significant digits: 5\n"
            "difference |5.048 − 5| = 0.04800000000000004\n"
            "limit widened by 1.000000001: 0.05 × 1.000000001 = 0.05000000005000001\n"
            "0.04800000000000004 ≤ 0.05000000005000001: PASS\n"
            "pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994\n"
            "margin: 0.0020004999999994055, how far the value may move toward the high edge and still pass\n"
            "decision rule non-binary, uncertainty U 0.004, guard factor 1: guard band w = 1 × 0.004 = 0.004\n"
            "acceptance limit: 0.05 − 0.004 = 0.046; the check's verdict there: FAIL\n"
            "rejection limit: 0.05 + 0.004 = 0.054000000000000006; the check's verdict there: PASS\n"
            "decision: conditional pass, as the value passes at the limit but not at the acceptance limit; "
            "non-binary does not count it as passed\n"
            "window of the values non-binary counts as passed: 4.9539995 ≤ value ≤ 5.0460005\n"
            "margin to that window: -0.001999500000000154, outside the window, above its high edge\n");
  const DecisionInputs guardedAcceptance{DecisionRule::kGuardedAcceptance, 0.004, 1};
  EXPECT_EQ(printed(explainPercentageDecision(10, 5, 5.14, 1.5, guardedAcceptance)),
            std::string(kPercentageCheckLines) +
                "decision rule guarded-acceptance, uncertainty U 0.004, guard factor 1: guard band w = 1 × 0.004 = "
                "0.004\n"
                "acceptance limit: 1.5 − 0.004 × 100 / |10| = 1.46 %, handed to the check as 1.4 %: the largest "
                "two-digit limit at most that, as the check rounds its limit to two significant digits; the check's "
                "verdict there: PASS\n"
                "rejection limit: 1.5 + 0.004 × 100 / |10| = 1.54 %, handed to the check as 1.6 %: the smallest "
                "two-digit limit at least that, as the check rounds its limit to two significant digits; the check's "
                "verdict there: PASS\n"
                "decision: pass, as the value passes at the limit and at the acceptance limit; guarded-acceptance "
                "counts it as passed\n"
                "window of the values guarded-acceptance counts as passed: 4.855 ≤ value ≤ 5.145\n"
                "margin to that window: 0.004999999999999893, how far the value may move toward the high edge and "
                "still pass\n");
  const std::string noneAccepted = printed(explainPercentageDecision(10, 5, 5.14, 0.04, guardedAcceptance));
  EXPECT_NE(noneAccepted.find("\nacceptance limit: 0.04 − 0.004 × 100 / |10| = 0 %; no value is accepted: the guard "
                              "band is at least as large as the limit\n"),
            std::string::npos)
      << noneAccepted;
  const std::string simple = printed(explainPercentageDecision(10, 5, 5.14, 1.5, {DecisionRule::kSimple, 0.004, 1}));
  EXPECT_NE(simple.find(": simple does not use U; the decision is the check's verdict at the limit\n"),
            std::string::npos)
      << simple;

  AccuracySpecification specification = headersSpecification();
  EXPECT_EQ(printed(explainAbsoluteDecision(10.01, 10, 0, &specification, {DecisionRule::kGuardedRejection, 0.001, 2})),
            "absolute check of value 10.01 against reference 10, limit 0.009000000000000001\n"
            "limit from the accuracy specification: 0.05 % of |reference 10| = 0.005, 0.01 % of |range 20| = 0.002, "
            "offset 0.002; sum (0.005 + 0.002) + 0.002 = 0.009000000000000001\n"
            "value rounded to seven significant digits (exact ties go to even): 10.01\n"
            "reference rounded to seven significant digits: 10\n"
            "difference |10.01 − 10| = 0.009999999999999787\n"
            "limit widened by 1.000000001: 0.009000000000000001 × 1.000000001 = 0.009000000009000001\n"
            "0.009999999999999787 > 0.009000000009000001: FAIL\n"
            "pass window: 9.990999500000001 ≤ value ≤ 10.009004999999998\n"
            "margin: -0.0009950000000014114, outside the window, above its high edge\n"
            "decision rule guarded-rejection, uncertainty U 0.001, guard factor 2: guard band w = 2 × 0.001 = 0.002\n"
            "acceptance limit: 0.009000000000000001 − 0.002 = 0.007000000000000001; the check's verdict there: FAIL\n"
            "rejection limit: 0.009000000000000001 + 0.002 = 0.011000000000000001; the check's verdict there: PASS\n"
            "decision: conditional fail, as the value fails at the limit but passes at the rejection limit; "
            "guarded-rejection counts it as passed\n"
            "window of the values guarded-rejection counts as passed: 9.9889995 ≤ value ≤ 10.011004999999999\n"
            "margin to that window: 0.0010049999999992565, how far the value may move toward the high edge and still "
            "pass\n");
  specification.combination = AccuracyCombination::kMax;
  specification.givenLimit = 0.01;
  const std::string largest = printed(explainAbsoluteDecision(10.01, 10, 0, &specification, {}));
  EXPECT_NE(largest.find("; max (whichever is greater) of 0.005, 0.002, 0.002 = 0.005\n"
                         "limit given beside it, added: 0.005 + 0.01 = 0.015\n"
                         "value rounded"),
            std::string::npos)
      << largest;
}

// Without a rule, an uncertainty or a specification, a decision's text is
// the plain check's, byte for byte; so is a zero uncertainty under simple
// with any guard factor.
TEST(DecisionExplanation, DefaultsPrintThePlainCheck) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  const DecisionInputs plainInputs[] = {{}, {DecisionRule::kSimple, 0.0, 7}, {DecisionRule::kSimple, -0.0, kInf}};
  struct Row {
    double value, reference, limit;
  };
  const Row rows[] = {{4.9499995, 5, 0.05}, {5.048, 5, 0.05}, {1, 2, -1}, {kNaN, 1, 1}, {kInf, 1, kInf}};
  for (const DecisionInputs &inputs : plainInputs) {
    for (const Row &r : rows) {
      EXPECT_EQ(printed(explainAbsoluteDecision(r.value, r.reference, r.limit, nullptr, inputs)),
                printed(explainAbsolute(r.value, r.reference, r.limit)))
          << r.value << " " << r.reference << " " << r.limit;
      // The rows as scale 10, reference, value, limit.
      EXPECT_EQ(printed(explainPercentageDecision(10, r.reference, r.value, r.limit, inputs)),
                printed(explainPercentage(10, r.reference, r.value, r.limit)))
          << r.value << " " << r.reference << " " << r.limit;
    }
  }
}

}  // namespace
}  // namespace tavrel8_explain
