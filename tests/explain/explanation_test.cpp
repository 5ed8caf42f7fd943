// The explanations against the checks themselves, on generated inputs and on
// those where rounding, the texts' forms and special values decide: the
// verdict stated is the check's; the rounded values stated reproduce the
// check's deviation bit for bit; the counts stated are what the texts show
// and lie within half a unit of the figure they count; the window stated
// holds exactly the values that pass at its edges. Every figure is read back
// from the printed text, so that the text is tested with the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "explanation.h"
#include "explanation_text.h"
#include "longest_explanations.h"
#include "pass_window.h"
#include "percentage_texts.h"
#include "printed_text.h"
#include "tavrel8_math.h"
#include "test_doubles.h"
#include "text_writer.h"

namespace tavrel8_explain {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
// Generated inputs per check: each explanation runs about 130 checks for its
// window, which keeps a run short also under an emulator.
constexpr int kGeneratedInputs = 2000;
constexpr std::uint64_t kSeed = 20261225;
// Enough failures to see a pattern, few enough to read.
constexpr int kReportedFailures = 10;

// The window as the text states it, and what is wrong with it: its edges
// must pass and the doubles just beyond them fail.
template <typename Passes>
std::string windowFault(const std::string &text, const PassWindow &window, const Passes &passes) {
  if (!window.any) return has(text, "\npass window: none") ? "" : "no window, not stated so";
  const double low = numberAfter(text, "\npass window: ");
  const double high = numberAfter(text, " ≤ value ≤ ");
  if (!sameDouble(low, window.low) || !sameDouble(high, window.high)) return "the window stated is not the window";
  if (!passes(low) || !passes(high)) return "an edge stated fails";
  if (low != -kInf && passes(std::nextafter(low, -kInf)) && low != 0.0) return "the double below low passes";
  if (high != kInf && passes(std::nextafter(high, kInf)) && high != 0.0) return "the double above high passes";
  return "";
}

// What is wrong with the explanation of an absolute check; empty if nothing.
std::string absoluteFault(double value, double reference, double limit) {
  const AbsoluteExplanation e = explainAbsolute(value, reference, limit);
  const std::string text = printed(e);
  double deviation = 0.0;
  const bool exceeds = tavrel8Math_povCheckValueAbs(value, reference, limit, &deviation) != 0;
  if (exceeds != e.exceeds) return "the verdict is not the check's";
  if (!has(text, exceeds ? ": FAIL\n" : ": PASS\n")) return "the verdict is not stated:\n" + text;
  const double roundedValue = numberAfter(text, "(exact ties go to even): ");
  const double roundedReference = numberAfter(text, "\nreference rounded to seven significant digits: ");
  if (!sameDouble(roundedValue, e.roundedValue) || !sameDouble(roundedReference, e.roundedReference)) {
    return "the rounded values stated do not read back:\n" + text;
  }
  if (!sameDouble(std::fabs(roundedValue - roundedReference), deviation)) {
    return "the rounded values do not give the check's deviation " + exact(deviation) + ":\n" + text;
  }
  if (!sameDouble(numberAfter(text, "| = "), deviation)) return "the difference stated is not the check's";
  // Rounding to seven digits moves a finite value by at most half a unit of
  // its seventh digit.
  if (std::isfinite(value) && !(std::fabs(roundedValue - value) <= std::fabs(value) * 5e-7)) {
    return "the rounded value is not within half a unit of the seventh digit:\n" + text;
  }
  const std::string window = windowFault(
      text, e.window, [&](double v) { return tavrel8Math_povCheckValueAbs(v, reference, limit, nullptr) == 0; });
  if (!window.empty()) return window + ":\n" + text;
  return "";
}

// The stated count read back from its line: "...: 16 units".
int countAfter(const std::string &text, const std::string &marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return -1;
  return std::atoi(text.c_str() + at + marker.size());
}

// The digits a fixed text shows, without blanks, sign, point or leading
// zeros: "    1.6" and "  -0.16" show "16".
std::string shownDigits(const char *text) {
  std::string digits;
  for (const char *c = text; *c != '\0'; ++c) {
    if (*c >= '0' && *c <= '9' && !(digits.empty() && *c == '0')) digits += *c;
  }
  return digits.empty() ? "0" : digits;
}

// What is wrong with the explanation of a percentage check; empty if nothing.
std::string percentageFault(double scale, double reference, double value, double limit) {
  const PercentageExplanation e = explainPercentage(scale, reference, value, limit);
  const std::string text = printed(e);
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  const bool exceeds = tavrel8Math_povCheckValueProc(scale, reference, value, limit, limitText, deviationText) != 0;
  if (exceeds != e.exceeds) return "the verdict is not the check's";
  if (!has(text, exceeds ? ": FAIL\n" : ": PASS\n")) return "the verdict is not stated:\n" + text;
  if (!has(text, "limit text \"" + std::string(limitText) + "\": ") ||
      !has(text, "deviation text \"" + std::string(deviationText) + "\": ")) {
    return "the texts stated are not the check's:\n" + text;
  }
  const std::string percentageLine = text.substr(text.find("\npercentage ("));
  if (!sameDouble(numberAfter(percentageLine, ") × 100 / "), scale) ||
      !sameDouble(numberAfter(percentageLine, " = "), e.percentage)) {
    return "the percentage does not read back:\n" + text;
  }
  if (e.countsKnown) {
    const int deviationCount = countAfter(text, "deviation rounded half up at that place: ");
    const int limitCount = countAfter(text, "limit rounded to two significant digits: ");
    if (deviationCount != e.deviationCount || limitCount != e.limitCount)
      return "the counts do not read back:\n" + text;
    if ((deviationCount > limitCount) != exceeds) return "the counts stated do not give the verdict:\n" + text;
    if (shownDigits(deviationText) != std::to_string(deviationCount)) {
      return "the count stated is not what the deviation text shows:\n" + text;
    }
    // Each count lies within half a unit of what it counts (the limit's
    // within 0.55, rounded first to three digits and then to two; a
    // deviation that exists counts at least 1).
    const double unit = std::pow(10.0, e.limitFigures.decade);
    const double magnitude = std::fabs(e.percentage);
    if (limit > 0 && std::isfinite(limit) && !(std::fabs(limitCount * unit - limit) <= 0.5500001 * unit)) {
      return "the limit count is not the limit at its place:\n" + text;
    }
    const bool raised = deviationCount == 1 && magnitude < 0.5 * unit;
    if (std::isfinite(magnitude) && !raised && !(std::fabs(deviationCount * unit - magnitude) <= 0.5000001 * unit)) {
      return "the deviation count is not the deviation at the limit's place:\n" + text;
    }
  }
  const std::string window = windowFault(text, e.window, [&](double v) {
    return tavrel8Math_povCheckValueProc(scale, reference, v, limit, nullptr, nullptr) == 0;
  });
  if (!window.empty()) return window + ":\n" + text;
  return "";
}

struct AbsoluteInput {
  double value, reference, limit;
};
struct PercentageInput {
  double scale, reference, value, limit;
};

std::vector<AbsoluteInput> absoluteInputs() {
  std::vector<AbsoluteInput> inputs = {
      {4.9499995, 5, 0.05},       // below the window by one double
      {1.1, 1.0, 0.1},            // above 0.1, within the widened limit
      {12345675, 0, 1e9},         // an exact tie: to 12345680, the even seventh digit
      {12345665, 12345660, 0},    // an exact tie: to 12345660
      {1.00000015, 1.0, 0},       // a zero limit, equal seven digits
      {123456789, 123456700, 0},  // a zero limit, 100 apart
      {1, 2, -1},                 // a negative limit
      {-3.5, -3.5, -0.0},         // negative values, a negative zero limit
      {kNaN, 1, 1},               // NaN value
      {1, kNaN, 1},               // NaN reference
      {1, 1, kNaN},               // NaN limit, equal values
      {1, 2, kNaN},               // NaN limit
      {kInf, kInf, 1},            // equal infinities
      {kInf, 1, kInf},            // an infinite limit
      {-kInf, 1, 1},              // an infinite value
      {kMax, -kMax, kMax},        // the difference overflows
      {kTiny, -kTiny, 0},         // subnormals
      {-2.2250738585072014e-308, 1.2345678901234567e-300, 1.7976931348623157e308},  // the longest numbers
  };
  // The window's edges of a few references and limits, and their outer
  // neighbours.
  for (const double reference : {5.0, -0.001, 1234.5678, 0.0}) {
    for (const double limit : {0.05, 1e-7, 3.0}) {
      const PassWindow window = absolutePassWindow(reference, limit);
      for (const double v :
           {window.low, window.high, std::nextafter(window.low, -kInf), std::nextafter(window.high, kInf)}) {
        inputs.push_back({v, reference, limit});
      }
    }
  }
  std::mt19937_64 random(kSeed);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-12, 12);
  for (int i = 0; i < kGeneratedInputs; ++i) {
    const double reference = unit(random) * std::pow(10.0, decade(random));
    const double limit = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    inputs.push_back({reference + unit(random) * 2 * limit, reference, limit});
  }
  return inputs;
}

