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
#include "test_doubles.h"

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

// The zones along the value: the windows at the acceptance limit (none when
// no value is accepted), the limit and the rejection limit.
struct Zones {
  PassWindow acceptance, tolerance, rejection;
};

bool inWindow(const PassWindow &window, double value) {
  return window.any && window.low <= value && value <= window.high;
}

bool within(const PassWindow &inner, const PassWindow &outer) {
  return !inner.any || (outer.any && outer.low <= inner.low && inner.high <= outer.high);
}

bool sameWindow(const PassWindow &a, const PassWindow &b) {
  return a.any == b.any && (!a.any || (sameDouble(a.low, b.low) && sameDouble(a.high, b.high)));
}

// The decision the zones give a value: pass inside the acceptance window,
// conditional pass inside the limit's, conditional fail inside the
// rejection limit's, fail beyond.
Decision zoneOf(const Zones &zones, double value) {
  if (inWindow(zones.acceptance, value)) return kPass;
  if (inWindow(zones.tolerance, value)) return kConditionalPass;
  if (inWindow(zones.rejection, value)) return kConditionalFail;
  return kFail;
}

// A window's edges and the doubles just outside them.
void addEdges(const PassWindow &window, std::vector<double> &values) {
  if (!window.any) return;
  values.insert(values.end(),
                {window.low, window.high, std::nextafter(window.low, -kInf), std::nextafter(window.high, kInf)});
}

constexpr int kGeneratedZoneInputs = 400;
constexpr int kValuesPerInput = 4;
constexpr std::uint64_t kSeed = 20261226;

// One reading's inputs without its value, for either check (scale unused by
// the absolute check).
struct ZoneInput {
  double scale, reference, limit, uncertainty, factor;
};

struct AbsoluteKind {
  static constexpr const char *kName = "absolute";
  const ZoneInput &in;
  DecisionLimits limits(DecisionRule rule) const {
    return absoluteDecisionLimits(rule, in.limit, guardBandWidth(in.uncertainty, in.factor));
  }
  PassWindow window(double limit) const { return absolutePassWindow(in.reference, limit); }
  PassWindow decisionWindow(const DecisionLimits &limits) const { return absoluteDecisionWindow(limits, in.reference); }
  DecisionVerdict decide(const DecisionLimits &limits, double value) const {
    return decideAbsolute(limits, value, in.reference);
  }
  bool plainPasses(double value) const {
    return tavrel8Math_povCheckValueAbs(value, in.reference, in.limit, nullptr) == 0;
  }
};

struct PercentageKind {
  static constexpr const char *kName = "percentage";
  const ZoneInput &in;
  DecisionLimits limits(DecisionRule rule) const {
    return percentageDecisionLimits(rule, in.scale, in.limit, guardBandWidth(in.uncertainty, in.factor));
  }
  PassWindow window(double limit) const { return percentagePassWindow(in.scale, in.reference, limit); }
  PassWindow decisionWindow(const DecisionLimits &limits) const {
    return percentageDecisionWindow(limits, in.scale, in.reference);
  }
  DecisionVerdict decide(const DecisionLimits &limits, double value) const {
    return decidePercentage(limits, in.scale, in.reference, value);
  }
  bool plainPasses(double value) const {
    return tavrel8Math_povCheckValueProc(in.scale, in.reference, value, in.limit, nullptr, nullptr) == 0;
  }
};

// What is wrong with the zones of one reading's inputs; empty if nothing.
// values are the generated values to probe beside every zone's edges.
template <typename Kind>
std::string zonesFault(const Kind &kind, std::vector<double> values) {
  const DecisionLimits limits = kind.limits(kNonBinary);
  const Zones zones{limits.acceptsAny ? kind.window(limits.acceptance) : PassWindow{false, 0.0, 0.0},
                    kind.window(limits.tolerance), kind.window(limits.rejection)};
  if (!within(zones.acceptance, zones.tolerance) || !within(zones.tolerance, zones.rejection))
    return "the zones are not nested";
  values.push_back(kind.in.reference);
  addEdges(zones.acceptance, values);
  addEdges(zones.tolerance, values);
  addEdges(zones.rejection, values);
  const DecisionRule rules[] = {kSimple, kAcceptance, kRejection, kNonBinary};
  for (const DecisionRule rule : rules) {
    const DecisionLimits ruled = kind.limits(rule);
    // The values the rule counts as passed: the limit's under simple, the
    // rejection limit's under guarded rejection, the acceptance limit's
    // otherwise.
    const PassWindow passedWindow = rule == kSimple      ? zones.tolerance
                                    : rule == kRejection ? zones.rejection
                                                         : zones.acceptance;
    if (!sameWindow(kind.decisionWindow(ruled), passedWindow))
      return std::string("the window of ") + std::string(decisionRuleName(rule)) + " is not its zones'";
    for (const double value : values) {
      const DecisionVerdict verdict = kind.decide(ruled, value);
      const Decision expected = rule == kSimple ? (kind.plainPasses(value) ? kPass : kFail) : zoneOf(zones, value);
      if (verdict.decision != expected || verdict.passed != passedUnder(rule, expected) ||
          verdict.passed != inWindow(passedWindow, value)) {
        return std::string(decisionRuleName(rule)) + ": value " + exact(value) + " is " +
               std::string(decisionName(verdict.decision)) + ", its zone " + std::string(decisionName(expected));
      }
    }
  }
  return "";
}

