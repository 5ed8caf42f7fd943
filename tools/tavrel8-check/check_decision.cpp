/*
 * Joins the options of a check to the explain layer. The uncertainty and options.guardFactor give
 * a guard band width, the rule turns limit and band into decision limits, and the value is judged
 * at those. Both decide functions get their limits from the matching limits function here, so
 * limits shown alone and limits decided by cannot differ.
 */
#include "check_decision.h"

namespace tavrel8_check {

using namespace tavrel8_explain;

DecisionLimits absoluteCheckLimits(double limit, double uncertainty, const DecisionOptions &options) {
  return absoluteDecisionLimits(options.rule, limit, guardBandWidth(uncertainty, options.guardFactor));
}

DecisionLimits percentageCheckLimits(double scale, double limit, double uncertainty, const DecisionOptions &options) {
  return percentageDecisionLimits(options.rule, scale, limit, guardBandWidth(uncertainty, options.guardFactor));
}

RecordDecision decideAbsoluteCheck(double value, double reference, double limit, bool fromSpecification,
                                   double uncertainty, const DecisionOptions &options) {
  RecordDecision decision{};
  decision.limitUsed = limit;
  decision.fromSpecification = fromSpecification;
  decision.limits = absoluteCheckLimits(limit, uncertainty, options);
  decision.verdict = decideAbsolute(decision.limits, value, reference);
  return decision;
}

RecordDecision decidePercentageCheck(double scale, double reference, double value, double limit, double uncertainty,
                                     const DecisionOptions &options) {
  RecordDecision decision{};
  decision.limitUsed = limit;
  // A percentage check takes no accuracy specification, so its limit is the one passed in.
  decision.fromSpecification = false;
  decision.limits = percentageCheckLimits(scale, limit, uncertainty, options);
  decision.verdict = decidePercentage(decision.limits, scale, reference, value);
  return decision;
}

}  // namespace tavrel8_check