std::vector<PercentageInput> percentageInputs() {
  std::vector<PercentageInput> inputs = {
      {10, 5, 5.1, 1.5},             // the counts 10 against 15
      {10, 5, 5.16, 1.5},            // 16 against 15
      {10, 5, 5.15, 1.5},            // 15 against 15
      {10, 5, 6.5, 15},              // whole percent
      {100, 50, 50, 1.5},            // equal values
      {1, 0, 0.1049, 0.0015},        // reduced from 104900 units
      {1, 0, 5e-8, 0.0015},          // raised from 0 to one unit
      {0, 1, 2, 1},                  // a zero scale: overflow
      {0, 1, 1, 1},                  // a zero scale, equal values: NaN
      {1, 0, 0.04, 0},               // a zero limit
      {1, 0, 0, -1.5},               // a negative limit
      {1, 0, 0.001, 1e-10},          // an exponential limit, overflow
      {1, 0, 2147483.645, 5},        // a count just below 2^31
      {-1, 0, 0, 1e-6},              // negative zero, exponential texts
      {100, 0, 3, 150},              // a limit of 100 % or more
      {100, 0, 1.2e-6, 1.5e-5},      // exponential texts
      {100, 0, 0.5, 1e-6},           // an exponential limit, a reduced fixed deviation
      {100, 0, 0.00099, 0.0009949},  // a limit that rounds up to 0.0010
      {100, 0, 0.001004, 0.000996},  // 100 units against 100 at the fifth decimal
      {100, 0, 0.001006, 0.000996},  // 101 units against 100
      {100, 0, 1.004, 0.996},        // the same at the second decimal
      {100, 0, 1.03, 1.0},           // a limit of 1.0 itself
      {100, 0, 10.04, 9.96},         // "  10.0": 100 units of 0.1
      {100, 0, 99.4, 99.6},          // "   100"
      {100, 0, -0.12, 0.15},         // negative deviations
      {100, 0, -12, 15},
      {100, 0, -150, 15},  // negative overflow
      {kNaN, 0, 1, 1.5},   // NaN inputs
      {100, kNaN, 1, 1.5},
      {100, 0, kNaN, 1.5},
      {100, 0, 1, kNaN},
      {kInf, 0, 1, 1.5},    // an infinite scale
      {100, kInf, 1, 1.5},  // an infinite reference
      {100, 0, kInf, 1.5},  // an infinite value
      {-2.2250738585072014e-308, 1.2345678901234567e-300, -1.2345678901234567e-301, 1.2345678901234567e-305},
  };
  for (const double reference : {5.0, -0.25}) {
    for (const double limit : {1.55, 0.0015, 25.0}) {
      const PassWindow window = percentagePassWindow(10, reference, limit);
      for (const double v :
           {window.low, window.high, std::nextafter(window.low, -kInf), std::nextafter(window.high, kInf)}) {
        inputs.push_back({10, reference, v, limit});
      }
    }
  }
  std::mt19937_64 random(kSeed + 1);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> decade(-6, 3);
  for (int i = 0; i < kGeneratedInputs; ++i) {
    const double scale = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    const double reference = unit(random) * scale;
    const double limit = std::fabs(unit(random)) * std::pow(10.0, decade(random));
    inputs.push_back({scale, reference, reference + unit(random) * 2 * limit * scale / 100, limit});
  }
  return inputs;
}

