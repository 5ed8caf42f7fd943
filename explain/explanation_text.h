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
//
// A decision adds its lines after the check's: the guard band, the limits
// it was judged at with the check's verdict at each, the decision and the
// window of the values its rule counts as passed. tavrel8-check explain abs
// --decision-rule non-binary --uncertainty 0.004 5.048 5 0.05 prints:
//   absolute check of value 5.048 against reference 5, limit 0.05
//   value rounded to seven significant digits (exact ties go to even): 5.048
//   reference rounded to seven significant digits: 5
//   difference |5.048 − 5| = 0.04800000000000004
//   limit widened by 1.000000001: 0.05 × 1.000000001 = 0.05000000005000001
//   0.04800000000000004 ≤ 0.05000000005000001: PASS
//   pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994
//   margin: 0.0020004999999994055, how far the value may move toward the high edge and still pass
//   decision rule non-binary, uncertainty U 0.004, guard factor 1: guard band w = 1 × 0.004 = 0.004
//   acceptance limit: 0.05 − 0.004 = 0.046; the check's verdict there: FAIL
//   rejection limit: 0.05 + 0.004 = 0.054000000000000006; the check's verdict there: PASS
//   decision: conditional pass, as the value passes at the limit but not at the acceptance limit; non-binary does
//   not count it as passed
//   window of the values non-binary counts as passed: 4.9539995 ≤ value ≤ 5.0460005
//   margin to that window: -0.001999500000000154, outside the window, above its high edge
//
// The percentage check's guarded limits are two-digit limits (see
// two_digit_limits.h). tavrel8-check explain percent --decision-rule
// guarded-acceptance --uncertainty 0.004 10 5 5.14 1.5 prints the check's
// nine lines, then:
//   decision rule guarded-acceptance, uncertainty U 0.004, guard factor 1: guard band w = 1 × 0.004 = 0.004
//   acceptance limit: 1.5 − 0.004 × 100 / |10| = 1.46 %, handed to the check as 1.4 %: the largest two-digit
//   limit at most that, as the check rounds its limit to two significant digits; the check's verdict there: PASS
//   rejection limit: 1.5 + 0.004 × 100 / |10| = 1.54 %, handed to the check as 1.6 %: the smallest two-digit
//   limit at least that, as the check rounds its limit to two significant digits; the check's verdict there: PASS
//   decision: pass, as the value passes at the limit and at the acceptance limit; guarded-acceptance counts it as
//   passed
//   window of the values guarded-acceptance counts as passed: 4.855 ≤ value ≤ 5.145
//   margin to that window: 0.004999999999999893, how far the value may move toward the high edge and still pass
// (the long lines are one line each, wrapped here). A guard band at least as
// large as the limit says "acceptance limit: 0.04 − 0.004 × 100 / |10| = 0 %;
// no value is accepted: the guard band is at least as large as the limit";
// under simple with an uncertainty, the guard band's line says "simple does
// not use U; the decision is the check's verdict at the limit".
//
// A limit from an accuracy specification is worked out on the line after
// the first, before the check's: tavrel8-check explain abs --decision-rule
// guarded-rejection --uncertainty 0.001 --guard-factor 2
// --percent-of-reference 0.05 --percent-of-range 0.01 --range 20 --offset
// 0.002 10.01 10 prints:
//   absolute check of value 10.01 against reference 10, limit 0.009000000000000001
//   limit from the accuracy specification: 0.05 % of |reference 10| = 0.005, 0.01 % of |range 20| = 0.002,
//   offset 0.002; sum (0.005 + 0.002) + 0.002 = 0.009000000000000001
//   value rounded to seven significant digits (exact ties go to even): 10.01
//   reference rounded to seven significant digits: 10
//   difference |10.01 − 10| = 0.009999999999999787
//   limit widened by 1.000000001: 0.009000000000000001 × 1.000000001 = 0.009000000009000001
//   0.009999999999999787 > 0.009000000009000001: FAIL
//   pass window: 9.990999500000001 ≤ value ≤ 10.009004999999998
//   margin: -0.0009950000000014114, outside the window, above its high edge
//   decision rule guarded-rejection, uncertainty U 0.001, guard factor 2: guard band w = 2 × 0.001 = 0.002
//   acceptance limit: 0.009000000000000001 − 0.002 = 0.007000000000000001; the check's verdict there: FAIL
//   rejection limit: 0.009000000000000001 + 0.002 = 0.011000000000000001; the check's verdict there: PASS
//   decision: conditional fail, as the value fails at the limit but passes at the rejection limit;
//   guarded-rejection counts it as passed
//   window of the values guarded-rejection counts as passed: 9.9889995 ≤ value ≤ 10.011004999999999
//   margin to that window: 0.0010049999999992565, how far the value may move toward the high edge and still pass
// "max" writes "max (whichever is greater) of 0.005, 0.002, 0.002 = 0.005",
// and a limit given beside it adds the line "limit given beside it, added:
// 0.005 + 0.01 = 0.015".
#ifndef TAVREL8_EXPLAIN_EXPLANATION_TEXT_H
#define TAVREL8_EXPLAIN_EXPLANATION_TEXT_H

#include "explanation.h"
#include "text_writer.h"

#include <cstddef>

namespace tavrel8_explain {

// The longest explanation, in bytes without its terminator: every number
// at its longest (kShortestNumberCapacity, 24 bytes), the texts at theirs (9)
// and the longest choice of every line; explanation_test.cpp writes each
// choice of a plain check's lines with such numbers, 901 bytes at the
// longest, and decision_explanation_test.cpp each choice of the lines a
// decision adds, 2122 bytes at the longest with the percentage check's, as
// worded now.
inline constexpr std::size_t kLongestExplanation = 2400;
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
