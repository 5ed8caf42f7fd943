// The explanations of decisions against the decisions themselves: the
// header's examples line for line; without a rule, an uncertainty or a
// specification the plain check's text byte for byte; and on generated and
// boundary inputs, every limit, verdict, decision and window read back from
// the printed text is the one decision.h gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "accuracy_specification.h"
#include "decision.h"
#include "explanation.h"
#include "explanation_text.h"
#include "longest_explanations.h"
#include "pass_window.h"
#include "printed_text.h"
#include "tavrel8_math.h"
#include "test_doubles.h"
#include "text_writer.h"

namespace tavrel8_explain {
namespace {

// The checks' nine lines of the percentage example, before its decision.
const char kPercentageCheckLines[] =
    "percentage check of value 5.14 against reference 5, scale 10, limit 1.5 %\n"
    "percentage (5.14 − 5) × 100 / 10 = 1.3999999999999968 %\n"
    "limit rounded to two significant digits: 15 units of 0.1 % (the first decimal)\n"
    "deviation rounded half up at that place: 14 units\n"
    "14 ≤ 15: PASS\n"
    "limit text \"   1.5\": fixed, ending at the limit's place\n"
    "deviation text \"    1.4\": fixed, at the limit's place\n"
    "pass window: 4.845000000000001 ≤ value ≤ 5.154999999999999\n"
    "margin: 0.01499999999999968, how far the value may move toward the high edge and still pass\n";

AccuracySpecification headersSpecification() {
  AccuracySpecification specification;
  specification.percentOfReference = 0.05;
  specification.percentOfRange = 0.01;
  specification.range = 20;
  specification.offset = 0.002;
  return specification;
}

// The worked examples of explanation_text.h, line for line.
TEST(DecisionExplanation, PrintsTheHeadersExamples) {
  // The absolute functions take value, reference, limit, while the percentage functions take
  // scale, reference, value, limit. All are doubles, so a swapped pair would still compile.
  EXPECT_EQ(printed(explainAbsoluteDecision(5.048, 5, 0.05, nullptr, {DecisionRule::kNonBinary, 0.004, 1})),
            "absolute check of value 5.048 against reference 5, limit 0.05\n"
            "value rounded to seven significant digits (exact ties go to even): 5.048\n"
            "reference rounded to seven significant digits: 5\n"
            "difference |5.048 − 5| = 0.04800000000000004\n"
            "limit widened by 1.000000001: 0.05 × 1.000000001 = 0.05000000005000001\n"
            "0.04800000000000004 ≤ 0.05000000005000001: PASS\n"
            "pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994\n"
            "margin: 0.0020004999999994055, how far the value may move toward the high edge and still pass\n"
            "decision rule non-binary, uncertainty U 0.004, guard factor 1: guard band w = 1 × 0.004 = 0.004\n"
            "acceptance limit: 0.05 − 0.004 = 0.046; the check's verdict there: FAIL\n"
            "rejection limit: 0.05 + 0.004 = 0.054000000000000006; the check's verdict there: PASS\n"
            "decision: conditional pass, as the value passes at the limit but not at the acceptance limit; "
            "non-binary does not count it as passed\n"
            "window of the values non-binary counts as passed: 4.9539995 ≤ value ≤ 5.0460005\n"
            "margin to that window: -0.001999500000000154, outside the window, above its high edge\n");
  // U is in the units of the value, not in percent: on scale 10 a band of 0.004 becomes 0.004 ×
  // 100 / 10 = 0.04 %, which is what moves the limit 1.5 to the targets 1.46 and 1.54.
  const DecisionInputs guardedAcceptance{DecisionRule::kGuardedAcceptance, 0.004, 1};
  EXPECT_EQ(printed(explainPercentageDecision(10, 5, 5.14, 1.5, guardedAcceptance)),
            std::string(kPercentageCheckLines) +
                "decision rule guarded-acceptance, uncertainty U 0.004, guard factor 1: guard band w = 1 × 0.004 = "
                "0.004\n"
                "acceptance limit: 1.5 − 0.004 × 100 / |10| = 1.46 %, handed to the check as 1.4 %: the largest "
                "two-digit limit at most that, as the check rounds its limit to two significant digits; the check's "
                "verdict there: PASS\n"
                "rejection limit: 1.5 + 0.004 × 100 / |10| = 1.54 %, handed to the check as 1.6 %: the smallest "
                "two-digit limit at least that, as the check rounds its limit to two significant digits; the check's "
                "verdict there: PASS\n"
                "decision: pass, as the value passes at the limit and at the acceptance limit; guarded-acceptance "
                "counts it as passed\n"
                "window of the values guarded-acceptance counts as passed: 4.855 ≤ value ≤ 5.145\n"
                "margin to that window: 0.004999999999999893, how far the value may move toward the high edge and "
                "still pass\n");
  // Here the band of 0.04 % equals the whole limit, so the acceptance target is exactly 0. This is
  // the boundary at which nothing is accepted any more, even though the target has not become
  // negative.
  const std::string noneAccepted = printed(explainPercentageDecision(10, 5, 5.14, 0.04, guardedAcceptance));
  EXPECT_NE(noneAccepted.find("\nacceptance limit: 0.04 − 0.004 × 100 / |10| = 0 %; no value is accepted: the guard "
                              "band is at least as large as the limit\n"),
            std::string::npos)
      << noneAccepted;
  const std::string simple = printed(explainPercentageDecision(10, 5, 5.14, 1.5, {DecisionRule::kSimple, 0.004, 1}));
  EXPECT_NE(simple.find(": simple does not use U; the decision is the check's verdict at the limit\n"),
            std::string::npos)
      << simple;

  // The limit argument is 0 in this call because the specification supplies the limit, 0.009. The
  // difference of about 0.01 lies above that but below the rejection limit 0.011, which gives the
  // conditional fail.
  AccuracySpecification specification = headersSpecification();
  EXPECT_EQ(printed(explainAbsoluteDecision(10.01, 10, 0, &specification, {DecisionRule::kGuardedRejection, 0.001, 2})),
            "absolute check of value 10.01 against reference 10, limit 0.009000000000000001\n"
            "limit from the accuracy specification: 0.05 % of |reference 10| = 0.005, 0.01 % of |range 20| = 0.002, "
            "offset 0.002; sum (0.005 + 0.002) + 0.002 = 0.009000000000000001\n"
            "value rounded to seven significant digits (exact ties go to even): 10.01\n"
            "reference rounded to seven significant digits: 10\n"
            "difference |10.01 − 10| = 0.009999999999999787\n"
            "limit widened by 1.000000001: 0.009000000000000001 × 1.000000001 = 0.009000000009000001\n"
            "0.009999999999999787 > 0.009000000009000001: FAIL\n"
            "pass window: 9.990999500000001 ≤ value ≤ 10.009004999999998\n"
            "margin: -0.0009950000000014114, outside the window, above its high edge\n"
            "decision rule guarded-rejection, uncertainty U 0.001, guard factor 2: guard band w = 2 × 0.001 = 0.002\n"
            "acceptance limit: 0.009000000000000001 − 0.002 = 0.007000000000000001; the check's verdict there: FAIL\n"
            "rejection limit: 0.009000000000000001 + 0.002 = 0.011000000000000001; the check's verdict there: PASS\n"
            "decision: conditional fail, as the value fails at the limit but passes at the rejection limit; "
            "guarded-rejection counts it as passed\n"
            "window of the values guarded-rejection counts as passed: 9.9889995 ≤ value ≤ 10.011004999999999\n"
            "margin to that window: 0.0010049999999992565, how far the value may move toward the high edge and still "
            "pass\n");
  // The given limit takes no part in the maximum and is added after it: max(0.005, 0.002, 0.002) =
  // 0.005, then 0.005 + 0.01 = 0.015. Were it one of the candidates, the result would be 0.01.
  specification.combination = AccuracyCombination::kMax;
  specification.givenLimit = 0.01;
  // The default inputs add no decision lines, so the specification's two lines must be followed
  // directly by the check's rounding of the value, which the end of the searched text pins down.
  const std::string largest = printed(explainAbsoluteDecision(10.01, 10, 0, &specification, {}));
  EXPECT_NE(largest.find("; max (whichever is greater) of 0.005, 0.002, 0.002 = 0.005\n"
                         "limit given beside it, added: 0.005 + 0.01 = 0.015\n"
                         "value rounded"),
            std::string::npos)
      << largest;
}

// Without a rule, an uncertainty or a specification, a decision's text is
// the plain check's, byte for byte; so is a zero uncertainty under simple
// with any guard factor.
TEST(DecisionExplanation, DefaultsPrintThePlainCheck) {
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  // The last entry is the hardest: -0.0 compares equal to zero, so it must count as no
  // uncertainty, and an infinite factor times zero would be NaN if the guard band were computed
  // and printed.
  const DecisionInputs plainInputs[] = {{}, {DecisionRule::kSimple, 0.0, 7}, {DecisionRule::kSimple, -0.0, kInf}};
  struct Row {
    double value, reference, limit;
  };
  // The first value lies just below the low edge 4.9499995000000006 of the window printed for
  // reference 5 and limit 0.05. The others are a plain pass, a negative limit, a NaN value, and an
  // infinite value with an infinite limit.
  const Row rows[] = {{4.9499995, 5, 0.05}, {5.048, 5, 0.05}, {1, 2, -1}, {kNaN, 1, 1}, {kInf, 1, kInf}};
  for (const DecisionInputs &inputs : plainInputs) {
    for (const Row &r : rows) {
      EXPECT_EQ(printed(explainAbsoluteDecision(r.value, r.reference, r.limit, nullptr, inputs)),
                printed(explainAbsolute(r.value, r.reference, r.limit)))
          << r.value << " " << r.reference << " " << r.limit;
      // The rows as scale 10, reference, value, limit.
      EXPECT_EQ(printed(explainPercentageDecision(10, r.reference, r.value, r.limit, inputs)),
                printed(explainPercentage(10, r.reference, r.value, r.limit)))
          << r.value << " " << r.reference << " " << r.limit;
    }
  }
}

// Measures a text without storing it: the writer has no buffer and no room, and only its length is
// read. This relies on the writer counting characters that it cannot keep. The template serves the
// checks' explanations as well as the decisions', so that one length can be subtracted from the
// other.
template <typename Explanation>
std::size_t lengthOf(const Explanation &e) {
  TextWriter writer(nullptr, 0);
  writeExplanation(e, writer);
  return writer.length();
}

// What a decision's lines add to its check's, longest: every number at its
// longest, every choice of every line (the verdict words PASS and FAIL are
// as long as each other), the limits' targets and two-digit limits in each
// relation the text words differently.
template <typename Explanation, typename Check>
std::size_t longestDecisionLines(Explanation e, const Check &check) {
  // Fills the explanation's fields directly instead of deriving them from inputs, so the fields
  // need not agree with one another. Combinations that no input produces can only raise the
  // maximum, which keeps the result usable as an upper bound.
  constexpr double kLonger = kLongestNumber;                     // negative, 24 characters
  const double kAlsoLong = std::nextafter(kLongestNumber, 0.0);  // as long, and larger
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  const double kInf = std::numeric_limits<double>::infinity();
  const double kPositive = -kLongestNumber;  // 23 characters
  struct Rejection {
    double limit, target;  // handed over as it is; the largest; the smallest at least it
  };
  // The three pairs make the limit equal to its target, below it and above it. Neighbouring
  // doubles of full length give each order without making either number shorter.
  const Rejection rejections[] = {{kLonger, kLonger}, {kLonger, kAlsoLong}, {kAlsoLong, kLonger}};
  const PassWindow windows[] = {{true, kLonger, kLonger}, {false, 0.0, 0.0}};
  struct Margin {
    double value, margin;
  };
  // The wording depends on the sign of the margin, as with "outside the window" and "how far the
  // value may move", so a negative, a positive and a zero margin are tried. The NaN pair covers a
  // value that is not a number.
  const Margin margins[] = {{kLonger, kLonger}, {kLonger, kPositive}, {kLonger, 0.0}, {kNaN, kNaN}};
  // The explanation was passed by value, so overwriting it here leaves the caller's object alone.
  // Whatever the caller set outside the fields assigned below, such as the scale of a percentage,
  // stays in force for each measurement.
  e.check = check;
  std::size_t longest = 0;
  for (const DecisionRule rule : {DecisionRule::kSimple, DecisionRule::kGuardedAcceptance,
                                  DecisionRule::kGuardedRejection, DecisionRule::kNonBinary}) {
    // Simple with a zero uncertainty adds no lines at all, so both values are needed to cover
    // simple with and without its note about U.
    for (const double uncertainty : {0.0, kLonger}) {
      e.inputs = {rule, uncertainty, kLonger};
      for (const double band : {0.0, kLonger}) {
        for (const double acceptanceTarget : {kLonger, kNaN, kInf, kPositive}) {
          for (const bool acceptsAny : {false, true}) {
            for (const Rejection &rejection : rejections) {
              // The braces fill the limits by position, and most of the fields are doubles, so a
              // changed field order would put numbers in the wrong places without a compile error.
              e.limits = {rule,       band,    kLonger,        acceptanceTarget, rejection.target,
                          acceptsAny, kLonger, rejection.limit};
              for (const Decision decision :
                   {Decision::kPass, Decision::kConditionalPass, Decision::kConditionalFail, Decision::kFail}) {
                for (const bool passed : {false, true}) {
                  e.verdict = {decision, passed};
                  for (const PassWindow &window : windows) {
                    for (const Margin &margin : margins) {
                      // The value is set inside the check because the check's lines print it too.
                      // Both lengths in the subtraction below then see the same value, and its
                      // share cancels out.
                      e.check.value = margin.value;
                      e.window = window;
                      e.margin = margin.margin;
                      // The decision's text contains the check's text, so the unsigned difference
                      // does not wrap and leaves just the added lines.
                      longest = std::max(longest, lengthOf(e) - lengthOf(e.check));
                    }
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  return longest;
}

// The lines of an accuracy specification, longest: every number at its
// longest, both combinations, with a limit given beside it and without.
std::size_t longestSpecificationLines(const AbsoluteExplanation &check) {
  // The decision inputs stay at their defaults, under which no decision lines are printed, so the
  // difference of the two lengths is the specification's lines alone. The decision's own lines are
  // measured separately and added by the caller.
  std::size_t longest = 0;
  AbsoluteDecisionExplanation e{};
  e.check = check;
  e.fromSpecification = true;
  e.accuracy = {kLongestNumber, kLongestNumber, kLongestNumber, kLongestNumber, kLongestNumber};
  for (const AccuracyCombination combination : {AccuracyCombination::kSum, AccuracyCombination::kMax}) {
    // A given limit of zero leaves out the line about the limit given beside the specification,
    // and a nonzero one prints it.
    for (const double given : {0.0, kLongestNumber}) {
      e.specification = {kLongestNumber, kLongestNumber, kLongestNumber, kLongestNumber, combination, given};
      longest = std::max(longest, lengthOf(e) - lengthOf(e.check));
    }
  }
  return longest;
}

TEST(DecisionExplanation, TheLongestTextsFitTheCapacity) {
  AbsoluteExplanation absolute{};
  PercentageExplanation percentage{};
  // These texts and figures describe one ordinary check, 15 and 16 units of 0.1 for 1.5 and 1.6,
  // so that the check's part can be written. Its length does not matter, as it is subtracted
  // again. The copies need 7 and 8 bytes with their terminators.
  std::strcpy(percentage.limitText, "   1.5");
  std::strcpy(percentage.deviationText, "    1.6");
  percentage.limitFigures = {TextForm::kFixed, 15, -1, false};
  percentage.deviationFigures = {TextForm::kFixed, 16, -1, false};
  // The scale also appears in the decision's own lines, as in "× 100 / |10|", and the loops that
  // search for the longest lines do not vary it, so it has to be at its longest beforehand.
  percentage.scale = kLongestNumber;
  // Each part is maximised on its own and the maxima are added. No single input has to reach the
  // sum, but no text made of these parts can exceed it.
  const std::size_t longestAbsolute = longestAbsoluteExplanation() + longestSpecificationLines(absolute) +
                                      longestDecisionLines(AbsoluteDecisionExplanation{}, absolute);
  const std::size_t longestPercentage =
      longestPercentageExplanation() + longestDecisionLines(PercentageDecisionExplanation{}, percentage);
  EXPECT_LE(longestAbsolute, kLongestExplanation);
  EXPECT_LE(longestPercentage, kLongestExplanation);
  // The comparison is strict, so even a text of the longest length leaves at least one character
  // of the capacity free.
  EXPECT_LT(kLongestExplanation, kExplanationCapacity);
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The count applies to the absolute and to the percentage rows separately, in addition to the rows
// written by hand.
constexpr int kGeneratedInputs = 600;
// A fixed seed gives the same rows in each run of a build, so a reported failure can be repeated.
// The standard leaves the distributions' algorithms to the library, so another standard library
// may generate other rows.
constexpr std::uint64_t kSeed = 20261227;

// The line of text that begins with start, without its "\n"; empty if none.
std::string lineOf(const std::string &text, const std::string &start) {
  // Searching for the line break together with the start keeps words in the middle of a line from
  // matching, but it also means that the text's very first line is never found. If several lines
  // begin alike, the last one is returned.
  const std::size_t at = text.rfind("\n" + start);
  if (at == std::string::npos) return "";
  const std::size_t begin = at + 1;
  // Should the last line lack its line break, find gives npos and the count becomes huge, which
  // substr cuts off at the end of the text.
  return text.substr(begin, text.find('\n', begin) - begin);
}

// The verdict stated at the end of a limit's line.
bool statesPass(const std::string &line) {
  // The size is tested first because the subtraction would wrap for a shorter line and compare
  // would throw. An empty line, as from a failed search, therefore counts as not stating a pass.
  return line.size() >= 4 && line.compare(line.size() - 4, 4, "PASS") == 0;
}

// A decision's figures as the library gives them, to read the text against.
struct Expected {
  DecisionInputs inputs;
  DecisionLimits limits;
  DecisionVerdict verdict;
  PassWindow window;
  // These come from running the check itself at the two limits, not from the decision, so the
  // verdicts printed on the limits' lines have a source of their own. The first is false when no
  // value is accepted.
  bool passesAtAcceptance, passesAtRejection;
  double value;
};

// What is wrong with the lines a decision adds; empty if nothing.
std::string decisionLinesFault(const std::string &text, const Expected &x, bool percentage) {
  // Looks for each line by its beginning and returns at the first disagreement, so the caller may
  // pass the whole text, whatever lines precede the decision's.
  const DecisionLimits &l = x.limits;
  const std::string rule(decisionRuleName(x.inputs.rule));
  const std::string guard = lineOf(text, "decision rule " + rule + ", uncertainty U ");
  // The figures are compared with sameDouble because the rows include NaN, which == never finds
  // equal to itself.
  if (!sameDouble(numberAfter(guard, "uncertainty U "), x.inputs.uncertainty) ||
      !sameDouble(numberAfter(guard, "guard factor "), x.inputs.guardFactor)) {
    return "the guard band's inputs do not read back";
  }
  if (x.inputs.rule == DecisionRule::kSimple) {
    if (!has(guard, "simple does not use U")) return "simple's U is not said unused";
    if (has(text, "\nacceptance limit: ")) return "simple states an acceptance limit";
  } else {
    // For "guard band w = 1 × 0.004 = 0.004" the three reads must give the factor 1, the
    // uncertainty 0.004 and the product 0.004. The mark " = " occurs twice in the line, and the
    // call with true has to reach the product behind the second one.
    if (!sameDouble(numberAfter(guard, "guard band w = "), x.inputs.guardFactor) ||
        !sameDouble(numberAfter(guard, " × "), x.inputs.uncertainty) ||
        !sameDouble(numberAfter(guard, " = ", true), l.guardBand)) {
      return "the guard band does not read back";
    }
    const std::string acceptance = lineOf(text, "acceptance limit: ");
    const std::string rejection = lineOf(text, "rejection limit: ");
    // With a zero band both limits are the limit itself and the lines show no subtraction or
    // addition, so there are no targets to read. A NaN band fails this comparison and is read back
    // as a figure below.
    if (l.guardBand == 0.0) {
      if (!has(acceptance, "the limit itself") || !has(rejection, "the limit itself")) return "w = 0, not said";
    } else {
      // In "1.5 − 0.004 × 100 / |10| = 1.46 %" these reads give the tolerance 1.5, the band 0.004
      // still in the value's units, and the target 1.46. The absolute form "0.05 − 0.004 = 0.046"
      // has the same marks, so one set of reads serves both.
      if (!sameDouble(numberAfter(acceptance, "acceptance limit: "), l.tolerance) ||
          !sameDouble(numberAfter(acceptance, " − "), l.guardBand) ||
          !sameDouble(numberAfter(acceptance, " = "), l.acceptanceTarget) ||
          !sameDouble(numberAfter(rejection, " + "), l.guardBand) ||
          !sameDouble(numberAfter(rejection, " = "), l.rejectionTarget)) {
        return "the targets do not read back";
      }
      if (percentage && l.acceptsAny && !sameDouble(numberAfter(acceptance, "handed to the check as "), l.acceptance))
        return "the acceptance limit handed over does not read back";
      // The wording "as it is" has no number behind "as", so the figure is read only when another
      // wording is used.
      if (percentage && !has(rejection, "handed to the check as it is") &&
          !sameDouble(numberAfter(rejection, "handed to the check as "), l.rejection)) {
        return "the rejection limit handed over does not read back";
      }
      // What the text says of the limit handed over holds of it.
      const bool positive = l.rejection > 0 && std::isfinite(l.rejection);
      // Just one of the three wordings may appear. A limit that is not positive and finite goes
      // over as it is; a positive one at or above its target is the smallest two-digit limit
      // there, as 1.6 is for 1.54; a positive one below its target is the largest there is. The
      // first comparison uses == because that wording must be present exactly when positive is
      // false.
      if (percentage &&
          (has(rejection, "as it is, which counts it as zero") == positive ||
           has(rejection, "the smallest two-digit limit at least") != (positive && l.rejection >= l.rejectionTarget) ||
           has(rejection, "the largest two-digit limit, as none") != (positive && l.rejection < l.rejectionTarget))) {
        return "the rejection limit handed over is not what the text says it is";
      }
      // Rounding to two digits must go downward on the acceptance side, as from 1.46 to 1.4. A
      // limit above the target would accept values inside the guard band.
      if (percentage && l.acceptsAny && !(l.acceptance > 0 && l.acceptance <= l.acceptanceTarget))
        return "the acceptance limit handed over is not what the text says it is";
    }
    // With an acceptance limit the stated verdict must match the check's; without one there is no
    // verdict to state, and the line must say that no value is accepted. This also runs for a zero
    // band, whose lines end in a verdict as well.
    if (l.acceptsAny ? statesPass(acceptance) != x.passesAtAcceptance : !has(acceptance, "no value is accepted"))
      return "the acceptance limit's verdict is not the check's";
    if (statesPass(rejection) != x.passesAtRejection) return "the rejection limit's verdict is not the check's";
  }
  const std::string decision = lineOf(text, "decision: ");
  // The text "decision: " before the name and the comma after it pin the whole name, so a
  // conditional pass cannot be taken for a plain pass.
  if (!has(decision, "decision: " + std::string(decisionName(x.verdict.decision)) + ", as the value ") ||
      !has(decision, rule + (x.verdict.passed ? " counts it as passed" : " does not count it as passed"))) {
    return "the decision is not the library's";
  }
  const std::string window = lineOf(text, "window of the values " + rule + " counts as passed: ");
  const std::string margin = lineOf(text, "margin to that window: ");
  if (!x.window.any) {
    if (!has(window, ": none, ") || margin != "margin to that window: none") return "no window, not stated so";
  } else {
    if (!sameDouble(numberAfter(window, "counts as passed: "), x.window.low) ||
        !sameDouble(numberAfter(window, " ≤ value ≤ "), x.window.high)) {
      return "the window does not read back";
    }
    // A NaN value has no margin to read as a number, so NaN takes the place of the printed figure.
    // The comparison then still requires passMargin to give NaN for such a value.
    const double stated = std::isnan(x.value) ? kNaN : numberAfter(margin, "margin to that window: ");
    if (!sameDouble(stated, passMargin(x.value, x.window))) return "the margin does not read back";
  }
  return "";
}

// Tells when a text has decision lines at all. The guard factor alone does not bring them in, and
// any rule other than simple does so even with U = 0. A NaN uncertainty differs from zero and so
// counts as given.
bool statesDecision(const DecisionInputs &inputs) {
  return inputs.rule != DecisionRule::kSimple || inputs.uncertainty != 0.0;
}

// When fromSpecification is set, the limit of the row is still passed to the library but must have
// no effect: the expected figures then use the specification's limit alone.
struct AbsoluteRow {
  double value, reference, limit;
  bool fromSpecification;
  AccuracySpecification specification;
  DecisionInputs inputs;
};

// The fields follow the argument order of the percentage functions, with the value third, unlike
// the absolute row, which begins with it.
struct PercentageRow {
  double scale, reference, value, limit;
  DecisionInputs inputs;
};

std::string absoluteFault(const AbsoluteRow &r) {
  const AccuracySpecification *specification = r.fromSpecification ? &r.specification : nullptr;
  const AbsoluteDecisionExplanation e = explainAbsoluteDecision(r.value, r.reference, r.limit, specification, r.inputs);
  const std::string text = printed(e);
  const AccuracyLimit accuracy = accuracyLimit(r.reference, r.specification);
  // Everything expected below is built on this effective limit, including the plain check's text,
  // since a decision with a specification must read like a plain check made at the limit which
  // that specification gives.
  const double limit = r.fromSpecification ? accuracy.limit : r.limit;
  // The plain check's lines, with the specification's after the first.
  std::string plain = printed(explainAbsolute(r.value, r.reference, limit));
  std::string rest = text;
  if (r.fromSpecification) {
    const std::string terms = lineOf(text, "limit from the accuracy specification: ");
    // The mark "| = " stands behind both the reference's and the range's share. The first read
    // finds the reference's, and the range's is read from the rest of the line that starts at its
    // own words.
    if (!sameDouble(numberAfter(terms, "| = "), accuracy.ofReference) ||
        !sameDouble(numberAfter(terms, ", offset "), accuracy.offset) ||
        !sameDouble(numberAfter(terms, " = ", true), accuracy.combined) ||
        !sameDouble(numberAfter(terms.substr(terms.find("% of |range")), "| = "), accuracy.ofRange)) {
      return "the specification's terms do not read back:\n" + text;
    }
    const std::string given = lineOf(text, "limit given beside it, added: ");
    // The line about the given limit must be present exactly when that limit is nonzero, and its
    // last figure must be the final limit, as in 0.005 + 0.01 = 0.015.
    if ((r.specification.givenLimit != 0.0) != !given.empty() ||
        (!given.empty() && !sameDouble(numberAfter(given, " = ", true), accuracy.limit))) {
      return "the limit given does not read back:\n" + text;
    }
    const std::size_t firstLine = text.find('\n') + 1;
    // Cuts the specification's one or two lines out from behind the first line, each with its line
    // break. What remains has to begin with the plain check's text, so that text can be compared
    // as one piece.
    rest =
        text.substr(0, firstLine) + text.substr(firstLine + terms.size() + 1 + (given.empty() ? 0 : given.size() + 1));
  }
  if (rest.compare(0, plain.size(), plain) != 0) return "the plain check's lines are not first:\n" + text;
  if (!statesDecision(r.inputs)) return rest == plain ? "" : "lines beyond the plain check's:\n" + text;
  const double band = guardBandWidth(r.inputs.uncertainty, r.inputs.guardFactor);
  const DecisionLimits limits = absoluteDecisionLimits(r.inputs.rule, limit, band);
  // The check returns 0 for a pass. It is called directly with the limit under test, so the
  // verdicts are not taken from the code that wrote the text.
  const auto passes = [&](double at) { return tavrel8Math_povCheckValueAbs(r.value, r.reference, at, nullptr) == 0; };
  const Expected expected{r.inputs,
                          limits,
                          decideAbsolute(limits, r.value, r.reference),
                          absoluteDecisionWindow(limits, r.reference),
                          limits.acceptsAny && passes(limits.acceptance),
                          passes(limits.rejection),
                          r.value};
  const std::string fault = decisionLinesFault(text, expected, false);
  return fault.empty() ? "" : fault + ":\n" + text;
}

std::string percentageFault(const PercentageRow &r) {
  const std::string text = printed(explainPercentageDecision(r.scale, r.reference, r.value, r.limit, r.inputs));
  const std::string plain = printed(explainPercentage(r.scale, r.reference, r.value, r.limit));
  if (text.compare(0, plain.size(), plain) != 0) return "the plain check's lines are not first:\n" + text;
  if (!statesDecision(r.inputs)) return text == plain ? "" : "lines beyond the plain check's:\n" + text;
  const double band = guardBandWidth(r.inputs.uncertainty, r.inputs.guardFactor);
  // The scale is needed here, unlike in the absolute case, because the band is in the value's
  // units and the limit in percent of the scale.
  const DecisionLimits limits = percentageDecisionLimits(r.inputs.rule, r.scale, r.limit, band);
  const auto passes = [&](double at) {
    return tavrel8Math_povCheckValueProc(r.scale, r.reference, r.value, at, nullptr, nullptr) == 0;
  };
  const Expected expected{r.inputs,
                          limits,
                          decidePercentage(limits, r.scale, r.reference, r.value),
                          percentageDecisionWindow(limits, r.scale, r.reference),
                          limits.acceptsAny && passes(limits.acceptance),
                          passes(limits.rejection),
                          r.value};
  const std::string fault = decisionLinesFault(text, expected, true);
  return fault.empty() ? "" : fault + ":\n" + text;
}

// The generators pick a rule by a random index from 0 to 3, so the number of entries has to match
// the range of their choice distributions.
constexpr DecisionRule kRules[] = {DecisionRule::kSimple, DecisionRule::kGuardedAcceptance,
                                   DecisionRule::kGuardedRejection, DecisionRule::kNonBinary};

std::vector<AbsoluteRow> absoluteRows() {
  const AccuracySpecification header = headersSpecification();
  AccuracySpecification largest = header;
  largest.combination = AccuracyCombination::kMax;
  largest.givenLimit = 0.01;
  // One NaN term is enough to make the sum NaN, so this specification takes a NaN limit through
  // the specification's lines and the decision's.
  AccuracySpecification notANumber = header;
  notANumber.offset = kNaN;
  std::vector<AbsoluteRow> rows = {
      {5.048, 5, 0.05, false, {}, {DecisionRule::kNonBinary, 0.004, 1}},
      {5.0, 5, 0.05, false, {}, {DecisionRule::kGuardedAcceptance, 0.05, 1}},   // none accepted
      {kNaN, 5, 0.05, false, {}, {DecisionRule::kGuardedRejection, 0.004, 1}},  // a NaN value
      {5, kNaN, 0.05, false, {}, {DecisionRule::kNonBinary, 0.004, 1}},         // a NaN reference: no window
      {5.1, 5, kNaN, false, {}, {DecisionRule::kNonBinary, 0.004, 1}},          // a NaN limit
      {5.1, 5, kInf, false, {}, {DecisionRule::kNonBinary, kInf, 1}},           // inf - inf
      {5.048, 5, 0.05, false, {}, {DecisionRule::kNonBinary, 0, 1}},            // w = 0
      {5.048, 5, 0.05, false, {}, {DecisionRule::kSimple, 0.004, 1}},           // simple with U
      {10.01, 10, 0, true, header, {DecisionRule::kGuardedRejection, 0.001, 2}},
      {10.01, 10, 0, true, largest, {}},
      {10.01, 10, 0, true, notANumber, {DecisionRule::kNonBinary, 0.001, 1}},
  };
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-9, 9);
  std::uniform_int_distribution<int> choice(0, 3);
  for (int i = 0; i < kGeneratedInputs; ++i) {
    const double reference = unit(random) * std::pow(10.0, decade(random));
    double limit = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    // About one row in four takes its limit from a specification. The row keeps the limit drawn
    // here, and only the local variable is replaced below.
    AbsoluteRow row{0, reference, limit, choice(random) == 0, {}, {}};
    if (row.fromSpecification) {
      // The percentages reach 1 and 0.1, and the range may be negative, since the text uses its
      // absolute value. The range and the offset grow with the drawn limit, so these terms stay
      // comparable with it in any decade.
      row.specification = {std::fabs(unit(random)),
                           std::fabs(unit(random)) / 10,
                           unit(random) * limit * 100,
                           std::fabs(unit(random)) * limit,
                           choice(random) < 2 ? AccuracyCombination::kSum : AccuracyCombination::kMax,
                           choice(random) == 0 ? limit : 0};
      limit = accuracyLimit(reference, row.specification).limit;
    }
    // Values spread evenly over two limits on either side of the reference, so before rounding
    // about half of them lie within the limit, and many come near enough to an edge for the guard
    // band to matter.
    row.value = reference + unit(random) * 2 * limit;
    // The uncertainty stays within the limit, but a factor of 2 can make the band larger than it:
    // with limit 0.05, U = 0.03 gives w = 0.06 and nothing is accepted. About one row in four has
    // U = 0, which under simple must print the plain check.
    row.inputs = {kRules[choice(random)], choice(random) == 0 ? 0.0 : std::fabs(unit(random)) * limit,
                  choice(random) == 0 ? 2.0 : 1.0};
    rows.push_back(row);
  }
  return rows;
}

std::vector<PercentageRow> percentageRows() {
  std::vector<PercentageRow> rows = {
      {10, 5, 5.14, 1.5, {DecisionRule::kGuardedAcceptance, 0.004, 1}},
      {10, 5, 5.14, 0.04, {DecisionRule::kGuardedAcceptance, 0.004, 1}},  // none accepted
      {10, 5, 6, kInf, {DecisionRule::kGuardedRejection, 0.004, 1}},      // an infinite limit
      {10, 5, 6, -1, {DecisionRule::kGuardedRejection, 0.004, 1}},        // handed over as it is
      {1e-300, 0, 1, 1.7e308, {DecisionRule::kNonBinary, 1e-300, 1e8}},   // beyond the largest
      {0, 5, 6, 1.5, {DecisionRule::kNonBinary, 0.004, 1}},               // a zero scale
      {kNaN, 5, 6, 1.5, {DecisionRule::kNonBinary, 0.004, 1}},            // a NaN scale
      {10, 5, kNaN, 1.5, {DecisionRule::kNonBinary, 0.004, 1}},           // a NaN value
      {10, 5, 5.14, 1.5, {DecisionRule::kNonBinary, 0, 1}},               // w = 0
      {10, 5, 5.14, 1.5, {DecisionRule::kSimple, 0.004, 1}},              // simple with U
  };
  // The seed differs from that of the absolute rows, so the two sets do not start from the same
  // sequence of draws.
  std::mt19937_64 random(kSeed + 1);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-6, 3);
  std::uniform_int_distribution<int> choice(0, 3);
  for (int i = 0; i < kGeneratedInputs; ++i) {
    const double scale = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    const double reference = unit(random) * scale;
    const double limit = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    // The factor scale / 100 turns a limit in percent into the value's units, in which U is given:
    // 1.5 % on scale 10 is 0.15. The value's distance from the reference below is converted in the
    // same way.
    const DecisionInputs inputs{kRules[choice(random)],
                                choice(random) == 0 ? 0.0 : std::fabs(unit(random)) * limit * scale / 100,
                                choice(random) == 0 ? 2.0 : 1.0};
    rows.push_back({scale, reference, reference + unit(random) * 2 * limit * scale / 100, limit, inputs});
  }
  return rows;
}

// Every figure of a decision's text read back and checked against the
// decision's own functions: the plain check's lines first and unchanged,
// the specification's terms, the guard band, each limit's target, the
// limit handed over and the check's verdict there, the decision, whether
// it counts as passed, and the window and margin.
TEST(DecisionExplanation, FiguresAreTheDecisions) {
  int failures = 0;
  for (const AbsoluteRow &r : absoluteRows()) {
    const std::string fault = absoluteFault(r);
    // The counter goes up only for a row with a fault, as && skips it otherwise. It is shared by
    // both loops, so ten faults at most are printed in full while the rest are still counted.
    if (!fault.empty() && ++failures <= 10) {
      ADD_FAILURE() << "value " << exact(r.value) << ", reference " << exact(r.reference) << ", limit "
                    << exact(r.limit) << ": " << fault;
    }
  }
  for (const PercentageRow &r : percentageRows()) {
    const std::string fault = percentageFault(r);
    if (!fault.empty() && ++failures <= 10) {
      ADD_FAILURE() << "scale " << exact(r.scale) << ", reference " << exact(r.reference) << ", value "
                    << exact(r.value) << ", limit " << exact(r.limit) << ": " << fault;
    }
  }
  // States the total number of faulty rows, including those beyond the ten that were printed.
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tavrel8_explain
