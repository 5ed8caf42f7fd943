#include "support/realistic_inputs.h"

#include <cmath>
#include <cstdio>

#include "support/readings.h"

namespace tavrel8_test {
namespace {

// The harder cases, one in ten inputs together, as cumulative shares: the
// rest are ordinary readings.
constexpr double kExactTies = 0.04;                       // an exact tie of the rounded digits, +-2 ulps
constexpr double kNearTiesOrCarries = kExactTies + 0.03;  // the double nearest a tie; a limit of 9.95..9.99
constexpr double kEqualValues = kNearTiesOrCarries + 0.02;
constexpr double kOutOfRange = kEqualValues + 0.01;  // any double; a count beyond 2^31

// Negative readings: a minority, as most quantities measured are positive.
constexpr double kNegativeShare = 0.2;

// A logged reading: 3 to 9 significant decimal digits, 1e-9 to 1e9.
double loggedReading(InputGenerator &generate) {
  const int digits = generate.between(3, 9);
  return generate.withRandomSign(reading(generate, digits, generate.between(-9, 9)), kNegativeShare);
}

// A limit as a host writes it, a.bc × 10^n.
double writtenLimit(InputGenerator &generate, int lowExponent, int highExponent) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%02de%d", generate.between(1, 9), generate.between(0, 99),
                generate.between(lowExponent, highExponent));
  return fromText(text);
}

// The limit one to nine decades below the value, the deviation two to nine:
// either verdict, as often as each other.
AbsoluteInput ordinaryAbsolute(InputGenerator &generate) {
  const double value = generate.chance(0.5) ? loggedReading(generate) : generate.acrossDecades();
  const double relativeDifference = generate.withRandomSign(std::pow(10.0, -2.0 - 7.0 * generate.unit()));
  const double limit = std::fabs(value) * tenToThe(-generate.between(1, 9)) * (1.0 + generate.unit());
  return {value, value * (1.0 + relativeDifference), limit};
}

AbsoluteInput absoluteInput(InputGenerator &generate) {
  AbsoluteInput in = ordinaryAbsolute(generate);
  const double kind = generate.unit();
  if (kind < kExactTies) {
    in.value = generate.exactDecimalTie(7);
    in.reference = generate.exactDecimalTie(7);
  } else if (kind < kNearTiesOrCarries) {
    in.value = generate.nearDecimalTie(7);
    in.reference = generate.nearDecimalTie(7);
  } else if (kind < kEqualValues) {
    in.reference = in.value;
    in.limit = 0.0;
  } else if (kind < kOutOfRange) {
    in.value = generate.finiteBits();
  }
  return in;
}

double rangeScale(InputGenerator &generate) {
  if (generate.chance(0.4)) return std::fabs(generate.acrossDecades());
  return measuringRange(generate, -3, 6);
}

// Limit exponents -7 to 3 reach every limit form: exponential below -4 and
// above 1, and deviation decades of -6 and less, which print exponentially.
PercentageInput ordinaryPercentage(InputGenerator &generate) {
  PercentageInput in{};
  in.scale = rangeScale(generate);
  in.limitPercent = writtenLimit(generate, -7, 3);
  in.reference = in.scale * (2.0 * generate.unit() - 1.0);
  const double percentage = generate.withRandomSign(in.limitPercent * 2.5 * generate.unit());
  in.value = in.reference + percentage * in.scale / 100.0;
  return in;
}

PercentageInput percentageInput(InputGenerator &generate) {
  PercentageInput in = ordinaryPercentage(generate);
  const double kind = generate.unit();
  if (kind < kExactTies) {
    in.limitPercent = std::fabs(generate.exactDecimalTie(3));
  } else if (kind < kNearTiesOrCarries) {
    // 9.95 to 9.99: the limit count carries into the next decade.
    in.limitPercent = (9.95 + 0.04 * generate.unit()) * tenToThe(generate.between(-7, 3));
  } else if (kind < kEqualValues) {
    in.value = in.reference;
  } else if (kind < kOutOfRange) {
    // A deviation 10^11 to 10^14 times the limit, beyond what a 32-bit count
    // of the limit's second digit holds: the overflow outcome.
    in.value = in.reference + in.limitPercent * tenToThe(generate.between(9, 12)) * in.scale;
  }
  return in;
}

}  // namespace

std::vector<AbsoluteInput> realisticAbsoluteInputs(std::uint64_t seed, std::size_t count) {
  return drawInputs<AbsoluteInput>(seed, count, absoluteInput);
}

std::vector<PercentageInput> realisticPercentageInputs(std::uint64_t seed, std::size_t count) {
  return drawInputs<PercentageInput>(seed, count, percentageInput);
}

}  // namespace tavrel8_test
