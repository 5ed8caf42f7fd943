#include "explanation.h"

#include <cmath>

#include "limit_widening.h"
#include "pass_window.h"
#include "percentage_deviation.h"
#include "percentage_texts.h"
#include "tavrel8_math.h"

namespace tavrel8_explain {

namespace {

// What the absolute check makes of x against a zero reference: x rounded to
// seven digits, whose magnitude the check hands back, with x's sign.
double roundedBySevenDigits(double x) {
  double magnitude = 0.0;
  tavrel8Math_povCheckValueAbs(x, 0.0, 0.0, &magnitude);
  return std::copysign(magnitude, x);
}

// 10.3 units at each place a limit text of count 10 may stand for a count of
// 100 at the next finer place: "0.0010", " 0.010", "  0.10", "   1.0".
double probeAtPlace(int decade) {
  constexpr double kProbes[] = {0.00103, 0.0103, 0.103, 1.03};
  return kProbes[decade - (kFinestFixedDecade + 1)];
}

// The place the check compares a limit at, for the limit text's figures.
TextFigures comparedLimit(TextFigures shown, double limit) {
  const bool mayBeCarried = shown.form == TextForm::kFixed && shown.count == 10 && shown.decade > kFinestFixedDecade &&
                            shown.decade < kCoarsestFixedDecade;
  if (!mayBeCarried) return shown;
  // Scale 100 and reference 0 make the percentage the value itself.
  const bool finer =
      tavrel8Math_povCheckValueProc(100.0, 0.0, probeAtPlace(shown.decade), limit, nullptr, nullptr) != 0;
  if (finer) return {TextForm::kFixed, 100, shown.decade - 1, false};
  return shown;
}

}  // namespace

AbsoluteExplanation explainAbsolute(double value, double reference, double limit) {
  AbsoluteExplanation e{};
  e.value = value;
  e.reference = reference;
  e.limit = limit;
  e.roundedValue = roundedBySevenDigits(value);
  e.roundedReference = roundedBySevenDigits(reference);
  e.exceeds = tavrel8Math_povCheckValueAbs(value, reference, limit, &e.deviation) != 0;
  e.threshold = limit * tavrel8::kLimitWidening;
  e.window = absolutePassWindow(reference, limit);
  e.margin = passMargin(value, e.window);
  return e;
}

PercentageExplanation explainPercentage(double scale, double reference, double value, double limit) {
  PercentageExplanation e{};
  e.scale = scale;
  e.reference = reference;
  e.value = value;
  e.limit = limit;
  e.percentage = tavrel8::percentageDeviation(scale, reference, value);
  e.exceeds = tavrel8Math_povCheckValueProc(scale, reference, value, limit, e.limitText, e.deviationText) != 0;
  e.limitFigures = comparedLimit(readPercentageText(e.limitText), limit);
  e.deviationFigures = readPercentageText(e.deviationText);
  e.countsKnown = e.limitFigures.form == TextForm::kFixed && e.deviationFigures.form == TextForm::kFixed &&
                  e.deviationFigures.decade == e.limitFigures.decade;
  if (e.countsKnown) {
    e.limitCount = e.limitFigures.count;
    e.deviationCount = e.deviationFigures.count;
  }
  e.window = percentagePassWindow(scale, reference, limit);
  e.margin = passMargin(value, e.window);
  return e;
}

}  // namespace tavrel8_explain
