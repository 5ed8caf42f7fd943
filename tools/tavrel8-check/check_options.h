// The options of the single-check commands (abs, percent, window, explain):
// a decision rule, a guard factor and an uncertainty for either check, and
// an accuracy specification for the absolute one.
#ifndef TAVREL8_CHECK_CHECK_OPTIONS_H
#define TAVREL8_CHECK_CHECK_OPTIONS_H

#include <cstddef>
#include <string>
#include <string_view>

#include "accuracy_specification.h"
#include "command_line.h"
#include "decision_options.h"

namespace tavrel8_check {

extern const OptionSpec kCheckOptions[];
extern const std::size_t kCheckOptionCount;

struct CheckOptions {
  DecisionOptions decision;
  double uncertainty = 0.0;
  bool uncertaintyGiven = false;
  // Its terms; givenLimit is the LIMIT operand, when there is one.
  tavrel8_explain::AccuracySpecification specification;
  // The first term's option ("--offset"), or empty without a specification.
  std::string_view specificationOption;

  // Whether the command states a decision: a rule, an uncertainty or a
  // specification was given. Otherwise it answers as the plain check.
  bool decides() const { return decision.ruleGiven || uncertaintyGiven || !specificationOption.empty(); }
};

// Reads the options of words into options; "" or the usage error.
std::string readCheckOptions(const CommandWords &words, CheckOptions &options);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_CHECK_OPTIONS_H