std::vector<ZoneInput> absoluteZoneInputs() {
  std::vector<ZoneInput> inputs = {
      {0, 5, 0.05, 0.004, 1},                    // the header's: 0.046 and 0.054
      {0, 12345665, 5, 0.5, 1},                  // edges at ties of the seventh digit
      {0, 1.0000005, 0, 1e-7, 1},                // a tie, a zero limit: none accepted
      {0, 5, 0.05, 0.05, 1},                     // w = limit
      {0, 5, 0.05, 0.025, 2},                    // w = factor × U = limit
      {0, 5, -1, 0.5, 1},                        // a negative limit
      {0, 5, 0, 0, 1},                           // a zero limit, U = 0
      {0, 5, 0.05, 0, 1},                        // U = 0
      {0, 5, kNaN, 0.1, 1},                      // a NaN limit
      {0, 5, kInf, 0.1, 1},                      // an infinite limit
      {0, 5, -kInf, 0.1, 1},                     // a negative infinite one
      {0, kInf, 1, 0.1, 1},                      // an infinite reference
      {0, kNaN, 1, 0.1, 1},                      // a NaN reference
      {0, 5, 0.05, 1e300, 1},                    // a huge U
      {0, 5, 0.05, kInf, 1},                     // an infinite U
      {0, 5, 0.05, kInf, 0},                     // a zero factor: w = 0
      {0, 1e20, 1e5, 1, 1},                      // limit - w rounds to the limit
      {0, 0, 1e-300, 1e-301, 1},                 // tiny figures
      {0, -3, 1.7976931348623157e308, 1e300, 1}  // a limit whose widening overflows
  };
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-12, 12);
  std::uniform_int_distribution<int> factor(0, 2);
  for (int i = 0; i < kGeneratedZoneInputs; ++i) {
    const double reference = unit(random) * std::pow(10.0, decade(random));
    const double limit = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    inputs.push_back({0, reference, limit, std::fabs(unit(random)) * 1.5 * limit, 0.5 * (1 << factor(random))});
  }
  return inputs;
}

std::vector<ZoneInput> percentageZoneInputs() {
  std::vector<ZoneInput> inputs = {
      {10, 5, 1.5, 0.004, 1},             // the header's: 1.4 % and 1.6 %
      {10, 5, 1.5, 0.01, 1},              // a target that is a two-digit limit: 1.4 %
      {10, 5, 1.55, 0.004, 1},            // a limit of more than two digits
      {100, 0, 0.996, 1e-6, 1},           // a limit that counts 100 units
      {100, 0, 99.6, 0.3, 1},             // a rejection limit of 100 % or more
      {100, 0, 1e-4, 1e-7, 1},            // the finest fixed decade: an exponential acceptance limit
      {100, 0, 1.5e-5, 1e-7, 1},          // an exponential limit
      {10, 5, 1.5, 0.15, 1},              // w = limit
      {0, 5, 1.5, 0.004, 1},              // a zero scale
      {kInf, 5, 1.5, 0.004, 1},           // an infinite scale
      {-10, 5, 1.5, 0.004, 1},            // a negative scale
      {kNaN, 5, 1.5, 0.004, 1},           // a NaN scale
      {10, 5, 0, 0.004, 1},               // a zero limit
      {10, 5, -1, 0.004, 1},              // a negative limit
      {10, 5, kNaN, 0.004, 1},            // a NaN limit
      {10, 5, kInf, 0.004, 1},            // an infinite limit
      {10, 5, 1.5, 1e300, 1},             // a huge U
      {10, 5, 1.5, kInf, 1},              // an infinite U
      {10, 5, 1.5, 0, 1},                 // U = 0
      {10, kNaN, 1.5, 0.004, 1},          // a NaN reference
      {10, kInf, 1.5, 0.004, 1},          // an infinite reference
      {1e-300, 0, 1.7e308, 1e-300, 1e8},  // a rejection target beyond the largest two-digit limit
  };
  std::mt19937_64 random(kSeed + 1);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-6, 3);
  std::uniform_int_distribution<int> factor(0, 2);
  for (int i = 0; i < kGeneratedZoneInputs; ++i) {
    const double scale = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    const double limit = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    inputs.push_back({scale, unit(random) * scale, limit, std::fabs(unit(random)) * 1.5 * limit * scale / 100,
                      0.5 * (1 << factor(random))});
  }
  return inputs;
}

