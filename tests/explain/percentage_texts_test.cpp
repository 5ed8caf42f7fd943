// Every form of the percentage check's texts read back to the figures it
// shows, the texts taken from the check itself.
#include "percentage_texts.h"

#include <gtest/gtest.h>

#include <string>

#include "tavrel8_math.h"

namespace tavrel8_explain {
namespace {

struct Row {
  double value;  // with scale 100 and reference 0, the percentage itself
  double limit;
  const char *deviationText;  // as the check writes it, to show the row's form
  TextFigures limitFigures;
  TextFigures deviationFigures;
};

constexpr TextFigures fixed(int count, int decade, bool negative = false) {
  return {TextForm::kFixed, count, decade, negative};
}
constexpr TextFigures exponential(bool negative = false) {
  return {TextForm::kExponential, 0, 0, negative};
}
constexpr TextFigures overflow(bool negative = false) {
  return {TextForm::kOverflow, 0, 0, negative};
}

const Row kRows[] = {
    {0.00012, 0.00015, " 0.00012", fixed(15, -5), fixed(12, -5)},
    {-0.00012, 0.00015, "-0.00012", fixed(15, -5), fixed(12, -5, true)},
    {0.0012, 0.0015, " 0.0012", fixed(15, -4), fixed(12, -4)},
    {-0.012, 0.015, " -0.012", fixed(15, -3), fixed(12, -3, true)},
    {0.12, 0.15, "   0.12", fixed(15, -2), fixed(12, -2)},
    {-0.3, 1.5, "  -0.3", fixed(15, -1), fixed(3, -1, true)},
    {1.2, 1.5, "    1.2", fixed(15, -1), fixed(12, -1)},
    {-12, 15, "   -12", fixed(15, 0), fixed(12, 0, true)},
    {0.05, 1.5, "    0.1", fixed(15, -1), fixed(1, -1)},         // raised to one unit
    {10, 9.96, "     10", fixed(100, -1), fixed(10, 0)},         // "  10.0": 100 units of 0.1, reduced
    {3, 99.6, "      3", fixed(100, 0), fixed(3, 0)},            // "   100"
    {0.001, 0.000996, " 0.0010", fixed(10, -4), fixed(10, -4)},  // the next decade's form
    {99.6, 15, ">100.0", fixed(15, 0), overflow()},
    {-150, 15, "> -100.0", fixed(15, 0), overflow(true)},
    {3, 150, ">100.0", exponential(), overflow()},
    {1.2e-6, 1.5e-5, "1.2e-06", exponential(), exponential()},
    {-1.2e-6, 1.5e-5, "-1.2e-06", exponential(), exponential(true)},
    {0.04, 0, "    0.1", fixed(0, -1), fixed(1, -1)},  // a zero limit: "   0.0"
    {0, -1.5, "    0.0", fixed(0, -1), fixed(0, -1)},  // a negative limit
};

void expectFigures(const TextFigures &read, const TextFigures &expected, const std::string &text) {
  EXPECT_EQ(read.form, expected.form) << '"' << text << '"';
  EXPECT_EQ(read.negative, expected.negative) << '"' << text << '"';
  if (expected.form == TextForm::kFixed) {
    EXPECT_EQ(read.count, expected.count) << '"' << text << '"';
    EXPECT_EQ(read.decade, expected.decade) << '"' << text << '"';
  }
}

TEST(PercentageTexts, ReadBackToTheFiguresTheyShow) {
  for (const Row &row : kRows) {
    char limitText[TAVREL8_MATH_TEXT_CAPACITY];
    char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    tavrel8Math_povCheckValueProc(100, 0, row.value, row.limit, limitText, deviationText);
    ASSERT_STREQ(deviationText, row.deviationText) << row.value << ", " << row.limit;
    expectFigures(readPercentageText(limitText), row.limitFigures, limitText);
    expectFigures(readPercentageText(deviationText), row.deviationFigures, deviationText);
  }
}

}  // namespace
}  // namespace tavrel8_explain