// The worked examples of explanation_text.h, line for line.
TEST(Explanation, PrintsTheHeadersExamples) {
  EXPECT_EQ(printed(explainAbsolute(4.9499995, 5, 0.05)),
            "absolute check of value 4.9499995 against reference 5, limit 0.05\n"
            "value rounded to seven significant digits (exact ties go to even): 4.949999\n"
            "reference rounded to seven significant digits: 5\n"
            "difference |4.949999 − 5| = 0.05000099999999996\n"
            "limit widened by 1.000000001: 0.05 × 1.000000001 = 0.05000000005000001\n"
            "0.05000099999999996 > 0.05000000005000001: FAIL\n"
            "pass window: 4.9499995000000006 ≤ value ≤ 5.0500004999999994\n"
            "margin: -8.881784197001252e-16, outside the window, below its low edge\n");
  EXPECT_EQ(printed(explainPercentage(10, 5, 5.16, 1.5)),
            "percentage check of value 5.16 against reference 5, scale 10, limit 1.5 %\n"
            "percentage (5.16 − 5) × 100 / 10 = 1.6000000000000014 %\n"
            "limit rounded to two significant digits: 15 units of 0.1 % (the first decimal)\n"
            "deviation rounded half up at that place: 16 units\n"
            "16 > 15: FAIL\n"
            "limit text \"   1.5\": fixed, ending at the limit's place\n"
            "deviation text \"    1.6\": fixed, at the limit's place\n"
            "pass window: 4.845000000000001 ≤ value ≤ 5.154999999999999\n"
            "margin: -0.005000000000000782, outside the window, above its high edge\n");
}