// Values around a reading's reference, up to three times its guard band
// and limit away (the limit in the value's units).
std::vector<double> valuesAround(const ZoneInput &in, double limitInValueUnits, std::mt19937_64 &random) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  const double reach = 3 * (limitInValueUnits + in.uncertainty * in.factor);
  std::vector<double> values;
  for (int i = 0; i < kValuesPerInput; ++i) values.push_back(in.reference + unit(random) * reach);
  return values;
}

template <typename Kind>
void expectZones(const std::vector<ZoneInput> &inputs, bool percentage) {
  std::mt19937_64 random(kSeed + 2);
  int failures = 0;
  for (const ZoneInput &in : inputs) {
    const double limitInValueUnits = percentage ? in.limit * std::fabs(in.scale) / 100 : in.limit;
    const std::string fault = zonesFault(Kind{in}, valuesAround(in, limitInValueUnits, random));
    if (!fault.empty() && ++failures <= 10) {
      ADD_FAILURE() << Kind::kName << ": scale " << exact(in.scale) << ", reference " << exact(in.reference)
                    << ", limit " << exact(in.limit) << ", U " << exact(in.uncertainty) << ", factor " << in.factor
                    << ": " << fault;
    }
  }
  EXPECT_EQ(failures, 0);
}

// The windows at the acceptance limit, the limit and the rejection limit
// nest, so that the zones are ordered and contiguous along the value; every
// value's decision is its zone's (at the zones' edges and just outside
// them, at the reference and elsewhere); simple is the plain check's
// verdict, whatever U; each rule passes exactly its window's values.
TEST(Decision, AbsoluteZonesAreNestedAndDecideTheValues) {
  expectZones<AbsoluteKind>(absoluteZoneInputs(), false);
}

TEST(Decision, PercentageZonesAreNestedAndDecideTheValues) {
  expectZones<PercentageKind>(percentageZoneInputs(), true);
}

TEST(Decision, PassedUnderEachRule) {
  struct Row {
    DecisionRule rule;
    bool pass, conditionalPass, conditionalFail, fail;
  };
  const Row rows[] = {
      {kSimple, true, false, false, false},
      {kAcceptance, true, false, false, false},
      {kRejection, true, true, true, false},
      {kNonBinary, true, false, false, false},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(passedUnder(r.rule, kPass), r.pass) << decisionRuleName(r.rule);
    EXPECT_EQ(passedUnder(r.rule, kConditionalPass), r.conditionalPass) << decisionRuleName(r.rule);
    EXPECT_EQ(passedUnder(r.rule, kConditionalFail), r.conditionalFail) << decisionRuleName(r.rule);
    EXPECT_EQ(passedUnder(r.rule, kFail), r.fail) << decisionRuleName(r.rule);
  }
}

TEST(Decision, RefusesANegativeOrNaNUncertaintyOrFactor) {
  struct Row {
    double uncertainty, factor;
    GuardBandFault fault;
    double width;  // when there is no fault
  };
  const Row rows[] = {
      {0.004, 1, GuardBandFault::kNone, 0.004},   {0.001, 2, GuardBandFault::kNone, 0.002},
      {-0.0, 1, GuardBandFault::kNone, 0},                                                 // -0 is zero
      {0.004, -0.0, GuardBandFault::kNone, 0},    {kInf, 1, GuardBandFault::kNone, kInf},  // an infinity is allowed
      {kInf, 0, GuardBandFault::kNone, 0},  // and no band with a zero factor
      {0, kInf, GuardBandFault::kNone, 0},        {-0.004, 1, GuardBandFault::kUncertainty, 0},
      {kNaN, 1, GuardBandFault::kUncertainty, 0}, {-kInf, 1, GuardBandFault::kUncertainty, 0},
      {-1, -1, GuardBandFault::kUncertainty, 0},  // the uncertainty named first
      {0.004, -1, GuardBandFault::kFactor, 0},    {0.004, kNaN, GuardBandFault::kFactor, 0},
      {0.004, -kInf, GuardBandFault::kFactor, 0},
  };
  for (const Row &r : rows) {
    EXPECT_EQ(guardBandFault(r.uncertainty, r.factor), r.fault) << r.uncertainty << ", " << r.factor;
    if (r.fault == GuardBandFault::kNone) {
      EXPECT_EQ(guardBandWidth(r.uncertainty, r.factor), r.width) << r.uncertainty << ", " << r.factor;
    }
  }
}

