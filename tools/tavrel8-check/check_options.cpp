/*
 * Reads the single-check options in one pass over the words. A decision option goes to its own
 * reader and the loop continues; a specification term only selects the field to fill, and the
 * shared code after the switch reads its number. The first problem is returned at once and leaves
 * options partly filled, so a caller must not use them then.
 */
#include "check_options.h"

namespace tavrel8_check {

namespace {

// Indexes into kCheckOptions, in the same order.
enum CheckOption : std::size_t {
  kDecisionRule,
  kGuardFactor,
  kUncertainty,
  kPercentOfReference,
  kPercentOfRange,
  kRange,
  kOffset,
  kCombine,
  kOptionCount
};

}  // namespace

const OptionSpec kCheckOptions[] = {
    {"--decision-rule", "a RULE: simple, guarded-acceptance, guarded-rejection or non-binary"},
    {"--guard-factor", "a number"},
    {"--uncertainty", "a number"},
    {"--percent-of-reference", "a number"},
    {"--percent-of-range", "a number"},
    {"--range", "a number"},
    {"--offset", "a number"},
    {"--combine", "sum or max"},
};
const std::size_t kCheckOptionCount = sizeof kCheckOptions / sizeof kCheckOptions[0];
// Catches an option added to one list only, but not two lists in different orders.
static_assert(sizeof kCheckOptions / sizeof kCheckOptions[0] == kOptionCount);

std::string readCheckOptions(const CommandWords &words, CheckOptions &options) {
  tavrel8_explain::AccuracySpecification &specification = options.specification;
  for (const OptionUse &use : words.options) {
    double *term = nullptr;
    switch (use.option) {
      case kDecisionRule: {
        std::string problem = readDecisionRuleOption(use.value, options.decision);
        if (!problem.empty()) return problem;
        continue;
      }
      case kGuardFactor: {
        std::string problem = readGuardFactorOption(use.value, options.decision);
        if (!problem.empty()) return problem;
        continue;
      }
      case kUncertainty: {
        std::string problem = readUncertaintyOption(use.value, options.uncertainty);
        if (!problem.empty()) return problem;
        // Kept apart from the value, so that "--uncertainty 0" still counts as given although 0 is
        // the default.
        options.uncertaintyGiven = true;
        continue;
      }
      case kCombine: {
        std::string problem = readCombinationOption(use.value, options.decision);
        if (!problem.empty()) return problem;
        // The specification carries its own copy of the combination. specificationOption stays as
        // it was, so --combine alone does not count as a specification.
        specification.combination = options.decision.combination;
        continue;
      }
      case kPercentOfReference:
        term = &specification.percentOfReference;
        break;
      case kPercentOfRange:
        term = &specification.percentOfRange;
        break;
      case kRange:
        term = &specification.range;
        break;
      case kOffset:
        term = &specification.offset;
        break;
      default:
        continue;
    }
    const std::string_view name = kCheckOptions[use.option].name;
    // term is set here: each case that leaves it null continues the loop or returns.
    std::string problem = readOptionNumber(name, use.value, *term);
    if (!problem.empty()) return problem;
    // "--offset 1 --range 10" leaves "--offset". The view points into kCheckOptions, so it
    // outlives the words.
    if (options.specificationOption.empty()) options.specificationOption = name;
  }
  return std::string();
}

}  // namespace tavrel8_check
