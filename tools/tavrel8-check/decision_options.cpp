/*
 * Reads the decision options' text into values and words the usage errors. Each reader returns an
 * empty string on success, or a complete message quoting the input as given. The guard factor and
 * the uncertainty share one path: the number parser first, then the explain layer's own fault
 * check, so that their range is decided there and not here. A rejected number leaves the caller's
 * value as it was.
 */
#include "decision_options.h"

#include <iterator>

#include "messages.h"
#include "numbers.h"

namespace tavrel8_check {

namespace {

using tavrel8_explain::DecisionRule;
using tavrel8_explain::GuardBandFault;

// The rules in the order the messages and the help list them.
constexpr DecisionRule kRules[] = {DecisionRule::kSimple, DecisionRule::kGuardedAcceptance,
                                   DecisionRule::kGuardedRejection, DecisionRule::kNonBinary};

std::string ruleNames() {
  std::string names;
  constexpr std::size_t kCount = std::size(kRules);
  for (std::size_t i = 0; i < kCount; ++i) {
    // The last name is joined by " and ", the others by commas: of four rules, i = 1 and 2 add ",
    // " and i = 3 adds " and ".
    if (i > 0) names += i + 1 == kCount ? " and " : ", ";
    names += tavrel8_explain::decisionRuleName(kRules[i]);
  }
  return names;
}

}  // namespace

// A const array has internal linkage by default; the extern declaration in the header above is
// what lets other sources link to this one.
const char kUncertaintyProblem[] = "must be zero or more";

std::string readDecisionRuleOption(std::string_view value, DecisionOptions &options) {
  if (!tavrel8_explain::readDecisionRule(value, options.rule)) {
    return "--decision-rule " + quotedInput(value) + " is none of " + ruleNames();
  }
  // Set only after a successful read, so that an explicit simple can be told from the default,
  // which has the same rule value.
  options.ruleGiven = true;
  return std::string();
}

std::string readOptionNumber(std::string_view option, std::string_view value, double &number) {
  const ParsedNumber parsed = parseNumber(value);
  if (parsed.problem != NumberProblem::kNone) {
    return std::string(option) + " " + quotedInput(value) + " " + describe(parsed.problem);
  }
  // Stored only once the whole text has parsed, so a caller's default survives an error.
  number = parsed.value;
  return std::string();
}

std::string readGuardFactorOption(std::string_view value, DecisionOptions &options) {
  double factor = 0.0;
  std::string problem = readOptionNumber("--guard-factor", value, factor);
  if (!problem.empty()) return problem;
  // The uncertainty is passed as 0.0, which is within its range, so that the check bears on the
  // factor alone; readUncertaintyOption does the reverse.
  if (tavrel8_explain::guardBandFault(0.0, factor) == GuardBandFault::kFactor) {
    return "--guard-factor " + quotedInput(value) + " must be zero or more";
  }
  options.guardFactor = factor;
  return std::string();
}

std::string readCombinationOption(std::string_view value, DecisionOptions &options) {
  if (tavrel8_explain::readAccuracyCombination(value, options.combination)) return std::string();
  return "--combine " + quotedInput(value) + " is none of sum and max";
}

std::string readUncertaintyOption(std::string_view value, double &uncertainty) {
  double read = 0.0;
  std::string problem = readOptionNumber("--uncertainty", value, read);
  if (!problem.empty()) return problem;
  if (tavrel8_explain::guardBandFault(read, 0.0) == GuardBandFault::kUncertainty) {
    return "--uncertainty " + quotedInput(value) + " " + kUncertaintyProblem;
  }
  // Assigned last, after both the syntax and the range have been checked: "-1" parses as a number
  // but stops at the range check.
  uncertainty = read;
  return std::string();
}

}  // namespace tavrel8_check
