// The text of an explanation, line by line in UTF-8, each line ending in
// "\n", every number in the shortest form that reads back to its double.
// Written into a TextWriter, so that nothing is allocated.
//
// tavrel8-check explain abs 4.9499995 5 0.05 prints:
//   absolute check of value 4.9499995 against reference 5, limit 0.05
//   value rounded to seven significant digits (exact ties go to even): 4.949999
//   reference rounded to seven significant digits: 5
//   difference |4.949999 − 5| = 0.05000099999999996
//   limit widened by 1.000000001: 0.05 × 1.000000001 = 0.05000000005000001
//   0.05000099999999996 > 0.05000000005000001: FAIL
//   pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994
//   margin: -8.881784197001252e-16, outside the window, below its low edge
//
// tavrel8-check explain percent 10 5 5.16 1.5 prints:
//   percentage check of value 5.16 against reference 5, scale 10, limit 1.5 %
//   percentage (5.16 − 5) × 100 / 10 = 1.6000000000000014 %
//   limit rounded to two significant digits: 15 units of 0.1 % (the first decimal)
//   deviation rounded half up at that place: 16 units
//   16 > 15: FAIL
//   limit text "   1.5": fixed, ending at the limit's place
//   deviation text "    1.6": fixed, at the limit's place
//   pass window: 4.845000000000001 ≤ value ≤ 5.154999999999999
//   margin: -0.005000000000000782, outside the window, above its high edge
#ifndef TAVREL8_EXPLAIN_EXPLANATION_TEXT_H
#define TAVREL8_EXPLAIN_EXPLANATION_TEXT_H

#include "explanation.h"
#include "text_writer.h"

#include <cstddef>

namespace tavrel8_explain {

// The longest explanation, in bytes without its terminator: every number
// at its longest (kShortestNumberCapacity, 24 bytes), the texts at theirs (9)
// and the longest choice of every line; explanation_test.cpp writes each
// choice with such numbers and measures the longest, 901 bytes as worded
// now.
inline constexpr std::size_t kLongestExplanation = 1200;
// Room for any explanation, its terminator included: the longest and room
// for the wording to grow.
inline constexpr std::size_t kExplanationCapacity = 4096;
static_assert(kLongestExplanation < kExplanationCapacity);

void writeExplanation(const AbsoluteExplanation &explanation, TextWriter &out);
void writeExplanation(const PercentageExplanation &explanation, TextWriter &out);

// A decision's explanation: the plain check's lines, then, for a
// specification, a rule other than simple or an uncertainty, the lines of
// the limit's terms, the guard band, the limits judged at and why, the
// decision and the rule's window. Without any of them the text is the plain
// check's, byte for byte.
void writeExplanation(const AbsoluteDecisionExplanation &explanation, TextWriter &out);
void writeExplanation(const PercentageDecisionExplanation &explanation, TextWriter &out);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_EXPLANATION_TEXT_H
