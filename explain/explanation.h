// Why a check decided as it did: the figures of one check's decision, each
// taken from the library's two exports and the pass window's search over
// them, never from a second copy of the checks' rules, so that an
// explanation cannot disagree with the verdict. explanation_text.h prints
// them.
//
// Absolute check, value 4.9499995, reference 5, limit 0.05:
//   - roundedValue 4.949999 is what the check measures for the value against
//     a zero reference and a zero limit (the rounded value's magnitude; the
//     sign is the value's), roundedReference 5 likewise;
//   - deviation 0.05000099999999996 is the check's own, |4.949999 - 5|;
//   - threshold 0.05000000005000001 is the limit × 1.000000001, the
//     library's own widening constant;
//   - the verdict FAIL is the check's; the window 4.9499995000000006 to
//     5.0500004999999994 its search, and the margin -8.8817841970012523e-16
//     how far outside the window the value lies.
// Percentage check, scale 10, reference 5, value 5.16, limit 1.5:
//   - percentage 1.6000000000000014 is ((5.16 - 5) × 100) / 10, the
//     library's own arithmetic;
//   - the limit text "   1.5" shows 15 units of 0.1 % and the deviation text
//     "    1.6" 16 units at that place: 16 > 15, and the check says FAIL;
//     the window is 4.845000000000001 to 5.154999999999999.
// Where a text does not show a figure (an exponential limit below 0.0001 %
// or of 100 % and more, a deviation reduced from 100 units or more, an
// overflow form), the figure is marked unknown and only what the text shows
// is stated. A limit count of 100 ("0.996" rounds to "1.0") is written in
// the next decade's form; which place the check compares at is then asked
// of the check itself: a deviation of 10.3 units of the text's place fails
// at the finer place (103 units against 100) and passes at the text's (10
// against 10).
#ifndef TAVREL8_EXPLAIN_EXPLANATION_H
#define TAVREL8_EXPLAIN_EXPLANATION_H

#include "accuracy_specification.h"
#include "decision.h"
#include "pass_window.h"
#include "percentage_texts.h"
#include "tavrel8_math.h"

namespace tavrel8_explain {

struct AbsoluteExplanation {
  double value;
  double reference;
  double limit;
  double roundedValue;      // the value rounded to seven significant digits
  double roundedReference;  // the reference likewise
  double deviation;         // the check's: |roundedValue - roundedReference|
  double threshold;         // limit × 1.000000001
  bool exceeds;             // the check's verdict
  PassWindow window;
  double margin;  // passMargin(value, window)
};

AbsoluteExplanation explainAbsolute(double value, double reference, double limit);

struct PercentageExplanation {
  double scale;
  double reference;
  double value;
  double limit;
  double percentage;  // ((value - reference) × 100) / scale
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  TextFigures limitFigures;      // the limit text's, with the place the check compares at
  TextFigures deviationFigures;  // the deviation text's
  // Whether the counts compared are known: both texts fixed and the
  // deviation's shown at the limit's place, unreduced.
  bool countsKnown;
  int limitCount;      // when countsKnown: the limit in units of its place
  int deviationCount;  // when countsKnown: the deviation in those units
  bool exceeds;        // the check's verdict
  PassWindow window;
  double margin;
};

PercentageExplanation explainPercentage(double scale, double reference, double value, double limit);

// A decision under measurement uncertainty. The defaults are a plain check:
// simple, no uncertainty.
struct DecisionInputs {
  DecisionRule rule = DecisionRule::kSimple;
  double uncertainty = 0.0;  // U, in the value's units
  double guardFactor = 1.0;  // w = guardFactor × U
};

// The check at the limit, as a plain explanation states it, and the
// decision: the limits it was judged at, the check's verdict at each of
// them (all three are checked, so that the text can state each), the
// decision, and the window of the values the rule counts as passed with the
// value's margin to it.
struct AbsoluteDecisionExplanation {
  AbsoluteExplanation check;  // at the limit (the specification's, if any)
  bool fromSpecification;     // the limit came from an accuracy specification
  AccuracySpecification specification;
  AccuracyLimit accuracy;
  DecisionInputs inputs;
  DecisionLimits limits;
  bool passesAtAcceptance;  // false when no value is accepted
  bool passesAtRejection;
  DecisionVerdict verdict;
  PassWindow window;
  double margin;
};

struct PercentageDecisionExplanation {
  PercentageExplanation check;
  DecisionInputs inputs;
  DecisionLimits limits;
  bool passesAtAcceptance;
  bool passesAtRejection;
  DecisionVerdict verdict;
  PassWindow window;
  double margin;
};

// For inputs without a guard band fault (guardBandFault). With a
// specification, the limit is accuracyLimit(reference, *specification).limit
// and the limit argument is not read (the specification's givenLimit is the
// limit given beside it).
AbsoluteDecisionExplanation explainAbsoluteDecision(double value, double reference, double limit,
                                                    const AccuracySpecification *specification,
                                                    const DecisionInputs &inputs);
PercentageDecisionExplanation explainPercentageDecision(double scale, double reference, double value, double limit,
                                                        const DecisionInputs &inputs);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_EXPLANATION_H
