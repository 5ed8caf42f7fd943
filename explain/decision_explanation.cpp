// A decision's figures: the plain explanation at the limit, the limits of
// decision.h and the check's verdict at each, so that the text can state
// every limit the decision was judged at.
#include <cmath>

#include "accuracy_specification.h"
#include "decision.h"
#include "explanation.h"
#include "ieee_double.h"
#include "pass_window.h"
#include "tavrel8_math.h"

namespace tavrel8_explain {

namespace {

// The window the rule counts as passed. It is the plain check's window when
// its limit is the limit itself (simple, a zero guard band), which saves
// the window's search of up to 128 checks.
template <typename DecisionWindow>
PassWindow ruleWindow(const DecisionLimits &limits, const PassWindow &atLimit, const DecisionWindow &decisionWindow) {
  double limit = 0.0;
  if (passedWindowLimit(limits, limit) && tavrel8::bitsOfDouble(limit) == tavrel8::bitsOfDouble(limits.tolerance))
    return atLimit;
  return decisionWindow();
}

}  // namespace

AbsoluteDecisionExplanation explainAbsoluteDecision(double value, double reference, double limit,
                                                    const AccuracySpecification *specification,
                                                    const DecisionInputs &inputs) {
  AbsoluteDecisionExplanation e{};
  e.fromSpecification = specification != nullptr;
  if (e.fromSpecification) {
    e.specification = *specification;
    e.accuracy = accuracyLimit(reference, *specification);
    limit = e.accuracy.limit;
  }
  e.check = explainAbsolute(value, reference, limit);
  e.inputs = inputs;
  e.limits = absoluteDecisionLimits(inputs.rule, limit, guardBandWidth(inputs.uncertainty, inputs.guardFactor));
  const auto passes = [&](double at) { return tavrel8Math_povCheckValueAbs(value, reference, at, nullptr) == 0; };
  e.passesAtAcceptance = e.limits.acceptsAny && passes(e.limits.acceptance);
  e.passesAtRejection = passes(e.limits.rejection);
  e.verdict = decideAbsolute(e.limits, value, reference);
  e.window = ruleWindow(e.limits, e.check.window, [&] { return absoluteDecisionWindow(e.limits, reference); });
  e.margin = passMargin(value, e.window);
  return e;
}

PercentageDecisionExplanation explainPercentageDecision(double scale, double reference, double value, double limit,
                                                        const DecisionInputs &inputs) {
  PercentageDecisionExplanation e{};
  e.check = explainPercentage(scale, reference, value, limit);
  e.inputs = inputs;
  e.limits =
      percentageDecisionLimits(inputs.rule, scale, limit, guardBandWidth(inputs.uncertainty, inputs.guardFactor));
  const auto passes = [&](double at) {
    return tavrel8Math_povCheckValueProc(scale, reference, value, at, nullptr, nullptr) == 0;
  };
  e.passesAtAcceptance = e.limits.acceptsAny && passes(e.limits.acceptance);
  e.passesAtRejection = passes(e.limits.rejection);
  e.verdict = decidePercentage(e.limits, scale, reference, value);
  e.window = ruleWindow(e.limits, e.check.window, [&] { return percentageDecisionWindow(e.limits, scale, reference); });
  e.margin = passMargin(value, e.window);
  return e;
}

}  // namespace tavrel8_explain
