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

std::string exact(double x) {
  if (std::isnan(x)) return "nan";
  char text[80];
  std::snprintf(text, sizeof text, "%a (%.17g)", x, x);
  return text;
}

bool sameDouble(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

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

// A two-digit decimal, count × 10^exponent with a count of 10 to 99.
struct TwoDigits {
  int count;
  int exponent;
};

// The double nearest to it, read from its text as every reader rounds it.
double nearestDouble(TwoDigits d) {
  const std::string text = std::to_string(d.count) + "e" + std::to_string(d.exponent);
  double x = kNaN;
  std::from_chars(text.data(), text.data() + text.size(), x);
  return x;
}

TwoDigits above(TwoDigits d) {
  return d.count == 99 ? TwoDigits{10, d.exponent + 1} : TwoDigits{d.count + 1, d.exponent};
}

TwoDigits below(TwoDigits d) {
  return d.count == 10 ? TwoDigits{99, d.exponent - 1} : TwoDigits{d.count - 1, d.exponent};
}

// The two digits the check shows for a limit, from its own limit text:
// "   1.4" is 14 at -1, "9.9e-05" 99 at -6, "1.1e+02" 11 at 1. False for a
// text that shows no two digits.
bool shownTwoDigits(double limit, TwoDigits &shown) {
  char text[TAVREL8_MATH_TEXT_CAPACITY];
  tavrel8Math_povCheckValueProc(100, 0, 0, limit, text, nullptr);
  const TextFigures figures = readPercentageText(text);
  if (figures.form == TextForm::kFixed) {
    shown = {figures.count, figures.decade};
    return figures.count >= 10 && figures.count <= 99;
  }
  int whole = 0;
  int tenth = 0;
  int exponent = 0;
  if (std::sscanf(text, "%1d.%1de%d", &whole, &tenth, &exponent) != 3) return false;
  shown = {whole * 10 + tenth, exponent - 1};
  return whole != 0;
}

// Whether limit is a two-digit limit as the check reads it: the double
// nearest to the two digits its text shows.
bool isTwoDigitLimit(double limit, TwoDigits &shown) {
  return shownTwoDigits(limit, shown) && sameDouble(nearestDouble(shown), limit);
}

// Every two-digit limit of every decade the fixed forms cover, 1.0e-4 to 99,
// with guard bands from an ulp of the limit to twice the limit: the
// acceptance limit is the largest two-digit limit at most its target, the
// rejection limit the smallest at least its target, each as the check reads
// it; a guard band at least the limit accepts nothing.
TEST(Decision, GuardedPercentageLimitsAreTheNearestTwoDigitLimitsOnTheSafeSide) {
  int failures = 0;
  const auto fault = [&](const std::string &what, double limit, double band, double scale) {
    if (++failures <= 10)
      ADD_FAILURE() << what << ": limit " << exact(limit) << ", w " << exact(band) << ", scale " << scale;
  };
  for (int exponent = kFinestFixedDecade; exponent <= kCoarsestFixedDecade; ++exponent) {
    for (int count = 10; count <= 99; ++count) {
      const double limit = nearestDouble({count, exponent});
      const double unit = nearestDouble({10, exponent - 1});
      // In percent of the scale: small (an ulp of the limit, a tenth, half
      // and one unit of its place) and large (several units, just over the
      // limit, twice the limit).
      const double percentBands[] = {
          std::nextafter(limit, kInf) - limit, 0.1 * unit, 0.5 * unit, unit, 3.7 * unit, limit * 1.0000001, 2 * limit};
      for (const double scale : {100.0, -3.0}) {
        for (const double percentBand : percentBands) {
          const double band = percentBand * std::fabs(scale) / 100;
          const DecisionLimits limits = percentageDecisionLimits(kNonBinary, scale, limit, band);
          TwoDigits shown{};
          if ((limits.acceptanceTarget > 0) != limits.acceptsAny)
            fault("acceptsAny is not a positive target", limit, band, scale);
          if (percentBand >= limit && limits.acceptsAny) fault("a guard band of the limit accepts", limit, band, scale);
          if (limits.acceptsAny) {
            if (!isTwoDigitLimit(limits.acceptance, shown)) {
              fault("the acceptance limit is no two-digit limit", limit, band, scale);
            } else if (!(limits.acceptance <= limits.acceptanceTarget) ||
                       !(nearestDouble(above(shown)) > limits.acceptanceTarget)) {
              fault("the acceptance limit is not the largest at most its target", limit, band, scale);
            }
          }
          if (!isTwoDigitLimit(limits.rejection, shown)) {
            fault("the rejection limit is no two-digit limit", limit, band, scale);
          } else if (!(limits.rejection >= limits.rejectionTarget) ||
                     !(nearestDouble(below(shown)) < limits.rejectionTarget)) {
            fault("the rejection limit is not the smallest at least its target", limit, band, scale);
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tavrel8_explain
