// The longest plain explanations, measured by writing every choice of every
// line with every number at its longest: the bound kLongestExplanation
// states, and the base a decision's explanation adds its lines to.
#ifndef TAVREL8_TESTS_EXPLAIN_LONGEST_EXPLANATIONS_H
#define TAVREL8_TESTS_EXPLAIN_LONGEST_EXPLANATIONS_H

#include <cstddef>

namespace tavrel8_explain {

// The longest number there is, 24 characters.
inline constexpr double kLongestNumber = -2.2250738585072014e-308;

std::size_t longestAbsoluteExplanation();
std::size_t longestPercentageExplanation();

}  // namespace tavrel8_explain

#endif  // TAVREL8_TESTS_EXPLAIN_LONGEST_EXPLANATIONS_H
