// The pieces the texts of explanation_text.h are written from, shared by a
// plain check's text and a decision's, so that each line is worded once.
#ifndef TAVREL8_EXPLAIN_EXPLANATION_LINES_H
#define TAVREL8_EXPLAIN_EXPLANATION_LINES_H

#include <string_view>

#include "explanation.h"
#include "pass_window.h"
#include "text_writer.h"

namespace tavrel8_explain {

// A number in its shortest form that reads back to the same double.
void writeNumber(TextWriter &out, double x);

// "PASS" or "FAIL", the check's verdict.
std::string_view verdictWord(bool exceeds);

// The window, after the caller's label, and the value's margin to it, after
// marginLabel: "low ≤ value ≤ high\n" (or none, then the reason none) and
// the margin with what it means.
void writeWindowLines(TextWriter &out, double value, const PassWindow &window, double margin, std::string_view none,
                      std::string_view marginLabel);

// The absolute check's first line, which names its inputs, and the lines
// after it, which work out the verdict, the window and the margin.
void writeAbsoluteHeading(const AbsoluteExplanation &explanation, TextWriter &out);
void writeAbsoluteWorking(const AbsoluteExplanation &explanation, TextWriter &out);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_EXPLANATION_LINES_H
