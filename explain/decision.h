// Decisions under measurement uncertainty, on top of the two checks. A
// reading with an expanded uncertainty U is judged against three limits: the
// tolerance limit as given, an acceptance limit a guard band w = factor × U
// inside it, and a rejection limit w outside it. Each is judged by the
// library's own check, so a decision never disagrees with a verdict:
//   - passes at the acceptance limit: "pass", proven despite U;
//   - passes at the limit but not at the acceptance limit: "conditional pass";
//   - fails at the limit but passes at the rejection limit: "conditional fail";
//   - fails at the rejection limit: "fail", proven despite U.
// The rule says which of these count as passed:
//   - simple: the limit alone, U ignored; the decision is "pass" or "fail",
//     the check's verdict, bit for bit;
//   - guarded acceptance: only "pass", so that a pass is proven;
//   - guarded rejection: all but "fail", so that only a proven fail fails;
//   - non-binary: only "pass"; the decision states the four outcomes.
//
// Absolute check, reference 5, limit 0.05, U 0.004, factor 1: w = 0.004,
// the acceptance limit 0.046 and the rejection limit 0.054. Value 5.048
// (deviation 0.048) is a conditional pass; 5.052 a conditional fail.
//
// Percentage check: the check rounds its limit to two significant digits,
// which would swallow a guard band (1.5 - 0.04 = 1.46 is judged as 1.5). So
// w is taken to percent of the scale, w × 100 / |scale|, and the limits
// handed to the check are the two-digit limits nearest to limit ∓ that, on
// the safe side (two_digit_limits.h): scale 10, limit 1.5 %, U 0.004 give
// 1.46 % and 1.54 %, handed over as 1.4 % and 1.6 %. The limit they are
// taken from is the one the check counts: a limit of 1.54 % is compared as
// 1.5 %, so 1.54 − 0.04 would give back 1.5 and guard nothing; 1.5 − 0.04
// gives 1.4.
//
// A guard band at least as large as the limit leaves no acceptance limit:
// nothing is accepted, and no value passes by accident at a zero or
// negative limit. A zero guard band leaves the limit itself on both sides.
#ifndef TAVREL8_EXPLAIN_DECISION_H
#define TAVREL8_EXPLAIN_DECISION_H

#include <string_view>

#include "pass_window.h"

namespace tavrel8_explain {

enum class DecisionRule { kSimple, kGuardedAcceptance, kGuardedRejection, kNonBinary };

enum class Decision { kPass, kConditionalPass, kConditionalFail, kFail };

// The names users write and read: "simple", "guarded-acceptance",
// "guarded-rejection", "non-binary"; "pass", "conditional pass",
// "conditional fail", "fail".
std::string_view decisionRuleName(DecisionRule rule);
std::string_view decisionName(Decision decision);
// False, and rule untouched, for a name that is none of the four.
bool readDecisionRule(std::string_view name, DecisionRule &rule);

// Whether the rule counts the decision as passed.
bool passedUnder(DecisionRule rule, Decision decision);

// What is wrong with an uncertainty or a guard factor: both must be zero or
// more (an infinity is allowed); a negative or NaN one is refused, never
// guessed.
enum class GuardBandFault { kNone, kUncertainty, kFactor };
GuardBandFault guardBandFault(double uncertainty, double factor);

// w = factor × U, and 0 when either is 0 (also 0 × infinity). Only for
// inputs without a fault.
double guardBandWidth(double uncertainty, double factor);

// The limits a decision is judged at, each as handed to the check.
struct DecisionLimits {
  DecisionRule rule;
  double guardBand;  // w in the value's units; 0 under simple
  double tolerance;  // the limit as given
  // The limit the guard band is taken from: the limit itself for the
  // absolute check; for the percentage check the two-digit limit it counts
  // (1.5 for 1.54), when its limit text shows that count, so that a guard
  // band is never taken from digits the check rounds away.
  double counted;
  // The limit before it is handed over: counted ∓ w for the absolute check,
  // counted ∓ w × 100 / |scale| for the percentage check.
  double acceptanceTarget;
  double rejectionTarget;
  bool acceptsAny;    // false when the guard band leaves no acceptance limit
  double acceptance;  // when acceptsAny: the limit a pass is judged at
  double rejection;   // the limit a fail is judged at
};

// Under simple, and for a zero guard band, all three limits are the limit.
DecisionLimits absoluteDecisionLimits(DecisionRule rule, double limit, double guardBand);
DecisionLimits percentageDecisionLimits(DecisionRule rule, double scale, double limit, double guardBand);

struct DecisionVerdict {
  Decision decision;
  bool passed;  // passedUnder(rule, decision)
};

// The checks made at the limits: at the limit always, then at the
// acceptance limit for a value that passes there or at the rejection limit
// for one that fails, unless that limit is the limit itself. Under simple
// one check, as a plain check.
DecisionVerdict decideAbsolute(const DecisionLimits &limits, double value, double reference);
DecisionVerdict decidePercentage(const DecisionLimits &limits, double scale, double reference, double value);

// The limit whose pass window holds exactly the values the rule counts as
// passed: the rejection limit under guarded rejection, the acceptance limit
// otherwise (the limit itself under simple). False when no value is
// accepted.
bool passedWindowLimit(const DecisionLimits &limits, double &limit);

// The window of the values the rule counts as passed, against a reference
// (and scale); no value when passedWindowLimit is false.
PassWindow absoluteDecisionWindow(const DecisionLimits &limits, double reference);
PassWindow percentageDecisionWindow(const DecisionLimits &limits, double scale, double reference);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_DECISION_H
