// The pass window against the checks themselves: its ends pass, the doubles
// just beyond them fail, values between them pass and values farther out
// fail; on generated inputs, on the inputs where rounding and special values
// decide, and with the windows pass_window.h documents.
#include "pass_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tavrel8_math.h"
#include "test_doubles.h"

namespace tavrel8_explain {
namespace {

// The checks as the window sees them, and the percentage check's texts.
struct Checked {
  bool exceeds;
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
};

Checked checkAbsolute(double value, double reference, double limit) {
  return {tavrel8Math_povCheckValueAbs(value, reference, limit, nullptr) != 0, {}, {}};
}

Checked checkPercentage(double scale, double reference, double value, double limit) {
  Checked checked{};
  checked.exceeds =
      tavrel8Math_povCheckValueProc(scale, reference, value, limit, checked.limitText, checked.deviationText) != 0;
  return checked;
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr double kTiny = std::numeric_limits<double>::denorm_min();
// The least absolute limit whose widening by 1.000000001 overflows, so that
// it passes every value; the double below it does not.
constexpr double kFirstInfiniteLimit = 0x1.fffffff768fap+1023;

// Probes spread evenly over a range of doubles, in their order: enough to
// find a second piece of passing values or a hole in the window.
constexpr std::uint64_t kSpread = 24;
// Generated windows per check: each costs about 128 checks to find and 90
// to verify, which keeps a run short also under an emulator.
constexpr int kGeneratedWindows = 1500;
// Enough failures to see a pattern, few enough to read.
constexpr int kReportedFailures = 10;
// The fixed seed of the generated inputs.
constexpr std::uint64_t kSeed = 20260114;

std::string absoluteInputs(double reference, double limit) {
  return "absolute window(reference " + exact(reference) + ", limit " + exact(limit) + ")";
}

std::string percentageInputs(double scale, double reference, double limit) {
  return "percentage window(scale " + exact(scale) + ", reference " + exact(reference) + ", limit " + exact(limit) +
         ")";
}

std::string shown(const PassWindow &window) {
  return window.any ? "[" + exact(window.low) + ", " + exact(window.high) + "]" : "no window";
}

std::uint64_t bitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

// The double next to x in the order of the keys: -0 and +0 are neighbours.
double below(double x) {
  return x == 0.0 && !std::signbit(x) ? -0.0 : std::nextafter(x, -kInf);
}
double above(double x) {
  return x == 0.0 && std::signbit(x) ? 0.0 : std::nextafter(x, kInf);
}

// The first passing (or, with wanted false, failing) double among kSpread + 1
// spread evenly from first to last, both included; false if there is none.
template <typename Passes>
bool findSpread(double first, double last, bool wanted, const Passes &passes, double &found) {
  const std::uint64_t start = orderedKey(first);
  const std::uint64_t span = orderedKey(last) - start;
  for (std::uint64_t i = 0; i <= kSpread; ++i) {
    // span × i / kSpread without overflow.
    const double x = fromOrderedKey(start + span / kSpread * i + span % kSpread * i / kSpread);
    if (passes(x) == wanted) {
      found = x;
      return true;
    }
  }
  return false;
}

// What is wrong with window as the values around reference that pass; empty
// if nothing.
template <typename Passes>
std::string windowFault(const PassWindow &window, double reference, const Passes &passes) {
  double found = 0.0;
  if (!window.any) {
    if (bitsOf(window.low) != 0 || bitsOf(window.high) != 0) return "no window, but bounds that are not +0";
    const double probes[] = {
        reference, below(reference), above(reference), -0.0, 0.0, -kTiny, kTiny, -1.0, 1.0, -kMax, kMax, -kInf, kInf};
    for (double probe : probes) {
      if (!std::isnan(probe) && passes(probe)) return "no window, but " + exact(probe) + " passes";
    }
    if (findSpread(-kInf, kInf, true, passes, found)) return "no window, but " + exact(found) + " passes";
    return "";
  }
  const double low = window.low;
  const double high = window.high;
  if (std::isnan(low) || std::isnan(high)) return "a NaN bound";
  if (!(low <= reference && reference <= high)) return "the window does not hold the reference";
  if (low == 0.0 && !std::signbit(low)) return "low is +0, but -0 passes as +0 does";
  if (high == 0.0 && std::signbit(high)) return "high is -0, but +0 passes as -0 does";
  if (!passes(low)) return "low fails";
  if (!passes(high)) return "high fails";
  if (low != -kInf && passes(below(low))) return "the value below low, " + exact(below(low)) + ", passes";
  if (high != kInf && passes(above(high))) return "the value above high, " + exact(above(high)) + ", passes";
  // Between the ends: the reference's neighbours, values spread in the order
  // of the doubles and, in a finite window, spread evenly by value.
  const double neighbours[] = {reference, below(reference), above(reference), above(low), below(high)};
  for (double x : neighbours) {
    if (low <= x && x <= high && !passes(x)) return "inside the window, " + exact(x) + " fails";
  }
  if (findSpread(low, high, false, passes, found)) return "inside the window, " + exact(found) + " fails";
  if (std::isfinite(low) && std::isfinite(high)) {
    for (std::uint64_t i = 1; i < kSpread; ++i) {
      const double t = static_cast<double>(i) / static_cast<double>(kSpread);
      const double x = std::fmin(std::fmax(low * (1.0 - t) + high * t, low), high);
      if (!passes(x)) return "inside the window, " + exact(x) + " fails";
    }
  }
  // Beyond the ends, up to the infinities: one interval, no second piece.
  if (low != -kInf && findSpread(-kInf, below(low), true, passes, found)) {
    return "below the window, " + exact(found) + " passes";
  }
  if (high != kInf && findSpread(above(high), kInf, true, passes, found)) {
    return "above the window, " + exact(found) + " passes";
  }
  return "";
}

bool sameWindow(const PassWindow &a, const PassWindow &b) {
  return a.any == b.any && bitsOf(a.low) == bitsOf(b.low) && bitsOf(a.high) == bitsOf(b.high);
}

bool finite(const PassWindow &window) {
  return window.any && std::isfinite(window.low) && std::isfinite(window.high);
}

std::string absoluteFault(double reference, double limit) {
  const PassWindow window = absolutePassWindow(reference, limit);
  std::string fault =
      windowFault(window, reference, [&](double value) { return !checkAbsolute(value, reference, limit).exceeds; });
  // A finite threshold fails the infinities of a finite reference.
  if (fault.empty() && std::isfinite(reference) && limit >= 0.0 && limit < kFirstInfiniteLimit && !finite(window)) {
    fault = "a bound that is not finite";
  }
  return fault.empty() ? fault : absoluteInputs(reference, limit) + " gives " + shown(window) + ": " + fault;
}

std::string percentageFault(double scale, double reference, double limit) {
  const PassWindow window = percentagePassWindow(scale, reference, limit);
  std::string fault = windowFault(
      window, reference, [&](double value) { return !checkPercentage(scale, reference, value, limit).exceeds; });
  // Dividing by -scale negates the percentage exactly.
  if (fault.empty() && !sameWindow(window, percentagePassWindow(-scale, reference, limit))) {
    fault = "not the window of -scale";
  }
  // An infinite value gives an infinite percentage of a finite scale.
  if (fault.empty() && std::isfinite(reference) && std::isfinite(scale) && scale != 0.0 && limit > 0.0 &&
      std::isfinite(limit) && !finite(window)) {
    fault = "a bound that is not finite";
  }
  return fault.empty() ? fault : percentageInputs(scale, reference, limit) + " gives " + shown(window) + ": " + fault;
}

// Inputs from one std::mt19937_64, whose sequence the standard fixes,
// through arithmetic of our own rather than the standard distributions,
// whose results differ between C++ libraries.
class WindowInputs {
 public:
  explicit WindowInputs(std::uint64_t seed) : random_(seed) {}

  double reference() {
    switch (random_() % 8) {
      case 0:
      case 1:
      case 2:
        return signed_(acrossDecades(-12, 12));
      case 3:  // a value of few digits: 5.15, 0.1049
        return signed_(static_cast<double>(random_() % 10000000) / decade(between(0, 7)));
      case 4:  // near a seven-digit tie: d.dddddd5eQ
        return signed_(
            textNumber(std::to_string(1000000 + random_() % 9000000) + "5e" + std::to_string(between(-20, 20))));
      case 5:  // subnormal to huge
        return signed_(acrossDecades(-323, 307));
      case 6:  // at a decade edge, a few ulps either way
        return signed_(ulpsAway(decade(between(-15, 15)), 2));
      default:
        return random_() % 2 == 0 ? signed_(0.0) : signed_(acrossDecades(-323, -308));
    }
  }

  // Mostly a limit that lets some digits of the reference vary.
  double absoluteLimit(double reference) {
    switch (random_() % 8) {
      case 0:
        return 0.0;
      case 1:
        return acrossDecades(-12, 12);
      case 2:  // a few digits, as engineers write limits
        return static_cast<double>(1 + random_() % 999) / decade(between(0, 6));
      case 3:
        return special();
      default: {
        const double magnitude = std::fabs(reference) * acrossDecades(-9, 1);
        return magnitude == 0.0 ? acrossDecades(-12, 0) : magnitude;
      }
    }
  }

  double percentageLimit() {
    switch (random_() % 6) {
      case 0:  // the two-digit rounding on a tie, carrying at 9.95
        return textNumber(std::to_string(10 + random_() % 90) + "5e" + std::to_string(between(-8, 4)));
      case 1:
        return textNumber("9.95e" + std::to_string(between(-8, 4)));
      case 2:
        return special();
      default:
        return acrossDecades(-6, 3);
    }
  }

  double scale(double reference) {
    switch (random_() % 8) {
      case 0:
        return signed_(0.0);
      case 1:
        return signed_(acrossDecades(-12, 12));
      case 2:
        return random_() % 4 == 0 ? special() : signed_(acrossDecades(-300, 300));
      default: {
        const double magnitude = std::fabs(reference) * acrossDecades(-2, 3);
        return signed_(magnitude == 0.0 || std::isinf(magnitude) ? acrossDecades(-6, 6) : magnitude);
      }
    }
  }

 private:
  static double textNumber(const std::string &text) { return std::strtod(text.c_str(), nullptr); }
  static double decade(int exponent) { return textNumber("1e" + std::to_string(exponent)); }

  int between(int lowest, int highest) {
    return lowest + static_cast<int>(random_() % static_cast<std::uint64_t>(highest - lowest + 1));
  }
  double signed_(double x) { return random_() % 2 == 0 ? -x : x; }
  double unit() { return static_cast<double>(random_() >> 11) * 0x1p-53; }
  // A mantissa in [1, 10) times a power of ten from lowest to highest.
  double acrossDecades(int lowest, int highest) { return (1.0 + 9.0 * unit()) * decade(between(lowest, highest)); }
  double ulpsAway(double x, int most) {
    const double direction = random_() % 2 == 0 ? -kInf : kInf;
    for (int steps = between(0, most); steps > 0; --steps) x = std::nextafter(x, direction);
    return x;
  }
  // Limits outside the ordinary: no window, only the reference, or all.
  double special() {
    const double specials[] = {-1.0, -0.0, -kTiny, kTiny, kInf, -kInf, kNaN, kMax, 1e300, 1e-320};
    return specials[random_() % (sizeof specials / sizeof specials[0])];
  }

  std::mt19937_64 random_;
};

// Reports the first faults in full and counts the rest.
class FaultLog {
 public:
  void record(const std::string &fault) {
    if (!fault.empty() && ++faults_ <= kReportedFailures) ADD_FAILURE() << fault;
  }
  ~FaultLog() { EXPECT_EQ(faults_, 0) << "windows with a fault"; }

 private:
  int faults_ = 0;
};

TEST(PassWindow, GeneratedAbsoluteWindowsAreExact) {
  WindowInputs inputs(kSeed);
  FaultLog log;
  for (int i = 0; i < kGeneratedWindows; ++i) {
    const double reference = inputs.reference();
    log.record(absoluteFault(reference, inputs.absoluteLimit(reference)));
  }
}

TEST(PassWindow, GeneratedPercentageWindowsAreExact) {
  WindowInputs inputs(kSeed + 1);
  FaultLog log;
  for (int i = 0; i < kGeneratedWindows; ++i) {
    const double reference = inputs.reference();
    const double scale = inputs.scale(reference);
    log.record(percentageFault(scale, reference, inputs.percentageLimit()));
  }
}

TEST(PassWindow, AbsoluteWindowsAtRoundingAndRangeEdgesAreExact) {
  struct Row {
    double reference, limit;
  };
  const Row rows[] = {
      {5.0, 1.0},                                       // an ordinary window
      {1.0, 0.1},                                       // 1.1 - 1.0 passes only through the widening
      {123456700.0, 0.0},                               // a zero limit: the values of the same seven digits
      {1e7, 0.0},                                       // a decade edge: 9999999.5 rounds up into it
      {9.9999995, 1e-7},                                // just below a decade edge
      {1e-5, 1e-12},                                    // a small decade edge
      {1234567.5, 0.0},                                 // an exact seven-digit tie, rounded to even (up)
      {1234568.5, 0.0},                                 // an exact seven-digit tie, rounded to even (down)
      {0.30000000000000004, 1e-17},                     // decimal noise far below the seventh digit
      {0.0, 0.0},                                       // only the zeros pass
      {-0.0, 1.0},                                      // a window across zero
      {0.0, 1e-300},                                    // a zero reference with a window of tiny normals
      {1e-300, 1.0},                                    // a tiny reference with a wide window across zero
      {kTiny, 0.0},                                     // the smallest subnormal
      {kTiny, kTiny},                                   // a subnormal limit, not widened by rounding
      {-1e-310, 1e-310},                                // a window from subnormals to beyond zero
      {2.2250738585072014e-308, 1e-308},                // the smallest normal
      {kMax, 0.0},                                      // the largest double
      {1e308, 1e308},                                   // high is the largest double, infinity fails
      {-kMax, 1e308},                                   // low is the lowest double
      {5.0, std::nextafter(kFirstInfiniteLimit, 0.0)},  // the largest limit whose widening stays finite
      {5.0, kFirstInfiniteLimit},                       // the smallest whose widening overflows: all pass
      {5.0, kInf},                                      // an infinite limit
      {kInf, 1.0},                                      // an infinite reference passes only itself
      {-kInf, kInf},                                    // an infinite limit with an infinite reference: all
      {kInf, -1.0},                                     // a negative limit, yet inf passes itself
      {5.0, -1.0},                                      // a negative limit: none
      {5.0, -kTiny},                                    // the least negative limit: none
      {5.0, kNaN},                                      // a NaN limit: only the reference
      {kNaN, 1.0},                                      // a NaN reference: none
      {kNaN, kInf},                                     // a NaN reference, even with an infinite limit
  };
  FaultLog log;
  for (const Row &row : rows) log.record(absoluteFault(row.reference, row.limit));
}

TEST(PassWindow, PercentageWindowsAtRoundingAndRangeEdgesAreExact) {
  struct Row {
    double scale, reference, limit;
  };
  const Row rows[] = {
      {10.0, 5.0, 1.5},       // an ordinary window
      {10.0, 5.0, 1.55},      // a two-digit tie of the limit, rounded up
      {10.0, 5.0, 9.95},      // the limit's two digits carry to 10
      {10.0, 5.0, 9.949999},  // just below the carry
      {10.0, 5.0, 9.995},     // the three-digit rounding carries first
      {1.0, 0.0, 0.0995},     // a carry in a small decade
      {100.0, 0.0, 1.5e-5},   // a limit shown in exponent form
      {1.0, 0.0, 0.0015},     // a limit with three decimals
      {-10.0, 5.0, 1.55},     // a negative scale
      {0.0, 5.0, 1.55},       // a zero scale: only the reference
      {-0.0, 0.0, 1.0},       // a zero scale and reference: only the zeros
      {kInf, 5.0, 1.55},      // an infinite scale
      {-kInf, 0.0, 1.0},      // an infinite scale of the other sign at zero
      {kNaN, 5.0, 1.0},       // a NaN scale
      {10.0, 0.0, 1.0},       // a zero reference
      {10.0, -0.0, 1.0},      // the negative zero reference
      {1e-300, 0.0, 1.0},     // a tiny scale
      {1e-310, 1e-310, 1.0},  // subnormal scale and reference
      {10.0, kTiny, 1.0},     // a subnormal reference
      {1e300, 1e308, 1.0},    // a huge scale and reference
      {kMax, kMax, 50.0},     // a window up to where the difference × 100 overflows
      {1.0, kMax, 1.0},       // a difference × 100 that overflows next to the reference
      {10.0, 5.0, 1e300},     // a huge limit
      {10.0, 5.0, 1e-320},    // a limit whose unit is an infinite power of ten
      {1e300, 0.0, 1e-320},   // where only percentages that underflow to zero pass
      {10.0, 5.0, 0.0},       // limits that count as zero
      {10.0, 5.0, -1.0},      // a negative limit
      {10.0, 5.0, kInf},      // an infinite limit
      {10.0, 5.0, kNaN},      // a NaN limit
      {10.0, kInf, 1.0},      // an infinite reference
      {kInf, -kInf, 1.0},     // an infinite scale and reference
      {10.0, kNaN, 1.0},      // a NaN reference: none
  };
  FaultLog log;
  for (const Row &row : rows) log.record(percentageFault(row.scale, row.reference, row.limit));
}

// The windows pass_window.h documents, bit for bit: -0 and +0 told apart.
struct Documented {
  PassWindow window;
  std::string inputs;
  PassWindow expected;
};

void expectDocumented(const Documented &row) {
  EXPECT_TRUE(sameWindow(row.window, row.expected))
      << row.inputs << " gives " << shown(row.window) << ", not " << shown(row.expected);
}

constexpr PassWindow kNone = {false, 0.0, 0.0};
constexpr PassWindow kEvery = {true, -kInf, kInf};
constexpr PassWindow kZeros = {true, -0.0, 0.0};
constexpr PassWindow kFive = {true, 5.0, 5.0};

TEST(PassWindow, AbsoluteSpecialInputsGiveTheDocumentedWindows) {
  struct Row {
    double reference, limit;
    PassWindow expected;
  };
  const Row rows[] = {
      {5.0, 1.0, {true, 0x1.fffffbce4217ep+1, 0x1.80000218def41p+2}},  // 3.9999995000000004 to 6.0000004999999996
      {5.0, kNaN, kFive},                                              // a NaN limit: only the reference
      {0.0, kNaN, kZeros},                                             // ... which at zero is both zeros
      {-0.0, kNaN, kZeros},                                            // the negative zero reference
      {0.0, 0.0, kZeros},                                              // a zero limit at zero
      {5.0, kInf, kEvery},                                             // an infinite limit
      {5.0, kFirstInfiniteLimit, kEvery},                              // a limit whose widening overflows
      {kInf, kInf, kEvery},                                            // ... also for an infinite reference
      {-kInf, kInf, kEvery},                                           // all, from the other infinity
      {kInf, 1.0, {true, kInf, kInf}},                                 // an infinite reference: only itself
      {-kInf, kNaN, {true, -kInf, -kInf}},                             // the negative infinity with a NaN limit
      {kInf, -1.0, {true, kInf, kInf}},                                // ... even with a negative limit
      {-kInf, -kInf, {true, -kInf, -kInf}},                            // ... of any size
      {5.0, -1.0, kNone},                                              // a negative limit
      {5.0, -kInf, kNone},                                             // an infinitely negative limit
      {0.0, -kTiny, kNone},                                            // the least negative limit at zero
      {kNaN, 1.0, kNone},                                              // a NaN reference
      {kNaN, kInf, kNone},                                             // a NaN reference, even with an infinite limit
  };
  for (const Row &row : rows) {
    expectDocumented(
        {absolutePassWindow(row.reference, row.limit), absoluteInputs(row.reference, row.limit), row.expected});
  }
}

TEST(PassWindow, PercentageSpecialInputsGiveTheDocumentedWindows) {
  struct Row {
    double scale, reference, limit;
    PassWindow expected;
  };
  const Row rows[] = {
      {0.0, 5.0, 1.55, kFive},                   // a zero scale: only the reference
      {-0.0, 5.0, 1.55, kFive},                  // the negative zero scale
      {0.0, 0.0, 1.0, kZeros},                   // ... which at zero is both zeros
      {kNaN, 5.0, 1.55, kFive},                  // a NaN scale
      {10.0, 5.0, 0.0, kFive},                   // limits that count as zero
      {10.0, 5.0, -1.0, kFive},                  // a negative limit
      {10.0, 5.0, kInf, kFive},                  // an infinite limit
      {10.0, 5.0, -kInf, kFive},                 // an infinitely negative limit
      {10.0, 5.0, kNaN, kFive},                  // a NaN limit
      {10.0, -0.0, 0.0, kZeros},                 // a zero limit at zero: both zeros
      {10.0, kInf, 1.0, {true, kInf, kInf}},     // an infinite reference: only itself
      {kInf, -kInf, 1.0, {true, -kInf, -kInf}},  // an infinite scale and reference
      {kNaN, kInf, 1.0, {true, kInf, kInf}},     // a NaN scale and an infinite reference
      {10.0, kNaN, 1.0, kNone},                  // a NaN reference
      {kInf, kNaN, kInf, kNone},                 // a NaN reference with every other input infinite
  };
  for (const Row &row : rows) {
    expectDocumented({percentagePassWindow(row.scale, row.reference, row.limit),
                      percentageInputs(row.scale, row.reference, row.limit), row.expected});
  }
}

// Scale 10, reference 5, limit 1.55: the limit counts as 1.6 percent, and a
// deviation is rounded half up to tenths of a percent, so every deviation
// below 1.65 percent of 10, 0.165, passes: not the 0.155 of the limit as
// written, nor the 0.16 of its two digits.
TEST(PassWindow, PercentageWorkedExample) {
  const PassWindow window = percentagePassWindow(10.0, 5.0, 1.55);
  const PassWindow expected = {true, 0x1.3570a3d70a3d8p+2,
                               0x1.4a8f5c28f5c28p+2};  // 4.8350000000000009, 5.1649999999999991
  EXPECT_TRUE(sameWindow(window, expected)) << shown(window);
  EXPECT_STREQ(checkPercentage(10.0, 5.0, window.high, 1.55).limitText, "   1.6");
  EXPECT_STREQ(checkPercentage(10.0, 5.0, window.high, 1.55).deviationText, "    1.6");
  EXPECT_STREQ(checkPercentage(10.0, 5.0, window.low, 1.55).deviationText, "  -1.6");
  // 5.165 and 4.835 themselves read as 1.7 percent, and fail.
  EXPECT_TRUE(checkPercentage(10.0, 5.0, 5.165, 1.55).exceeds);
  EXPECT_TRUE(checkPercentage(10.0, 5.0, 4.835, 1.55).exceeds);
}

// An infinite scale makes every finite percentage zero: a value passes while
// (value - reference) × 100 is finite, and fails once it overflows.
TEST(PassWindow, InfiniteScalePassesWhileTheHundredfoldDifferenceIsFinite) {
  const double references[] = {5.0, 0.0, -1e306, 1e308};
  for (double reference : references) {
    const PassWindow window = percentagePassWindow(kInf, reference, 1.0);
    SCOPED_TRACE(percentageInputs(kInf, reference, 1.0) + " gives " + shown(window));
    ASSERT_TRUE(window.any);
    EXPECT_TRUE(std::isfinite((window.high - reference) * 100.0));
    EXPECT_FALSE(std::isfinite((above(window.high) - reference) * 100.0));
    EXPECT_TRUE(std::isfinite((window.low - reference) * 100.0));
    EXPECT_FALSE(std::isfinite((below(window.low) - reference) * 100.0));
  }
}

// The checks never tell -0 from +0: one window for both, symmetric about
// zero.
TEST(PassWindow, ZeroReferencesShareOneSymmetricWindow) {
  const double limits[] = {0.0, 1e-310, 1.0, 1.55, 1e300, kInf, kNaN};
  const double scales[] = {10.0, -1e-300, 0.0, kInf};
  for (double limit : limits) {
    const PassWindow plus = absolutePassWindow(0.0, limit);
    EXPECT_TRUE(sameWindow(plus, absolutePassWindow(-0.0, limit))) << absoluteInputs(0.0, limit);
    EXPECT_EQ(plus.low, -plus.high) << absoluteInputs(0.0, limit) << " gives " << shown(plus);
    for (double scale : scales) {
      const PassWindow percent = percentagePassWindow(scale, 0.0, limit);
      EXPECT_TRUE(sameWindow(percent, percentagePassWindow(scale, -0.0, limit))) << percentageInputs(scale, 0.0, limit);
      EXPECT_EQ(percent.low, -percent.high) << percentageInputs(scale, 0.0, limit) << " gives " << shown(percent);
    }
  }
}

// The margin: inside the window the distance to the nearer edge, outside it
// the distance beyond the edge, negative; 0 at an edge, NaN without a window.
TEST(PassMargin, MeasuresToTheNearerEdge) {
  const PassWindow window = absolutePassWindow(5.0, 0.05);  // [4.9499995000000006, 5.0500004999999994]
  const PassWindow none = absolutePassWindow(5.0, -1.0);
  const PassWindow everything = absolutePassWindow(5.0, kInf);  // [-inf, +inf]
  const struct {
    double value;
    PassWindow window;
    double margin;
  } cases[] = {
      {5.01, window, 0.04000049999999966},        // nearer the high edge: pass_window.h's example
      {4.96, window, 4.96 - 4.9499995000000006},  // nearer the low edge
      {window.high, window, 0.0},                 // an edge passes with nothing to spare
      {std::nextafter(window.high, kInf), window, -8.8817841970012523e-16},  // the first double beyond
      {4.9499995, window, -8.881784197001252e-16},  // a failing value: how far outside, negative
      {-kInf, window, -kInf},
      {kInf, everything, 0.0},  // an infinite edge: 0, not inf - inf
      {1.0, everything, kInf},
      {5.0, none, kNaN},  // no value passes
      {kNaN, window, kNaN},
  };
  for (const auto &c : cases) {
    const double margin = passMargin(c.value, c.window);
    if (std::isnan(c.margin)) {
      EXPECT_TRUE(std::isnan(margin)) << c.value;
    } else {
      EXPECT_EQ(margin, c.margin) << c.value;
    }
  }
}

// Margin and verdict agree: a value passes exactly when its margin is not
// negative, on either side of every generated window.
TEST(PassMargin, IsNotNegativeExactlyWhenTheValuePasses) {
  std::mt19937_64 generator(20261225);
  std::uniform_real_distribution<double> reference(-1000.0, 1000.0);
  std::uniform_real_distribution<double> limit(0.0, 10.0);
  for (int i = 0; i < 2000; ++i) {
    const double r = reference(generator);
    const double l = limit(generator);
    const PassWindow window = absolutePassWindow(r, l);
    for (const double value : {window.low, window.high, std::nextafter(window.low, -kInf),
                               std::nextafter(window.high, kInf), r + l, r - l}) {
      const bool passes = !checkAbsolute(value, r, l).exceeds;
      EXPECT_EQ(passes, passMargin(value, window) >= 0.0) << r << " " << l << " " << value;
    }
  }
}

}  // namespace
}  // namespace tavrel8_explain
