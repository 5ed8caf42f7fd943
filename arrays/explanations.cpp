// One check's explanation and one decision's, from tavrel8_explain, which
// the checker's explain command prints too. A plain check's is the
// decision's under simple without an uncertainty, which the explain layer
// writes as the plain check's, byte for byte: one way to every text.
#include <cstddef>
#include <cstdint>

#include "decision.h"
#include "decision_arguments.h"
#include "explanation.h"
#include "explanation_text.h"
#include "tavrel8_math_arrays.h"
#include "text_writer.h"

static_assert(TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY == tavrel8_explain::kExplanationCapacity,
              "the header's capacity is the explanation's");

namespace {

template <typename Explanation>
std::int64_t written(const Explanation &explanation, char *text, std::int64_t capacity) {
  // A negative capacity is no room at all.
  const std::size_t room = text == nullptr || capacity <= 0 ? 0 : static_cast<std::size_t>(capacity);
  tavrel8_explain::TextWriter writer(text, room);
  tavrel8_explain::writeExplanation(explanation, writer);
  return static_cast<std::int64_t>(writer.length());
}

// The decision's inputs, or false for a rule code that is none of the four
// or an uncertainty or guard factor that makes no guard band.
bool readDecisionInputs(double uncertainty, double guardFactor, int rule, tavrel8_explain::DecisionInputs &inputs) {
  if (!tavrel8_arrays::readRuleCode(rule, inputs.rule)) return false;
  if (tavrel8_explain::guardBandFault(uncertainty, guardFactor) != tavrel8_explain::GuardBandFault::kNone) {
    return false;
  }
  inputs.uncertainty = uncertainty;
  inputs.guardFactor = guardFactor;
  return true;
}

}  // namespace

extern "C" std::int64_t tavrel8MathArrays_explainDecisionAbs(double value, double reference, double limit,
                                                             double uncertainty, double guardFactor, int rule,
                                                             char *text, std::int64_t capacity) {
  tavrel8_explain::DecisionInputs inputs;
  if (!readDecisionInputs(uncertainty, guardFactor, rule, inputs)) return TAVREL8_MATH_ARRAYS_BAD_ARGUMENT;
  return written(tavrel8_explain::explainAbsoluteDecision(value, reference, limit, nullptr, inputs), text, capacity);
}

extern "C" std::int64_t tavrel8MathArrays_explainDecisionPercent(double scale, double reference, double value,
                                                                 double limit, double uncertainty, double guardFactor,
                                                                 int rule, char *text, std::int64_t capacity) {
  tavrel8_explain::DecisionInputs inputs;
  if (!readDecisionInputs(uncertainty, guardFactor, rule, inputs)) return TAVREL8_MATH_ARRAYS_BAD_ARGUMENT;
  return written(tavrel8_explain::explainPercentageDecision(scale, reference, value, limit, inputs), text, capacity);
}

extern "C" std::int64_t tavrel8MathArrays_explainAbs(double value, double reference, double limit, char *text,
                                                     std::int64_t capacity) {
  return written(tavrel8_explain::explainAbsoluteDecision(value, reference, limit, nullptr, {}), text, capacity);
}

extern "C" std::int64_t tavrel8MathArrays_explainPercent(double scale, double reference, double value, double limit,
                                                         char *text, std::int64_t capacity) {
  return written(tavrel8_explain::explainPercentageDecision(scale, reference, value, limit, {}), text, capacity);
}
