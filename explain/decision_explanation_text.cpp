// A decision's text: the plain check's lines, with the terms of an accuracy
// specification worked out after the first of them, as the limit comes
// before its check; then the guard band, the limits judged at, the decision
// and the rule's window.
#include <cmath>
#include <string_view>

#include "accuracy_specification.h"
#include "decision.h"
#include "explanation.h"
#include "explanation_lines.h"
#include "explanation_text.h"
#include "text_writer.h"

namespace tavrel8_explain {

namespace {

// A plain check states no decision: simple, without an uncertainty.
bool statesDecision(const DecisionInputs &inputs) {
  // The guard factor plays no part here: simple with U 0 and a guard factor of 2 still gives the
  // plain check's text. A NaN uncertainty compares unequal to 0, so it does state a decision.
  return inputs.rule != DecisionRule::kSimple || inputs.uncertainty != 0.0;
}

// Prints the terms already held in a and recomputes nothing, so the figures shown are the ones the
// explanation carries. The percentages, the range and the limit given beside them come from s.
void writeSpecification(const AccuracySpecification &s, double reference, const AccuracyLimit &a, TextWriter &out) {
  out.write("limit from the accuracy specification: ");
  writeNumber(out, s.percentOfReference);
  out.write(" % of |reference ");
  writeNumber(out, reference);
  out.write("| = ");
  writeNumber(out, a.ofReference);
  out.write(", ");
  writeNumber(out, s.percentOfRange);
  out.write(" % of |range ");
  writeNumber(out, s.range);
  out.write("| = ");
  writeNumber(out, a.ofRange);
  out.write(", offset ");
  writeNumber(out, a.offset);
  if (s.combination == AccuracyCombination::kSum) {
    out.write("; sum (");
    writeNumber(out, a.ofReference);
    out.write(" + ");
    writeNumber(out, a.ofRange);
    out.write(") + ");
  } else {
    out.write("; max (whichever is greater) of ");
    writeNumber(out, a.ofReference);
    out.write(", ");
    writeNumber(out, a.ofRange);
    out.write(", ");
  }
  // Both branches above stop just before the offset, because the last term, the equals sign and
  // the result are written the same way for a sum and for a maximum.
  writeNumber(out, a.offset);
  out.write(" = ");
  writeNumber(out, a.combined);
  out.write("\n");
  // A given limit of 0 would add nothing, so the line above already ends in the final figure.
  // Otherwise a.combined is only a subtotal and the next line carries it on to a.limit.
  if (s.givenLimit == 0.0) return;
  out.write("limit given beside it, added: ");
  writeNumber(out, a.combined);
  out.write(" + ");
  writeNumber(out, s.givenLimit);
  out.write(" = ");
  writeNumber(out, a.limit);
  out.write("\n");
}

void writeGuardBand(const DecisionInputs &inputs, const DecisionLimits &limits, TextWriter &out) {
  out.write("decision rule ");
  out.write(decisionRuleName(inputs.rule));
  out.write(", uncertainty U ");
  writeNumber(out, inputs.uncertainty);
  out.write(", guard factor ");
  writeNumber(out, inputs.guardFactor);
  // Ends the line before the product is written. writeDecision leaves out the acceptance and
  // rejection lines for the same rule, so the two tests have to stay in step.
  if (inputs.rule == DecisionRule::kSimple) {
    out.write(": simple does not use U; the decision is the check's verdict at the limit\n");
    return;
  }
  out.write(": guard band w = ");
  writeNumber(out, inputs.guardFactor);
  out.write(" × ");
  writeNumber(out, inputs.uncertainty);
  out.write(" = ");
  writeNumber(out, limits.guardBand);
  out.write("\n");
}

void writeVerdictThere(bool passes, TextWriter &out) {
  out.write("; the check's verdict there: ");
  // verdictWord asks whether the limit was exceeded, the opposite of passes, hence the negation.
  out.write(verdictWord(!passes));
  out.write("\n");
}

// Why no value is accepted.
void writeNoneAccepted(const DecisionLimits &limits, TextWriter &out) {
  out.write("; no value is accepted: ");
  // The order of the tests matters. NaN fails every comparison, so without this first test it
  // would end in the last branch and blame the guard band. Infinity has to be caught before the
  // plain test for a positive target. What is left for the last branch is zero or below.
  if (std::isnan(limits.acceptanceTarget)) {
    out.write("the acceptance limit is not a number\n");
  } else if (std::isinf(limits.acceptanceTarget) && limits.acceptanceTarget > 0) {
    out.write("the check counts an infinite limit as zero\n");
  } else if (limits.acceptanceTarget > 0) {
    out.write("no two-digit limit is at most it\n");
  } else {
    out.write("the guard band is at least as large as the limit\n");
  }
}

// The limit minus or plus the guard band: "0.05 − 0.004 = 0.046" for the
// absolute check, "1.5 − 0.004 × 100 / |10| = 1.46 %" for the percentage
// check, whose guard band is a percentage of the scale.
struct Sides {
  // Held by reference, so a Sides must not outlive the limits it was built from; writeDecision
  // uses it only within its own block.
  const DecisionLimits &limits;
  const double *scale;  // null for the absolute check
};

void writeTarget(const Sides &sides, std::string_view sign, double target, TextWriter &out) {
  writeNumber(out, sides.limits.tolerance);
  out.write(sign);
  writeNumber(out, sides.limits.guardBand);
  // The guard band is in the value's units while a percentage limit is not, so the conversion is
  // spelled out. With a guard band of 0.02 and a scale of -50 it is 0.02 × 100 / 50 = 0.04 %. The
  // result printed is the target passed in, not a new calculation.
  if (sides.scale != nullptr) {
    out.write(" × 100 / |");
    writeNumber(out, *sides.scale);
    out.write("|");
  }
  out.write(" = ");
  writeNumber(out, target);
  if (sides.scale != nullptr) out.write(" %");
}

// Whether the check counts a limit as zero: zero, negative, infinite or NaN.
bool countsAsZero(double limit) {
  // Written as a negated comparison so that NaN counts too; limit <= 0.0 would be false for it.
  return !(limit > 0.0) || std::isinf(limit);
}

// A limit's name and how it comes from the limit; false when the guard band
// is 0, which leaves the limit itself and ends the line.
bool writeLimitStart(const Sides &sides, std::string_view name, std::string_view sign, double target, bool passes,
                     TextWriter &out) {
  out.write(name);
  // Here the line is finished, verdict included, so a caller that gets false must return at once
  // or the verdict would be written twice. On true the line is still open and the caller has to
  // end it.
  if (sides.limits.guardBand == 0.0) {
    out.write("the limit itself, as the guard band is 0");
    writeVerdictThere(passes, out);
    return false;
  }
  writeTarget(sides, sign, target, out);
  return true;
}

void writeAcceptance(const Sides &sides, bool passes, TextWriter &out) {
  const DecisionLimits &limits = sides.limits;
  if (!writeLimitStart(sides, "acceptance limit: ", " − ", limits.acceptanceTarget, passes, out)) return;
  // Tested only after the target has been written, so the line first shows the arithmetic that led
  // to a limit nothing can meet, then the reason.
  if (!limits.acceptsAny) {
    writeNoneAccepted(limits, out);
    return;
  }
  // Only the percentage check needs this step. Given 1.46 it would round to 1.5, the unguarded
  // limit, and the guard band would vanish; 1.4 stays on the strict side.
  if (sides.scale != nullptr) {
    out.write(", handed to the check as ");
    writeNumber(out, limits.acceptance);
    out.write(" %: the largest two-digit limit at most that, as the check rounds its limit to two significant digits");
  }
  writeVerdictThere(passes, out);
}

void writeRejection(const Sides &sides, bool passes, TextWriter &out) {
  const DecisionLimits &limits = sides.limits;
  if (!writeLimitStart(sides, "rejection limit: ", " + ", limits.rejectionTarget, passes, out)) return;
  if (sides.scale != nullptr) {
    out.write(", handed to the check as ");
    // Has to come before the number is printed, since a zero, infinite or NaN limit would
    // otherwise be described as a two-digit limit.
    if (countsAsZero(limits.rejection)) {
      out.write("it is, which counts it as zero");
    } else {
      writeNumber(out, limits.rejection);
      // The limit handed over is normally at or above the target, as 1.6 is for 1.54. One below it
      // means the two-digit limits end before the target is reached, so the wording changes.
      out.write(limits.rejection < limits.rejectionTarget
                    ? " %: the largest two-digit limit, as none is at least that"
                    : " %: the smallest two-digit limit at least that, as the check rounds its limit to two "
                      "significant digits");
    }
  }
  writeVerdictThere(passes, out);
}

std::string_view decisionReason(const DecisionLimits &limits, Decision decision) {
  // Simple is judged at the limit alone, so the reasons below, which mention the guarded limits,
  // would state checks that played no part.
  if (limits.rule == DecisionRule::kSimple)
    return decision == Decision::kPass ? "passes at the limit" : "fails at the limit";
  switch (decision) {
    case Decision::kPass:
      return "passes at the limit and at the acceptance limit";
    case Decision::kConditionalPass:
      // Without an acceptance limit there is nothing the value could have failed at, so the second
      // wording avoids naming one.
      return limits.acceptsAny ? "passes at the limit but not at the acceptance limit"
                               : "passes at the limit, but no value is accepted";
    case Decision::kConditionalFail:
      return "fails at the limit but passes at the rejection limit";
    case Decision::kFail:
      // Leaves the switch for the return after it, which also gives the function a result on every
      // path.
      break;
  }
  return "fails at the limit and at the rejection limit";
}

// The figures a decision's lines state, the same for both checks.
struct DecisionFigures {
  double value;
  // The inputs, limits, verdict and window are references into the caller's explanation. The
  // brace-built temporary lasts until writeDecision returns, so nothing here may be kept longer.
  const DecisionInputs &inputs;
  const DecisionLimits &limits;
  bool passesAtAcceptance;
  bool passesAtRejection;
  const DecisionVerdict &verdict;
  const PassWindow &window;
  // The margin to the rule's window, not the one in the plain check's explanation; the two differ
  // as soon as the rule moves the window.
  double margin;
};

void writeDecision(const DecisionFigures &d, const double *scale, TextWriter &out) {
  writeGuardBand(d.inputs, d.limits, out);
  if (d.inputs.rule != DecisionRule::kSimple) {
    const Sides sides{d.limits, scale};
    writeAcceptance(sides, d.passesAtAcceptance, out);
    writeRejection(sides, d.passesAtRejection, out);
  }
  const std::string_view rule = decisionRuleName(d.inputs.rule);
  out.write("decision: ");
  out.write(decisionName(d.verdict.decision));
  out.write(", as the value ");
  out.write(decisionReason(d.limits, d.verdict.decision));
  out.write("; ");
  out.write(rule);
  out.write(d.verdict.passed ? " counts it as passed\n" : " does not count it as passed\n");
  out.write("window of the values ");
  out.write(rule);
  out.write(" counts as passed: ");
  // Needed only as the output argument of passedWindowLimit; its value is not read. The result
  // picks the wording for an empty window, which writeWindowLines prints only when the window
  // holds no value.
  double limit = 0.0;
  writeWindowLines(out, d.value, d.window, d.margin,
                   passedWindowLimit(d.limits, limit) ? "none, no value passes for this reference and that limit"
                                                      : "none, no value is accepted",
                   "margin to that window: ");
}

}  // namespace

void writeExplanation(const AbsoluteDecisionExplanation &e, TextWriter &out) {
  writeAbsoluteHeading(e.check, out);
  // Does not depend on statesDecision: a specification's terms are shown even when the text ends
  // after the plain check. They go between heading and working, which is why those are two
  // functions.
  if (e.fromSpecification) writeSpecification(e.specification, e.check.reference, e.accuracy, out);
  writeAbsoluteWorking(e.check, out);
  if (!statesDecision(e.inputs)) return;
  writeDecision(
      {e.check.value, e.inputs, e.limits, e.passesAtAcceptance, e.passesAtRejection, e.verdict, e.window, e.margin},
      nullptr, out);
}

void writeExplanation(const PercentageDecisionExplanation &e, TextWriter &out) {
  // e.check is a PercentageExplanation, so this picks the plain overload and does not recurse.
  writeExplanation(e.check, out);
  if (!statesDecision(e.inputs)) return;
  // The address of the scale is what tells the shared lines to add percent signs, the conversion
  // and the two-digit limits; the absolute overload passes null instead.
  writeDecision(
      {e.check.value, e.inputs, e.limits, e.passesAtAcceptance, e.passesAtRejection, e.verdict, e.window, e.margin},
      &e.check.scale, out);
}

}  // namespace tavrel8_explain
