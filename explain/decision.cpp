#include "decision.h"

#include <cmath>

#include "ieee_double.h"
#include "percentage_deviation.h"
#include "tavrel8_math.h"
#include "two_digit_limits.h"

namespace tavrel8_explain {

namespace {

constexpr std::string_view kRuleNames[] = {"simple", "guarded-acceptance", "guarded-rejection", "non-binary"};
constexpr std::string_view kDecisionNames[] = {"pass", "conditional pass", "conditional fail", "fail"};
constexpr DecisionRule kRules[] = {DecisionRule::kSimple, DecisionRule::kGuardedAcceptance,
                                   DecisionRule::kGuardedRejection, DecisionRule::kNonBinary};

bool sameBits(double a, double b) {
  return tavrel8::bitsOfDouble(a) == tavrel8::bitsOfDouble(b);
}

// The three limits of a zero guard band, and of every band under simple.
DecisionLimits limitItself(DecisionRule rule, double limit) {
  return {rule, 0.0, limit, limit, limit, true, limit, limit};
}

// The four outcomes from the check at the limit and, where the limit does
// not settle it, at the acceptance or rejection limit: passes(limit) is the
// check's verdict there.
template <typename Passes>
DecisionVerdict decide(const DecisionLimits &limits, const Passes &passes) {
  Decision decision = Decision::kFail;
  if (passes(limits.tolerance)) {
    const bool proven =
        limits.acceptsAny && (sameBits(limits.acceptance, limits.tolerance) || passes(limits.acceptance));
    decision = proven ? Decision::kPass : Decision::kConditionalPass;
  } else {
    const bool disproven = sameBits(limits.rejection, limits.tolerance) || !passes(limits.rejection);
    decision = disproven ? Decision::kFail : Decision::kConditionalFail;
  }
  return {decision, passedUnder(limits.rule, decision)};
}

}  // namespace

std::string_view decisionRuleName(DecisionRule rule) {
  return kRuleNames[static_cast<int>(rule)];
}

std::string_view decisionName(Decision decision) {
  return kDecisionNames[static_cast<int>(decision)];
}

bool readDecisionRule(std::string_view name, DecisionRule &rule) {
  for (const DecisionRule candidate : kRules) {
    if (decisionRuleName(candidate) == name) {
      rule = candidate;
      return true;
    }
  }
  return false;
}

bool passedUnder(DecisionRule rule, Decision decision) {
  if (rule == DecisionRule::kGuardedRejection) return decision != Decision::kFail;
  return decision == Decision::kPass;
}

GuardBandFault guardBandFault(double uncertainty, double factor) {
  if (!(uncertainty >= 0.0)) return GuardBandFault::kUncertainty;
  if (!(factor >= 0.0)) return GuardBandFault::kFactor;
  return GuardBandFault::kNone;
}

double guardBandWidth(double uncertainty, double factor) {
  if (uncertainty == 0.0 || factor == 0.0) return 0.0;
  return factor * uncertainty;
}

DecisionLimits absoluteDecisionLimits(DecisionRule rule, double limit, double guardBand) {
  if (rule == DecisionRule::kSimple || guardBand == 0.0) return limitItself(rule, limit);
  DecisionLimits limits{rule, guardBand, limit, limit - guardBand, limit + guardBand, false, 0.0, 0.0};
  limits.acceptsAny = limits.acceptanceTarget > 0.0;
  limits.acceptance = limits.acceptsAny ? limits.acceptanceTarget : 0.0;
  limits.rejection = limits.rejectionTarget;
  return limits;
}

DecisionLimits percentageDecisionLimits(DecisionRule rule, double scale, double limit, double guardBand) {
  if (rule == DecisionRule::kSimple || guardBand == 0.0) return limitItself(rule, limit);
  // The guard band as a percentage of the scale, as the deviation is one.
  const double percentBand = (guardBand * tavrel8::kPercent) / std::fabs(scale);
  DecisionLimits limits{rule, guardBand, limit, limit - percentBand, limit + percentBand, false, 0.0, 0.0};
  if (limits.acceptanceTarget > 0.0 && std::isfinite(limits.acceptanceTarget)) {
    limits.acceptance = twoDigitAtMost(limits.acceptanceTarget);
    limits.acceptsAny = limits.acceptance > 0.0;
  }
  // A rejection limit the check counts as zero (zero, negative, NaN, and
  // the infinity of an infinite limit) is handed over as it is: the limit
  // itself counts as zero then too. An infinity reached from a finite limit
  // is a looser limit, the largest two-digit one.
  const bool countsAsZero = !(limits.rejectionTarget > 0.0) || std::isinf(limit);
  limits.rejection = countsAsZero ? limits.rejectionTarget : twoDigitAtLeast(limits.rejectionTarget);
  return limits;
}

DecisionVerdict decideAbsolute(const DecisionLimits &limits, double value, double reference) {
  return decide(limits,
                [&](double limit) { return tavrel8Math_povCheckValueAbs(value, reference, limit, nullptr) == 0; });
}

DecisionVerdict decidePercentage(const DecisionLimits &limits, double scale, double reference, double value) {
  return decide(limits, [&](double limit) {
    return tavrel8Math_povCheckValueProc(scale, reference, value, limit, nullptr, nullptr) == 0;
  });
}

bool passedWindowLimit(const DecisionLimits &limits, double &limit) {
  if (limits.rule == DecisionRule::kGuardedRejection) {
    limit = limits.rejection;
    return true;
  }
  if (!limits.acceptsAny) return false;
  limit = limits.acceptance;
  return true;
}

PassWindow absoluteDecisionWindow(const DecisionLimits &limits, double reference) {
  double limit = 0.0;
  if (!passedWindowLimit(limits, limit)) return {false, 0.0, 0.0};
  return absolutePassWindow(reference, limit);
}

PassWindow percentageDecisionWindow(const DecisionLimits &limits, double scale, double reference) {
  double limit = 0.0;
  if (!passedWindowLimit(limits, limit)) return {false, 0.0, 0.0};
  return percentagePassWindow(scale, reference, limit);
}

}  // namespace tavrel8_explain
