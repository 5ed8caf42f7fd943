#include <cmath>
#include <cstdint>

#include "ieee_double.h"
#include "out_of_line.h"
#include "percentage_deviation.h"
#include "powers_of_ten.h"
#include "significant_digits.h"
#include "tavrel8_math.h"
#include "texts.h"

namespace {

// Rounds half up when the scaled deviation is truncated.
constexpr double kRoundingAddend = 0.5;
// The first scaled deviation that a signed 32-bit count cannot hold.
constexpr double kFirstUncountable = 2147483648.0;
// Added to the decade of a deviation too large to count, it lifts the lowest
// (-325) to the overflow text's decade (1) or above.
constexpr int kBeyondEveryDecade = 400;

struct Limit {
  int exponent;  // decimal exponent of the limit rounded to three digits
  int count;     // the limit in units of its second significant digit, 0 to 100
};

// The limit printed with "%.2e" ("1.50e+00", "-1.50e+02", "inf") read as
// exponent and count, from the three digits of its magnitude. "inf", "-inf"
// and "nan" print without digits or exponent: 0 and 0. A zero or negative
// limit counts 0, at the exponent printed ("-1.50e+02": 2). Half up to two
// digits: 995 to 999 give 100.
Limit decomposeLimit(double limitPercent, const tavrel8::SignificantDigits<3> &printed) {
  // Unsigned: the digits are never negative, and dividing needs no sign
  // correction.
  const auto halfUp = (static_cast<unsigned>(printed.digits) + 5U) / 10U;
  const int count = limitPercent > 0.0 ? static_cast<int>(halfUp) : 0;
  return {printed.exponent, count};
}

struct Percentage {
  double percentage;  // (value - reference) × 100 / scale
  double magnitude;
  bool negative;
  bool differs;  // value != reference: NaN compares unequal, a deviation
};

Percentage percentageOf(double scale, double reference, double value) {
  const double percentage = tavrel8::percentageDeviation(scale, reference, value);
  const bool negative = percentage < 0.0;
  return {percentage, negative ? -percentage : percentage, negative, value != reference};
}

// The magnitude in units of 10^(limitExponent - 1), plus the half that makes
// truncating it round half up, with unitsPerMagnitude = 10^(1 -
// limitExponent). A finite limit has an exponent from -324 to 308, so the
// power is 10^-307 to 10^325: infinite above 10^308, which makes every
// nonzero magnitude overflow and a zero one NaN.
double scaledDeviation(double magnitude, double unitsPerMagnitude) {
  return unitsPerMagnitude * magnitude + kRoundingAddend;
}

// Does the deviation exceed the limit? The count is scaled truncated, so it
// exceeds a whole limit count exactly when scaled reaches the next count (an
// uncountable deviation does too). A deviation that exists is never judged
// zero: any one fails a zero limit. A NaN percentage of differing values
// fails: a failed measurement is never a pass. Equal values never fail.
// Bitwise operations: the mixes of verdicts in real data are unpredictable.
int verdictOf(int limitCount, double scaled, const Percentage &deviation) {
  const bool exceeds = scaled >= static_cast<double>(limitCount + 1);
  return static_cast<int>(deviation.differs & ((limitCount == 0) | exceeds | std::isnan(deviation.percentage)));
}

// The deviation count as the text shows it: half up to at most two digits,
// one digit at a time (104900 -> 10490 -> 1049 -> 105 -> 11), in units of
// 10^decade.
struct ReducedCount {
  int decade;
  int count;
};

// The first count that no longer has two digits.
constexpr std::uint32_t kThreeDigits = 100;

// Unsigned, so that count + 5 does not overflow for counts just below 2^31.
// A plain loop: counting the rounds by thresholds and dividing once measured
// slower, as the hardware division outweighs the branches.
ReducedCount reduceToTwoDigits(std::uint32_t count, int decade) {
  while (count >= kThreeDigits) {
    count = (count + 5U) / 10U;
    ++decade;
  }
  return {decade, static_cast<int>(count)};
}

// Any decade below the fixed forms: the exponential deviation text.
constexpr int kExponentialDecade = tavrel8::kFirstFixedDeviationDecade - 1;

// The deviation text's decade and count: the overflow form for a deviation
// too large to count, and the exponential form, which reads "nan", for a NaN
// percentage of values that differ: its count of 1 would show a deviation
// that was never measured, inside any limit. The reduction only shapes the
// text; the verdict does not depend on it.
ReducedCount reducedDeviation(double scaled, double magnitude, bool differs, int limitExponent) {
  // NaN is neither countable nor beyond counting: it counts 0.
  const bool countable = scaled < kFirstUncountable;
  const bool uncountable = scaled >= kFirstUncountable;
  // Selected by masking the bits, and the overflow by a decade beyond every
  // other rather than a second route: real data overflows at random, which
  // makes branches mispredict.
  const std::uint64_t countableBits = tavrel8::bitsOfDouble(scaled) & (0 - static_cast<std::uint64_t>(countable));
  const auto truncated = static_cast<std::uint32_t>(tavrel8::doubleOfBits(countableBits));
  // A deviation that exists is never shown as zero.
  const std::uint32_t count = truncated == 0 && differs ? 1 : truncated;
  const ReducedCount shown = reduceToTwoDigits(count, limitExponent - 1);
  const bool notANumber = differs && std::isnan(magnitude);
  const int decade = shown.decade + static_cast<int>(uncountable) * kBeyondEveryDecade;
  return {notANumber ? kExponentialDecade : decade, shown.count};
}

// The texts where the limit's is exponential, in the order the check writes
// them, and the verdict; and the exponential deviation text and the verdict.
// Out of line and called last, so that the common forms need no call and
// the check no stack frame.
TAVREL8_OUT_OF_LINE int writeTextsAfterExponentialLimit(int verdict, double limitPercent, char *limitText,
                                                        bool negative, double magnitude, bool differs, double scaled,
                                                        int limitExponent, char *deviationText) {
  tavrel8::formatLimitText(limitExponent, 0, limitPercent, limitText);
  if (deviationText != nullptr) {
    const ReducedCount shown = reducedDeviation(scaled, magnitude, differs, limitExponent);
    tavrel8::formatDeviationText(negative, shown.decade, shown.count, magnitude, deviationText);
  }
  return verdict;
}

TAVREL8_OUT_OF_LINE int writeExponentialDeviationText(int verdict, bool negative, double magnitude,
                                                      char *deviationText) {
  tavrel8::formatDeviationText(negative, kExponentialDecade, 0, magnitude, deviationText);
  return verdict;
}

// The verdict and texts for a decomposed limit.
inline int judge(double scale, double reference, double value, double limitPercent, Limit limit,
                 double unitsPerMagnitude, char *limitText, char *deviationText) {
  const Percentage deviation = percentageOf(scale, reference, value);
  const double scaled = scaledDeviation(deviation.magnitude, unitsPerMagnitude);
  const int verdict = verdictOf(limit.count, scaled, deviation);
  if (limitText != nullptr) {
    if (!tavrel8::hasFixedLimitText(limit.exponent)) {
      return writeTextsAfterExponentialLimit(verdict, limitPercent, limitText, deviation.negative, deviation.magnitude,
                                             deviation.differs, scaled, limit.exponent, deviationText);
    }
    tavrel8::formatLimitText(limit.exponent, limit.count, limitPercent, limitText);
  }
  if (deviationText == nullptr) return verdict;
  const ReducedCount shown = reducedDeviation(scaled, deviation.magnitude, deviation.differs, limit.exponent);
  if (!tavrel8::hasFixedDeviationText(shown.decade)) {
    return writeExponentialDeviationText(verdict, deviation.negative, deviation.magnitude, deviationText);
  }
  tavrel8::formatDeviationText(deviation.negative, shown.decade, shown.count, deviation.magnitude, deviationText);
  return verdict;
}

// Every limit whose three digits the scaling leaves undecided, zeros,
// subnormals and non-finite ones included.
TAVREL8_OUT_OF_LINE int checkExactly(double scale, double reference, double value, double limitPercent, char *limitText,
                                     char *deviationText) {
  const Limit limit = decomposeLimit(limitPercent, tavrel8::significantDigits<3>(std::fabs(limitPercent)));
  return judge(scale, reference, value, limitPercent, limit, tavrel8::powerOfTen(1 - limit.exponent), limitText,
               deviationText);
}

}  // namespace

extern "C" int TAVREL8_MATH_CALL tavrel8Math_povCheckValueProc(double scale, double reference, double value,
                                                               double limitPercent, char *limitText,
                                                               char *deviationText) {
  // The limit's digits by scaling alone, else the exact route before anything
  // is written.
  const tavrel8::SignificantDigits<3> three = tavrel8::scaledDigits<3>(std::fabs(limitPercent));
  if (!three.fast) return checkExactly(scale, reference, value, limitPercent, limitText, deviationText);
  // The scaling reaches exponents -306 to 308: 10^-307 to 10^307 are in the
  // table.
  return judge(scale, reference, value, limitPercent, decomposeLimit(limitPercent, three),
               tavrel8::powerOfTenInTable(1 - three.exponent), limitText, deviationText);
}