TEST(Decision, ReadsTheNamesItWrites) {
  for (const DecisionRule rule : {kSimple, kAcceptance, kRejection, kNonBinary}) {
    DecisionRule read = rule == kSimple ? kNonBinary : kSimple;
    EXPECT_TRUE(readDecisionRule(decisionRuleName(rule), read));
    EXPECT_EQ(read, rule);
  }
  for (const char *name : {"", "Simple", "guarded acceptance", "non-binary ", "pass"}) {
    DecisionRule read = kAcceptance;
    EXPECT_FALSE(readDecisionRule(name, read)) << name;
    EXPECT_EQ(read, kAcceptance);
  }
  for (const AccuracyCombination combination : {AccuracyCombination::kSum, AccuracyCombination::kMax}) {
    AccuracyCombination read =
        combination == AccuracyCombination::kSum ? AccuracyCombination::kMax : AccuracyCombination::kSum;
    EXPECT_TRUE(readAccuracyCombination(accuracyCombinationName(combination), read));
    EXPECT_EQ(read, combination);
  }
  AccuracyCombination read = AccuracyCombination::kMax;
  EXPECT_FALSE(readAccuracyCombination("whichever", read));
  EXPECT_EQ(read, AccuracyCombination::kMax);
}

TEST(Decision, AccuracyLimitsCombineTheirTerms) {
  constexpr AccuracyCombination kSum = AccuracyCombination::kSum;
  constexpr AccuracyCombination kMax = AccuracyCombination::kMax;
  struct Row {
    double reference;
    AccuracySpecification specification;  // of reference, of range, range, offset, combination, given
    AccuracyLimit expected;               // the terms, their combination and the limit
  };
  const Row rows[] = {
      // 0.05 % of reading + 0.01 % of range + 2 counts of 0.001.
      {10, {0.05, 0.01, 20, 0.002, kSum, 0}, {0.005, 0.002, 0.002, 0.009000000000000001, 0.009000000000000001}},
      // The sum in its order: (0.1 + 0.2) + 0.3, not 0.1 + (0.2 + 0.3) = 0.6.
      {10, {1, 1, 20, 0.3, kSum, 0}, {0.1, 0.2, 0.3, 0.6000000000000001, 0.6000000000000001}},
      // |reference| and |range|.
      {-10, {0.05, 0.01, -20, 0.002, kSum, 0}, {0.005, 0.002, 0.002, 0.009000000000000001, 0.009000000000000001}},
      // "5 W or 2 %, whichever is greater".
      {100, {2, 0, 0, 5, kMax, 0}, {2, 0, 5, 5, 5}},
      {1000, {2, 0, 0, 5, kMax, 0}, {20, 0, 5, 20, 20}},
      {10, {0, 1, 2000, 5, kMax, 0}, {0, 20, 5, 20, 20}},
      // A limit given beside it, added last.
      {100, {2, 0, 0, 5, kMax, 0.01}, {2, 0, 5, 5, 5.01}},
      {10, {0.05, 0.01, 20, 0.002, kSum, 0.01}, {0.005, 0.002, 0.002, 0.009000000000000001, 0.019000000000000003}},
      // A NaN term never drops out of a largest, wherever it stands.
      {kNaN, {2, 0, 0, 5, kMax, 0}, {kNaN, 0, 5, kNaN, kNaN}},
      {100, {2, kNaN, 10, 5, kMax, 0}, {2, kNaN, 5, kNaN, kNaN}},
      {100, {2, 0, 0, kNaN, kMax, 0}, {2, 0, kNaN, kNaN, kNaN}},
      {100, {2, 0, 0, kNaN, kSum, 0}, {2, 0, kNaN, kNaN, kNaN}},
      // An infinite term.
      {kInf, {1, 0, 0, 0, kSum, 0}, {kInf, 0, 0, kInf, kInf}},
  };
  for (const Row &r : rows) {
    const AccuracyLimit a = accuracyLimit(r.reference, r.specification);
    const AccuracyLimit &e = r.expected;
    EXPECT_TRUE(sameDouble(a.ofReference, e.ofReference) && sameDouble(a.ofRange, e.ofRange) &&
                sameDouble(a.offset, e.offset) && sameDouble(a.combined, e.combined) && sameDouble(a.limit, e.limit))
        << "reference " << r.reference << ": " << exact(a.ofReference) << ", " << exact(a.ofRange) << ", "
        << exact(a.offset) << ", " << exact(a.combined) << ", " << exact(a.limit);
  }
}

}  // namespace
}  // namespace tavrel8_explain
