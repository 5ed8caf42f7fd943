/*
 * Builds made-up explanations directly, without running a check, and returns the greatest text
 * length among them. Nested loops combine the shared windows, margins and values with the choices
 * particular to each kind of check, and lengthOf measures each result through the ordinary
 * writeExplanation. Combinations need not be consistent: a NaN value meets numeric margins, for
 * instance. The result is therefore a bound to compare capacities with, not the length of a
 * particular real explanation.
 */
#include "longest_explanations.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "explanation.h"
#include "explanation_text.h"
#include "pass_window.h"
#include "percentage_texts.h"
#include "text_writer.h"

namespace tavrel8_explain {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr TextFigures fixed(int count, int decade, bool negative = false) {
  return {TextForm::kFixed, count, decade, negative};
}

template <typename Explanation>
std::size_t lengthOf(const Explanation &e) {
  // No buffer and no capacity: only the length counted by the writer is wanted, so nothing here
  // can be cut short.
  TextWriter writer(nullptr, 0);
  writeExplanation(e, writer);
  return writer.length();
}

const PassWindow kWindows[] = {{true, kLongestNumber, kLongestNumber}, {false, 0.0, 0.0}};
const double kMargins[] = {kLongestNumber, -kLongestNumber, 0.0};
// NaN prints shorter than the longest number, so it matters only if it changes the wording around
// it.
const double kValues[] = {kLongestNumber, kNaN};

}  // namespace

std::size_t longestAbsoluteExplanation() {
  std::size_t longest = 0;
  for (const PassWindow &window : kWindows) {
    for (const double margin : kMargins) {
      for (const double value : kValues) {
        for (const double deviation : {kLongestNumber, kNaN}) {
          for (const bool exceeds : {false, true}) {
            // The initializers are positional and seven doubles lead, so reordering those fields
            // would still compile.
            const AbsoluteExplanation e{value,     kLongestNumber, kLongestNumber, kLongestNumber, kLongestNumber,
                                        deviation, kLongestNumber, exceeds,        window,         margin};
            longest = std::max(longest, lengthOf(e));
          }
        }
      }
    }
  }
  return longest;
}

// Runs 576 combinations; a new choice in the wording needs its own loop or array entry here.
std::size_t longestPercentageExplanation() {
  std::size_t longest = 0;
  const TextFigures limits[] = {fixed(100, -5), {TextForm::kExponential, 0, 0, true}};
  const TextFigures deviations[] = {
      fixed(99, -5, true), {TextForm::kOverflow, 0, 0, true}, {TextForm::kExponential, 0, 0, true}};
  for (const PassWindow &window : kWindows) {
    for (const double margin : kMargins) {
      for (const double value : kValues) {
        for (const TextFigures &limitFigures : limits) {
          for (const TextFigures &deviationFigures : deviations) {
            for (const bool countsKnown : {false, true}) {
              for (const bool exceeds : {false, true}) {
                for (const char *limitText : {"-1.5e+308", "0.000100"}) {
                  PercentageExplanation e{};
                  e.scale = e.reference = e.limit = e.percentage = kLongestNumber;
                  e.value = value;
                  // strcpy checks no bounds: these samples need 10 bytes at most, terminator
                  // included.
                  std::strcpy(e.limitText, limitText);
                  std::strcpy(e.deviationText, "-1.2e-308");
                  e.limitFigures = limitFigures;
                  e.deviationFigures = deviationFigures;
                  e.countsKnown = countsKnown;
                  e.limitCount = 100;
                  e.deviationCount = 100;
                  e.exceeds = exceeds;
                  e.window = window;
                  e.margin = margin;
                  longest = std::max(longest, lengthOf(e));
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

}  // namespace tavrel8_explain
