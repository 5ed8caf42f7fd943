// Decisions under measurement uncertainty against the checks they are built
// on: known decisions by rule; the percentage check's guarded limits on
// every two-digit limit the fixed forms cover; the four zones along the
// value, ordered and contiguous, on generated and boundary inputs, with
// simple equal to the plain check; the rules' passed outcomes, the refused
// guard bands and the limits of accuracy specifications.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "accuracy_specification.h"
#include "decision.h"
#include "pass_window.h"
#include "percentage_texts.h"
#include "tavrel8_math.h"

namespace tavrel8_explain {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr DecisionRule kSimple = DecisionRule::kSimple;
constexpr DecisionRule kAcceptance = DecisionRule::kGuardedAcceptance;
constexpr DecisionRule kRejection = DecisionRule::kGuardedRejection;
constexpr DecisionRule kNonBinary = DecisionRule::kNonBinary;
constexpr Decision kPass = Decision::kPass;
constexpr Decision kConditionalPass = Decision::kConditionalPass;
constexpr Decision kConditionalFail = Decision::kConditionalFail;
constexpr Decision kFail = Decision::kFail;

// One reading's decision, for either check: a zero scale marks the absolute
// check (whose inputs are value, reference, limit).
struct DecisionRow {
  bool percentage;
  double scale, reference, value, limit, uncertainty, factor;
  DecisionRule rule;
  Decision decision;
  bool passed;
};

DecisionVerdict decided(const DecisionRow &r) {
  const double band = guardBandWidth(r.uncertainty, r.factor);
  if (!r.percentage) return decideAbsolute(absoluteDecisionLimits(r.rule, r.limit, band), r.value, r.reference);
  return decidePercentage(percentageDecisionLimits(r.rule, r.scale, r.limit, band), r.scale, r.reference, r.value);
}

TEST(Decision, DecidesByRule) {
  const DecisionRow rows[] = {
      // Absolute, reference 5, limit 0.05, U 0.004: acceptance 0.046, rejection 0.054.
      {false, 0, 5, 5.01, 0.05, 0.004, 1, kNonBinary, kPass, true},
      {false, 0, 5, 5.048, 0.05, 0.004, 1, kNonBinary, kConditionalPass, false},
      {false, 0, 5, 5.052, 0.05, 0.004, 1, kNonBinary, kConditionalFail, false},
      {false, 0, 5, 5.06, 0.05, 0.004, 1, kNonBinary, kFail, false},
      {false, 0, 5, 5.048, 0.05, 0.004, 1, kAcceptance, kConditionalPass, false},
      {false, 0, 5, 5.052, 0.05, 0.004, 1, kRejection, kConditionalFail, true},
      {false, 0, 5, 5.06, 0.05, 0.004, 1, kRejection, kFail, false},
      {false, 0, 5, 5.048, 0.05, 0.004, 1, kSimple, kPass, true},  // simple ignores U
      {false, 0, 5, 5.052, 0.05, 0.004, 1, kSimple, kFail, false},
      {false, 0, 5, 5.048, 0.05, 0.002, 2, kNonBinary, kConditionalPass, false},  // w = 2 × 0.002
      {false, 0, 5, 5.0, 0.05, 0.05, 1, kAcceptance, kConditionalPass, false},    // w = limit: none accepted
      {false, 0, 5, 5.048, 0.05, 0, 1, kAcceptance, kPass, true},                 // no guard band
      {false, 0, 5, 5.06, 0.05, kInf, 1, kRejection, kConditionalFail, true},     // nothing is a proven fail
      // Percentage, scale 10, reference 5, limit 1.5, U 0.004: 1.4 % and 1.6 %.
      {true, 10, 5, 5.14, 1.5, 0.004, 1, kAcceptance, kPass, true},
      {true, 10, 5, 5.15, 1.5, 0.004, 1, kNonBinary, kConditionalPass, false},
      {true, 10, 5, 5.16, 1.5, 0.004, 1, kNonBinary, kConditionalFail, false},
      {true, 10, 5, 5.17, 1.5, 0.004, 1, kRejection, kFail, false},
      {true, -10, 5, 4.85, 1.5, 0.004, 1, kNonBinary, kConditionalPass, false},  // a negative scale
      {true, 10, 5, 5.0, 1.5, 0.15, 1, kAcceptance, kConditionalPass, false},    // w = limit: none accepted
      // A limit the check counts as zero stays one at the rejection limit:
      // the value fails the plain check and is no conditional fail.
      {true, 10, 5, 6, kInf, 0.004, 1, kRejection, kFail, false},
      {true, 10, 5, 6, kNaN, 0.004, 1, kRejection, kFail, false},
      {true, 10, 5, 6, -kInf, 0.004, 1, kRejection, kFail, false},
      // A zero limit is loosened by the guard band: 0.04 %, handed over as
      // such; 5.004 deviates by 0.04 %.
      {true, 10, 5, 5.004, 0, 0.004, 1, kRejection, kConditionalFail, true},
  };
  for (const DecisionRow &r : rows) {
    const DecisionVerdict verdict = decided(r);
    EXPECT_EQ(decisionName(verdict.decision), decisionName(r.decision))
        << (r.percentage ? "percentage" : "absolute") << " value " << r.value << " limit " << r.limit << " U "
        << r.uncertainty << " " << decisionRuleName(r.rule);
    EXPECT_EQ(verdict.passed, r.passed) << "value " << r.value << " " << decisionRuleName(r.rule);
  }
}

}  // namespace
}  // namespace tavrel8_explain
