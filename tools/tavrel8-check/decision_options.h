// The options of a decision under measurement uncertainty as the commands
// take them: the rule, the guard factor, the uncertainty and the terms of an
// accuracy specification. The rules themselves are the explain layer's
// (decision.h, accuracy_specification.h); here they are only read and named.
#ifndef TAVREL8_CHECK_DECISION_OPTIONS_H
#define TAVREL8_CHECK_DECISION_OPTIONS_H

#include <string>
#include <string_view>

#include "accuracy_specification.h"
#include "decision.h"

namespace tavrel8_check {

// What every command that decides takes: the batch for all its rows, a
// single check for its one.
struct DecisionOptions {
  // --decision-rule was given: the output states the decision even under
  // simple.
  bool ruleGiven = false;
  tavrel8_explain::DecisionRule rule = tavrel8_explain::DecisionRule::kSimple;
  double guardFactor = 1.0;  // w = guardFactor × U
  tavrel8_explain::AccuracyCombination combination = tavrel8_explain::AccuracyCombination::kSum;
};

// Each returns "" when the option's value is taken, else the usage error
// ("--decision-rule 'strict' is none of simple, guarded-acceptance,
// guarded-rejection and non-binary").
std::string readDecisionRuleOption(std::string_view value, DecisionOptions &options);
std::string readGuardFactorOption(std::string_view value, DecisionOptions &options);
std::string readCombinationOption(std::string_view value, DecisionOptions &options);
// The number an option names: "--offset 'x' is not a number".
std::string readOptionNumber(std::string_view option, std::string_view value, double &number);
// An uncertainty, which must be zero or more, an infinity included.
std::string readUncertaintyOption(std::string_view value, double &uncertainty);

// What the messages say of a bad uncertainty, after its text: "must be
// zero or more".
extern const char kUncertaintyProblem[];

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_DECISION_OPTIONS_H
