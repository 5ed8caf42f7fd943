#include "support/plain_readings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "support/readings.h"

namespace tavrel8_test {
namespace {

constexpr int kFewestDigits = 3;
constexpr int kMostDigits = 9;
// Negative readings: a minority, as most quantities measured are positive.
constexpr double kNegativeShare = 0.2;
// The deviation from the reference in units of the reading's last digit.
constexpr int kLargestDeviationUnits = 40;
// The exponents of the limit texts' fixed forms, 0.00010 to 99.
constexpr int kSmallestFixedLimitExponent = -4;
constexpr int kLargestFixedLimitExponent = 1;
// How far beyond the limit a deviation goes, as a multiple of it.
constexpr double kLargestDeviationInLimits = 2.0;

// Two digits, a.b × 10^exponent.
double twoDigitLimit(InputGenerator &generate, int exponent) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%de%d", generate.between(1, 9), generate.between(0, 9), exponent);
  return fromText(text);
}

// The reading and its reference a few units of the last digit apart; a
// limit of 1 to 99 of those units.
AbsoluteInput plainAbsolute(InputGenerator &generate) {
  const int digits = generate.between(kFewestDigits, kMostDigits);
  const int leadingExponent = generate.between(-6, 6);
  const int unitExponent = leadingExponent - (digits - 1);
  const double value = generate.withRandomSign(reading(generate, digits, leadingExponent), kNegativeShare);
  const int units = generate.between(-kLargestDeviationUnits, kLargestDeviationUnits);
  const double reference = asReading(value + units * tenToThe(unitExponent), digits);
  return {value, reference, twoDigitLimit(generate, unitExponent + generate.between(0, 1))};
}

// A reference within the range, a value up to twice the limit away. Fewer
// digits take only the limits they resolve: a limit of 10^e % of a range of
// 10^n is 10^(e + digits - 2) units of the last digit of a reading whose
// first digit stands at 10^(n - 1).
PercentageInput plainPercentage(InputGenerator &generate) {
  PercentageInput in{};
  const int decade = generate.between(-2, 4);
  in.scale = measuringRange(generate, decade, decade);
  const int digits = generate.between(kFewestDigits, kMostDigits);
  const int limitExponent =
      generate.between(std::max(kSmallestFixedLimitExponent, 2 - digits), kLargestFixedLimitExponent);
  in.limitPercent = twoDigitLimit(generate, limitExponent);
  in.reference =
      generate.withRandomSign(reading(generate, digits, decade - 1 - generate.between(0, 1)), kNegativeShare);
  const double percentage = generate.withRandomSign(in.limitPercent * kLargestDeviationInLimits * generate.unit());
  in.value = asReading(in.reference + percentage * in.scale / 100.0, digits);
  return in;
}

}  // namespace

std::vector<AbsoluteInput> plainAbsoluteInputs(std::uint64_t seed, std::size_t count) {
  return drawInputs<AbsoluteInput>(seed, count, plainAbsolute);
}

std::vector<PercentageInput> plainPercentageInputs(std::uint64_t seed, std::size_t count) {
  return drawInputs<PercentageInput>(seed, count, plainPercentage);
}

}  // namespace tavrel8_test
