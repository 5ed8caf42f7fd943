/*
 * Turns the figures of a finished explanation into lines of text, without deciding anything
 * itself. The absolute check is written in two halves, heading and working, which other code can
 * call apart, while the percentage check is written in one run of helpers whose lines refer back
 * to one another. Both end in the same window and margin lines. A comparison is spelled out only
 * where the figures shown agree with the check's own verdict; otherwise the verdict stands alone,
 * so the text does not contradict it.
 */
#include "explanation_text.h"

#include <cmath>
#include <string_view>

#include "explanation.h"
#include "explanation_lines.h"
#include "pass_window.h"
#include "percentage_texts.h"
#include "shortest_number.h"
#include "text_writer.h"

namespace tavrel8_explain {

void writeNumber(TextWriter &out, double x) {
  char buffer[kShortestNumberCapacity];
  out.write(writeShortestNumber(x, buffer));
}

// Takes the check's sense, where true means the limit was exceeded; a caller holding a "passes"
// flag has to negate it.
std::string_view verdictWord(bool exceeds) {
  return exceeds ? "FAIL" : "PASS";
}

void writeWindowLines(TextWriter &out, double value, const PassWindow &window, double margin, std::string_view none,
                      std::string_view marginLabel) {
  // An empty window has no edges to print or measure from, so low, high and margin are not read.
  // Both lines are still written, which keeps the layout the same.
  if (!window.any) {
    out.write(none);
    out.write("\n");
    out.write(marginLabel);
    out.write("none\n");
    return;
  }
  writeNumber(out, window.low);
  out.write(" ≤ value ≤ ");
  writeNumber(out, window.high);
  out.write("\n");
  out.write(marginLabel);
  // Every comparison with NaN is false, so without this return the value would be reported as
  // above the high edge.
  if (std::isnan(value)) {
    out.write("none, the value is not a number\n");
    return;
  }
  writeNumber(out, margin);
  if (margin > 0) {
    out.write(", how far the value may move toward ");
    // Names the nearer edge. For 5.048 in a window of about 4.95 to 5.05 the distances are about
    // 0.098 and 0.002, so it is the high one. Equal distances also give the high edge.
    out.write(value - window.low < window.high - value ? "the low edge" : "the high edge");
    out.write(" and still pass\n");
  } else if (margin == 0) {
    out.write(", the value is an edge of the window: a step further out fails\n");
  } else {
    out.write(value < window.low ? ", outside the window, below its low edge\n"
                                 : ", outside the window, above its high edge\n");
  }
}

namespace {

// A count of at most three digits, or 100.
void count(TextWriter &out, int units) {
  char digits[3];
  int length = 0;
  // The sign is dropped here, so a caller that wants it writes "-" first, as writeDeviationFigures
  // does.
  int rest = units < 0 ? -units : units;
  do {
    // Fills the array from its right end: 16 puts '6' at index 2 and '1' at index 1, and the text
    // then starts at 3 - 2 = 1. The loop body runs before the test so that 0 prints as "0", and
    // the length test keeps the index from going below 0.
    digits[2 - length++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0 && length < 3);
  out.write({digits + 3 - length, static_cast<std::size_t>(length)});
}

// A unit of 10^decade %, for the fixed forms' decades.
void place(TextWriter &out, int decade) {
  static const char *const kPlaces[] = {
      "0.00001 % (the fifth decimal)", "0.0001 % (the fourth decimal)", "0.001 % (the third decimal)",
      "0.01 % (the second decimal)",   "0.1 % (the first decimal)",     "1 % (whole percent)",
  };
  // The table runs from the finest place up, so decade must lie between kFinestFixedDecade and
  // five above it. The callers ask only for figures whose form is kFixed.
  out.write(kPlaces[decade - kFinestFixedDecade]);
}

// The quotes make the leading blanks of a padded text such as "   1.5" visible.
void quoted(TextWriter &out, const char *text) {
  out.write("\"");
  out.write(text);
  out.write("\"");
}

// The plain check's window: the values that pass at its limit.
void writeWindow(TextWriter &out, double value, const PassWindow &window, double margin) {
  out.write("pass window: ");
  writeWindowLines(out, value, window, margin, "none, no value passes for this reference and limit", "margin: ");
}

}  // namespace

void writeAbsoluteHeading(const AbsoluteExplanation &e, TextWriter &out) {
  out.write("absolute check of value ");
  writeNumber(out, e.value);
  out.write(" against reference ");
  writeNumber(out, e.reference);
  out.write(", limit ");
  writeNumber(out, e.limit);
  out.write("\n");
}

void writeAbsoluteWorking(const AbsoluteExplanation &e, TextWriter &out) {
  out.write("value rounded to seven significant digits (exact ties go to even): ");
  writeNumber(out, e.roundedValue);
  out.write("\nreference rounded to seven significant digits: ");
  writeNumber(out, e.roundedReference);
  out.write("\ndifference |");
  writeNumber(out, e.roundedValue);
  out.write(" − ");
  writeNumber(out, e.roundedReference);
  out.write("| = ");
  writeNumber(out, e.deviation);
  out.write("\nlimit widened by 1.000000001: ");
  writeNumber(out, e.limit);
  out.write(" × 1.000000001 = ");
  writeNumber(out, e.threshold);
  out.write("\n");
  // With NaN on either side neither > nor ≤ would be true, so no comparison is printed. The
  // difference is tested first and is the one named when both are NaN.
  if (std::isnan(e.deviation) || std::isnan(e.threshold)) {
    out.write("no comparison, as ");
    out.write(std::isnan(e.deviation) ? "the difference" : "the widened limit");
    out.write(" is not a number: ");
  } else if ((e.threshold < e.deviation) == e.exceeds) {
    writeNumber(out, e.deviation);
    // Reached only when the printed numbers bear out the verdict, so the sign can be taken from
    // exceeds. For a threshold of 0.05000000005000001 and a deviation of 0.04800000000000004 the
    // test is false, exceeds is false, and the line reads ≤.
    out.write(e.exceeds ? " > " : " ≤ ");
    writeNumber(out, e.threshold);
    out.write(": ");
  } else {
    out.write("the check's verdict: ");
  }
  out.write(verdictWord(e.exceeds));
  out.write("\n");
  writeWindow(out, e.value, e.window, e.margin);
}

void writeExplanation(const AbsoluteExplanation &e, TextWriter &out) {
  writeAbsoluteHeading(e, out);
  writeAbsoluteWorking(e, out);
}

namespace {

void writeLimitFigures(TextWriter &out, const PercentageExplanation &e) {
  out.write("limit rounded to two significant digits: ");
  if (e.limitFigures.form == TextForm::kFixed) {
    // For a limit of 1.5 this gives 15 units of 0.1 %. The count and the place must come from the
    // same figures, as either alone says nothing about the size.
    count(out, e.limitFigures.count);
    out.write(" units of ");
    place(out, e.limitFigures.decade);
  } else {
    out.write("shown as ");
    out.write(e.limitText);
    out.write(" %, whose text does not show the place the check counts at");
  }
  out.write("\n");
}

void writeDeviationFigures(TextWriter &out, const PercentageExplanation &e) {
  const TextFigures &shown = e.deviationFigures;
  // Known counts share the limit's place, which the line before has named, so the number of units
  // is enough.
  if (e.countsKnown) {
    out.write("deviation rounded half up at that place: ");
    count(out, shown.count);
    out.write(" units\n");
    return;
  }
  out.write("deviation rounded half up at the limit's place: ");
  if (shown.form == TextForm::kFixed) {
    out.write("100 units or more, shown reduced to two significant digits, ");
    if (shown.negative) out.write("-");
    count(out, shown.count);
    out.write(" units of ");
    place(out, shown.decade);
  } else if (shown.form == TextForm::kOverflow) {
    out.write("not shown, its text is the overflow form");
  } else {
    out.write("not shown, its text is ");
    out.write(e.deviationText);
  }
  out.write("\n");
}

// A fixed deviation text at a coarser place than a fixed limit below 100
// units: the deviation was reduced from 100 units or more, past the limit.
bool reducedPastLimit(const PercentageExplanation &e) {
  // The bound of 100 is what makes the conclusion hold: 100 units or more is certainly above a
  // limit of at most 99, but not above one of exactly 100.
  return e.limitFigures.form == TextForm::kFixed && e.deviationFigures.form == TextForm::kFixed &&
         e.deviationFigures.decade > e.limitFigures.decade && e.limitFigures.count < 100;
}

void writeCountComparison(TextWriter &out, const PercentageExplanation &e) {
  // Needs both counts at one place and agreement with the verdict: 16 > 15 is true and so is
  // exceeds, so "16 > 15" is written. Anything that cannot be shown this way falls through to the
  // bare verdict.
  if (e.countsKnown && (e.deviationCount > e.limitCount) == e.exceeds) {
    count(out, e.deviationCount);
    out.write(e.exceeds ? " > " : " ≤ ");
    count(out, e.limitCount);
    out.write(": ");
  } else if (reducedPastLimit(e) && e.exceeds) {
    out.write("100 units or more > ");
    count(out, e.limitFigures.count);
    out.write(": ");
  } else {
    out.write("the check's verdict: ");
  }
  out.write(verdictWord(e.exceeds));
  out.write("\n");
}

bool limitAtLeastHundred(const PercentageExplanation &e) {
  // Two kinds of limit get an exponential text, very small and very large ones. The sign of the
  // exponent tells them apart: "e+" marks the large kind.
  return e.limitFigures.form == TextForm::kExponential &&
         std::string_view(e.limitText).find("e+") != std::string_view::npos;
}

void writeTextForms(TextWriter &out, const PercentageExplanation &e) {
  out.write("limit text ");
  quoted(out, e.limitText);
  if (e.limitFigures.form != TextForm::kFixed) {
    out.write(limitAtLeastHundred(e) ? ": exponential, as the limit rounds to 100 % or more\n"
                                     : ": exponential, as the limit rounds below 0.0001 %\n");
  } else if (e.limitFigures.count == 100 && e.limitFigures.decade < 0) {
    // A limit of 0.996 is such a case: it shows as "1.0" but is counted as 100 units of 0.01 %, so
    // the text ends one place coarser than the check counts.
    out.write(": fixed, in the next decade's form, as the limit rounds up to 100 units\n");
  } else {
    out.write(": fixed, ending at the limit's place\n");
  }
  out.write("deviation text ");
  quoted(out, e.deviationText);
  // Each case ends the line, so a form added to TextForm needs a case here, or the window line
  // would run on from this one.
  switch (e.deviationFigures.form) {
    case TextForm::kFixed:
      out.write(e.countsKnown ? ": fixed, at the limit's place\n" : ": fixed, reduced to two significant digits\n");
      break;
    case TextForm::kOverflow:
      // The limit is asked about first, because against one of 100 % or more the overflow form
      // says nothing about how large the deviation is.
      out.write(limitAtLeastHundred(e) ? ": overflow, the form of every deviation against a limit of 100 % or more\n"
                                       : ": overflow, as the deviation is 100 % or more, or beyond counting\n");
      break;
    case TextForm::kExponential:
      out.write(std::isnan(e.percentage) ? ": the percentage is not a number\n"
                                         : ": exponential, as its place lies below the fifth decimal\n");
      break;
  }
}

}  // namespace

void writeExplanation(const PercentageExplanation &e, TextWriter &out) {
  out.write("percentage check of value ");
  writeNumber(out, e.value);
  out.write(" against reference ");
  writeNumber(out, e.reference);
  out.write(", scale ");
  writeNumber(out, e.scale);
  out.write(", limit ");
  writeNumber(out, e.limit);
  out.write(" %\npercentage (");
  writeNumber(out, e.value);
  out.write(" − ");
  writeNumber(out, e.reference);
  out.write(") × 100 / ");
  writeNumber(out, e.scale);
  out.write(" = ");
  writeNumber(out, e.percentage);
  out.write(" %\n");
  // These three calls must keep their order: the deviation line says "that place", meaning the
  // place named by the limit line, and the comparison uses the units both have introduced.
  writeLimitFigures(out, e);
  writeDeviationFigures(out, e);
  writeCountComparison(out, e);
  writeTextForms(out, e);
  writeWindow(out, e.value, e.window, e.margin);
}

}  // namespace tavrel8_explain