TEST(Explanation, AbsoluteFiguresAreTheChecks) {
  int failures = 0;
  for (const AbsoluteInput &in : absoluteInputs()) {
    const std::string fault = absoluteFault(in.value, in.reference, in.limit);
    if (!fault.empty() && ++failures <= kReportedFailures) {
      ADD_FAILURE() << "value " << exact(in.value) << ", reference " << exact(in.reference) << ", limit "
                    << exact(in.limit) << ": " << fault;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Explanation, PercentageFiguresAreTheChecks) {
  int failures = 0;
  for (const PercentageInput &in : percentageInputs()) {
    const std::string fault = percentageFault(in.scale, in.reference, in.value, in.limit);
    if (!fault.empty() && ++failures <= kReportedFailures) {
      ADD_FAILURE() << "scale " << exact(in.scale) << ", reference " << exact(in.reference) << ", value "
                    << exact(in.value) << ", limit " << exact(in.limit) << ": " << fault;
    }
  }
  EXPECT_EQ(failures, 0);
}

TEST(Explanation, TheLongestTextsFitTheCapacity) {
  EXPECT_LE(longestAbsoluteExplanation(), kLongestExplanation);
  EXPECT_LE(longestPercentageExplanation(), kLongestExplanation);
  EXPECT_LT(kLongestExplanation, kExplanationCapacity);
}

}  // namespace
}  // namespace tavrel8_explain
