#include <cmath>
#include <cstdint>

#include "ieee_double.h"
#include "out_of_line.h"
#include "powers_of_ten.h"
#include "significant_digits.h"
#include "tavrel8_math.h"
#include "texts.h"

namespace {

constexpr double kPercent = 100.0;
// Rounds half up when the scaled deviation is truncated.
constexpr double kRoundingAddend = 0.5;
// Added to the limit count before it is compared with the deviation count.
// Far below one unit, it changes no verdict between whole counts; it only
// makes a zero limit a strictly positive threshold.
constexpr double kLimitCountEpsilon = 1e-21;
// The first scaled deviation that a signed 32-bit count cannot hold.
constexpr double kFirstUncountable = 2147483648.0;
// The decade of a deviation too large to count: the overflow text.
constexpr int kOverflowDecade = 1;

struct Limit {
  int exponent;  // decimal exponent of the limit rounded to three digits
  int count;     // the limit in units of its second significant digit, 0 to 100
};

// The limit printed with "%.2e" ("1.50e+00", "-1.50e+02", "inf") read as
// exponent and count, from the three digits of its magnitude.
Limit decomposeLimit(double limitPercent, const tavrel8::SignificantDigits<3> &printed) {
  // "inf", "-inf" and "nan" have no exponent: 0, and count 0.
  if (!std::isfinite(limitPercent)) return {0, 0};
  // A zero or negative limit counts 0, at the exponent printed ("-1.50e+02":
  // 2). Half up to two digits: 995 to 999 give 100.
  const int count = limitPercent > 0.0 ? (static_cast<int>(printed.digits) + 5) / 10 : 0;
  return {printed.exponent, count};
}

struct DeviationCount {
  bool overflow;
  std::int32_t count;  // units of the limit's second digit, when not overflow
};

// magnitude in units of 10^(limitExponent - 1), rounded half up, with
// unitsPerMagnitude = 10^(1 - limitExponent). A finite limit has an exponent
// from -324 to 308, so the power is 10^-307 to 10^325: infinite above
// 10^308, which makes every nonzero magnitude overflow and a zero one NaN.
DeviationCount countDeviation(double magnitude, double unitsPerMagnitude) {
  const double scaled = unitsPerMagnitude * magnitude + kRoundingAddend;
  if (scaled >= kFirstUncountable) return {true, 0};
  if (!(scaled >= 0.0)) return {false, 0};  // NaN: a zero scale of equal values, or a NaN input
  return {false, static_cast<std::int32_t>(scaled)};
}

// Half up to at most two digits, one digit at a time (104900 -> 11), so that
// the count can be written in a two-digit form of its decade.
struct ReducedCount {
  int count;
  int decade;
};

// The first place at which a count no longer fits two digits.
constexpr std::int32_t kThreeDigits = 100;

std::int32_t tenthHalfUp(std::int32_t count) {
  // (count + 5) / 10, unsigned so that counts just below 2^31 do not overflow.
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(count) + 5U) / 10U);
}

ReducedCount reduceToTwoDigits(std::int32_t count, int decade) {
  while (count >= kThreeDigits) {
    count = tenthHalfUp(count);
    ++decade;
  }
  return {static_cast<int>(count), decade};
}

// The verdict and texts for a decomposed limit.
int judge(double scale, double reference, double value, double limitPercent, Limit limit, double unitsPerMagnitude,
          char *limitText, char *deviationText) {
  const double percentage = ((value - reference) * kPercent) / scale;
  const bool negative = percentage < 0.0;
  const double magnitude = negative ? -percentage : percentage;
  // NaN compares unequal: a NaN value or reference counts as a deviation.
  const bool differs = value != reference;

  if (limitText != nullptr) tavrel8::formatLimitText(limit.exponent, limit.count, limitPercent, limitText);

  const DeviationCount deviation = countDeviation(magnitude, unitsPerMagnitude);
  int verdict = 1;
  std::int32_t count = 0;
  if (!deviation.overflow) {
    // A deviation that exists is never judged or shown as zero.
    count = deviation.count == 0 && differs ? 1 : deviation.count;
    verdict = static_cast<double>(limit.count) + kLimitCountEpsilon < static_cast<double>(count) ? 1 : 0;
    // A NaN percentage of differing values counts 1 and would pass any limit
    // of at least one unit: a failed measurement reported as a pass.
    if (std::isnan(percentage) && differs) verdict = 1;
  }
  if (deviationText != nullptr) {
    // The reduction only shapes the text; the verdict is decided above.
    const ReducedCount shown =
        deviation.overflow ? ReducedCount{0, kOverflowDecade} : reduceToTwoDigits(count, limit.exponent - 1);
    tavrel8::formatDeviationText(negative, shown.decade, shown.count, magnitude, deviationText);
  }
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
