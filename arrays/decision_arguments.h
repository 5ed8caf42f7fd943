// The arguments of the decision functions beyond their shape: the rule and
// combination codes of the header as the explain layer names them, and the
// guard band inputs, all checked before anything is written, so that a
// refused call writes nothing.
#ifndef TAVREL8_MATH_ARRAYS_DECISION_ARGUMENTS_H
#define TAVREL8_MATH_ARRAYS_DECISION_ARGUMENTS_H

#include <cstddef>
#include <cstdint>

#include "accuracy_specification.h"
#include "decision.h"
#include "shape_validation.h"
#include "strided_walk.h"
#include "tavrel8_math_arrays.h"

namespace tavrel8_arrays {

// False, and rule untouched, for a code that is none of the four rules.
inline bool readRuleCode(int code, tavrel8_explain::DecisionRule &rule) {
  using tavrel8_explain::DecisionRule;
  switch (code) {
    case TAVREL8_MATH_ARRAYS_RULE_SIMPLE:
      rule = DecisionRule::kSimple;
      return true;
    case TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE:
      rule = DecisionRule::kGuardedAcceptance;
      return true;
    case TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION:
      rule = DecisionRule::kGuardedRejection;
      return true;
    case TAVREL8_MATH_ARRAYS_RULE_NON_BINARY:
      rule = DecisionRule::kNonBinary;
      return true;
    default:
      return false;
  }
}

// False, and combination untouched, for a code that is neither combination.
inline bool readCombinationCode(int code, tavrel8_explain::AccuracyCombination &combination) {
  using tavrel8_explain::AccuracyCombination;
  switch (code) {
    case TAVREL8_MATH_ARRAYS_COMBINE_SUM:
      combination = AccuracyCombination::kSum;
      return true;
    case TAVREL8_MATH_ARRAYS_COMBINE_MAX:
      combination = AccuracyCombination::kMax;
      return true;
    default:
      return false;
  }
}

inline std::uint8_t decisionCode(tavrel8_explain::Decision decision) {
  using tavrel8_explain::Decision;
  switch (decision) {
    case Decision::kPass:
      return TAVREL8_MATH_ARRAYS_DECISION_PASS;
    case Decision::kConditionalPass:
      return TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_PASS;
    case Decision::kConditionalFail:
      return TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_FAIL;
    case Decision::kFail:
      break;
  }
  return TAVREL8_MATH_ARRAYS_DECISION_FAIL;
}

// A decision call's shape, then its rule code, then, when there are
// elements and outputs to write, every element's uncertainty and guard
// factor (the last two inputs): TAVREL8_MATH_ARRAYS_BAD_SHAPE or
// TAVREL8_MATH_ARRAYS_BAD_ARGUMENT for the first that is wrong, else
// TAVREL8_MATH_ARRAYS_DONE, with write true when there is something to
// write. outputBytes is as validateShape takes it.
template <std::size_t kInputs>
int validateDecision(int dimensions, const std::int64_t *shape, const InputAddresses<kInputs> &first,
                     const InputStrides<kInputs> &strides, std::size_t outputBytes, int ruleCode,
                     tavrel8_explain::DecisionRule &rule, bool &write) {
  static_assert(kInputs >= 2, "the uncertainty and the guard factor are the last two inputs");
  write = false;
  std::int64_t elements = 0;
  const int status = validateShape(dimensions, shape, first, strides, outputBytes, elements);
  if (status != TAVREL8_MATH_ARRAYS_DONE) return status;
  if (!readRuleCode(ruleCode, rule)) return TAVREL8_MATH_ARRAYS_BAD_ARGUMENT;
  if (elements == 0 || outputBytes == 0) return TAVREL8_MATH_ARRAYS_DONE;

  // A walk of its own over the two inputs: each element's verdict is
  // written as it is found, so a fault must be found before the first.
  const InputAddresses<2> guardBandFirst = {first[kInputs - 2], first[kInputs - 1]};
  const InputStrides<2> guardBandStrides = {strides[kInputs - 2], strides[kInputs - 1]};
  bool faultless = true;
  forEachElement(dimensions, shape, guardBandFirst, guardBandStrides,
                 [&](std::int64_t /*index*/, double uncertainty, double factor) {
                   faultless = faultless && tavrel8_explain::guardBandFault(uncertainty, factor) ==
                                                tavrel8_explain::GuardBandFault::kNone;
                 });
  if (!faultless) return TAVREL8_MATH_ARRAYS_BAD_ARGUMENT;
  write = true;
  return TAVREL8_MATH_ARRAYS_DONE;
}

}  // namespace tavrel8_arrays

#endif  // TAVREL8_MATH_ARRAYS_DECISION_ARGUMENTS_H
