#include "realistic_inputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tavrel8_bench {
namespace {

using tavrel8_test::AbsoluteInput;
using tavrel8_test::PercentageInput;

// The harder cases, one in ten inputs together, as cumulative shares: the
// rest are ordinary readings.
constexpr double kExactTies = 0.04;                       // an exact tie of the rounded digits, +-2 ulps
constexpr double kNearTiesOrCarries = kExactTies + 0.03;  // the double nearest a tie; a limit of 9.95..9.99
constexpr double kEqualValues = kNearTiesOrCarries + 0.02;
constexpr double kOutOfRange = kEqualValues + 0.01;  // any double; a count beyond 2^31

// The ranges an instrument reports in: 1, 2 and 5 times a power of ten.
constexpr double kRangeSteps[] = {1.0, 2.0, 5.0};

class Mix {
 public:
  explicit Mix(std::uint64_t seed) : generate_(seed) {}

  tavrel8_test::InputGenerator &generate() { return generate_; }
  bool chance(double p) { return unit() < p; }
  double unit() { return static_cast<double>(generate_.below(std::uint64_t{1} << 53)) * 0x1p-53; }
  int between(int low, int high) {
    return low + static_cast<int>(generate_.below(static_cast<std::uint64_t>(high - low + 1)));
  }
  double signed_(double x, double negativeShare) { return chance(negativeShare) ? -x : x; }

  // A logged reading: 3 to 9 significant decimal digits, 1e-9 to 1e9.
  double reading() {
    const int digits = between(3, 9);
    std::uint64_t low = 1;
    for (int i = 1; i < digits; ++i) low *= 10;
    const std::uint64_t mantissa = low + generate_.below(9 * low);
    return signed_(fromText("%llue%d", mantissa, between(-9, 9) - (digits - 1)), 0.2);
  }

  // A limit as a host writes it, a.bc times a power of ten.
  double decimalLimit(int lowExponent, int highExponent) {
    char text[32];
    std::snprintf(text, sizeof text, "%d.%02de%d", between(1, 9), between(0, 99), between(lowExponent, highExponent));
    return std::strtod(text, nullptr);
  }

  double powerOfTen(int n) { return fromText("1e%d", 1ull, n); }

 private:
  static double fromText(const char *format, unsigned long long mantissa, int exponent) {
    char text[48];
    std::snprintf(text, sizeof text, format, mantissa, exponent);
    return std::strtod(text, nullptr);
  }

  tavrel8_test::InputGenerator generate_;
};

AbsoluteInput ordinaryAbsolute(Mix &mix) {
  const double value = mix.chance(0.5) ? mix.reading() : mix.generate().acrossDecades();
  const double relativeDifference = mix.signed_(std::pow(10.0, -2.0 - 7.0 * mix.unit()), 0.5);
  const double limit = std::fabs(value) * mix.powerOfTen(-mix.between(1, 9)) * (1.0 + mix.unit());
  return {value, value * (1.0 + relativeDifference), limit};
}

AbsoluteInput absoluteInput(Mix &mix) {
  AbsoluteInput in = ordinaryAbsolute(mix);
  const double kind = mix.unit();
  if (kind < kExactTies) {
    in.value = mix.generate().exactDecimalTie(7);
    in.reference = mix.generate().exactDecimalTie(7);
  } else if (kind < kNearTiesOrCarries) {
    in.value = mix.generate().nearDecimalTie(7);
    in.reference = mix.generate().nearDecimalTie(7);
  } else if (kind < kEqualValues) {
    in.reference = in.value;
    in.limit = 0.0;
  } else if (kind < kOutOfRange) {
    in.value = mix.generate().finiteBits();
  }
  return in;
}

double rangeScale(Mix &mix) {
  if (mix.chance(0.4)) return std::fabs(mix.generate().acrossDecades());
  return kRangeSteps[mix.generate().below(3)] * mix.powerOfTen(mix.between(-3, 6));
}

// Limit exponents -7 to 3 reach every limit form: exponential below -4 and
// above 1, and deviation decades of -6 and less, which print exponentially.
PercentageInput ordinaryPercentage(Mix &mix) {
  PercentageInput in{};
  in.scale = rangeScale(mix);
  in.limitPercent = mix.decimalLimit(-7, 3);
  in.reference = in.scale * (2.0 * mix.unit() - 1.0);
  const double percentage = mix.signed_(in.limitPercent * 2.5 * mix.unit(), 0.5);
  in.value = in.reference + percentage * in.scale / 100.0;
  return in;
}

PercentageInput percentageInput(Mix &mix) {
  PercentageInput in = ordinaryPercentage(mix);
  const double kind = mix.unit();
  if (kind < kExactTies) {
    in.limitPercent = std::fabs(mix.generate().exactDecimalTie(3));
  } else if (kind < kNearTiesOrCarries) {
    // 9.95 to 9.99: the limit count carries into the next decade.
    in.limitPercent = (9.95 + 0.04 * mix.unit()) * mix.powerOfTen(mix.between(-7, 3));
  } else if (kind < kEqualValues) {
    in.value = in.reference;
  } else if (kind < kOutOfRange) {
    // Beyond what a 32-bit count holds: the overflow outcome.
    in.value = in.reference + in.limitPercent * mix.powerOfTen(mix.between(9, 12)) * in.scale;
  }
  return in;
}

}  // namespace

std::vector<AbsoluteInput> realisticAbsoluteInputs(std::uint64_t seed, std::size_t count) {
  Mix mix(seed);
  std::vector<AbsoluteInput> inputs(count);
  for (AbsoluteInput &in : inputs) in = absoluteInput(mix);
  return inputs;
}

std::vector<PercentageInput> realisticPercentageInputs(std::uint64_t seed, std::size_t count) {
  Mix mix(seed);
  std::vector<PercentageInput> inputs(count);
  for (PercentageInput &in : inputs) in = percentageInput(mix);
  return inputs;
}

}  // namespace tavrel8_bench
