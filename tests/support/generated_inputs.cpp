/*
 * Draws random inputs for the differential tests, many of them placed where a rounding or a
 * verdict turns. The smaller generators each yield one kind of double, anyValue mixes them, and
 * absoluteInput and percentageInput build complete inputs in which later numbers are derived from
 * earlier ones. To hit a boundary they first ask the C-library oracle for the deviation or the
 * form of the limit. The draws share one random state, so adding or removing a draw changes the
 * inputs that follow.
 */
#include "support/generated_inputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "oracle/c_library_oracle.h"
#include "support/exact_print.h"

namespace tavrel8_test {
namespace {

std::uint64_t powerOf(std::uint64_t base, int exponent) {
  std::uint64_t result = 1;
  while (exponent-- > 0) result *= base;
  return result;
}

std::uint64_t environmentNumber(const char *name, std::uint64_t fallback) {
  const char *text = std::getenv(name);
  // An empty variable counts as unset. Base 0 also reads 0x as hexadecimal and a leading 0 as
  // octal; a text without digits gives 0.
  if (text == nullptr || *text == '\0') return fallback;
  return std::strtoull(text, nullptr, 0);
}

}  // namespace

double fromText(const char *text) {
  return std::strtod(text, nullptr);
}

double decimalNumber(unsigned long long mantissa, int exponent) {
  char text[48];
  std::snprintf(text, sizeof text, "%llue%d", mantissa, exponent);
  return fromText(text);
}

std::string describe(const AbsoluteInput &in) {
  return "absolute check(value " + exact(in.value) + ", reference " + exact(in.reference) + ", limit " +
         exact(in.limit) + ")";
}

std::string describe(const PercentageInput &in) {
  return "percentage check(scale " + exact(in.scale) + ", reference " + exact(in.reference) + ", value " +
         exact(in.value) + ", limitPercent " + exact(in.limitPercent) + ")";
}

std::uint64_t runSeed() {
  return environmentNumber("TAVREL8_SEED", kDefaultSeed);
}
std::uint64_t runCount(std::uint64_t fallback) {
  return environmentNumber("TAVREL8_DIFFERENTIAL_COUNT", fallback);
}

double InputGenerator::ulpsAway(double x, int maxUlps) {
  // The direction is drawn once, so that the steps add up instead of cancelling. Steps past the
  // largest double reach infinity.
  const double direction =
      chance(0.5) ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  for (int steps = between(0, maxUlps); steps > 0; --steps) x = std::nextafter(x, direction);
  return x;
}

double InputGenerator::finiteBits() {
  for (;;) {
    const std::uint64_t bits = random_();
    double x = 0.0;
    std::memcpy(&x, &bits, sizeof x);
    // Infinities and NaNs, the patterns with all exponent bits set, are 1 in 2048 and are drawn
    // again.
    if (std::isfinite(x)) return x;
  }
}

double InputGenerator::acrossDecades() {
  // The exponent is uniform, not the value, so that small magnitudes are as common as large ones.
  return withRandomSign(std::pow(10.0, -12.0 + 24.0 * unit()));
}

double InputGenerator::fewDecimals() {
  char text[48];
  // Drawing the length first keeps short numbers common; 515 with exponent -2 is 5.15. The
  // mantissa may be 0, which a negative sign turns into -0.0.
  const std::uint64_t mantissa = below(powerOf(10, between(1, 9)));
  std::snprintf(text, sizeof text, "%llue-%d", static_cast<unsigned long long>(mantissa), between(0, 4));
  return withRandomSign(fromText(text));
}

double InputGenerator::nearDecimalTie(int digits) {
  // d.d..d5eQ with `digits` digits before the 5.
  char text[64];
  int length = std::snprintf(text, sizeof text, "%d.", between(1, 9));
  for (int i = 1; i < digits; ++i) text[length++] = static_cast<char>('0' + below(10));
  const int exponent = chance(0.8) ? between(-12, 12) : between(-300, 300);
  std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "5e%d", exponent);
  return withRandomSign(ulpsAway(fromText(text), 2));
}

double InputGenerator::exactDecimalTie(int digits) {
  // (10 D + 5) 10^-k, D of `digits` digits, is the double t 2^-k exactly when
  // 2 D + 1 = 5^(k - 1) t; then times 10^s while t 5^s stays below 2^53.
  const std::uint64_t low = 2 * powerOf(10, digits - 1) + 1;
  const std::uint64_t high = 2 * powerOf(10, digits) - 1;
  // Finds the largest k for which 5^(k - 1) does not exceed the largest 2 D + 1. For two digits
  // the bounds are 21 and 199, so maxK is 4; k = 4 leaves only t = 1, which is 2^-4 = 0.0625.
  int maxK = 1;
  while (powerOf(5, maxK) <= high) ++maxK;
  const int k = between(1, maxK);
  const std::uint64_t fivePower = powerOf(5, k - 1);
  const std::uint64_t lowT = (low + fivePower - 1) / fivePower;
  const std::uint64_t highT = high / fivePower;
  if (lowT > highT) return exactDecimalTie(digits);
  std::uint64_t t = lowT + below(highT - lowT + 1);
  // t has to be odd because 2 D + 1 is. An even draw moves up by one, or down at the top of the
  // range; if that falls below lowT, everything is drawn again.
  if (t % 2 == 0) t = t + 1 <= highT ? t + 1 : t - 1;
  if (t < lowT || t % 2 == 0) return exactDecimalTie(digits);
  int s = 0;
  // Each round multiplies by ten, by 5 in t and by 2 through s: 1.25 is t = 5 with k = 2, and one
  // round makes it 25 × 2^-1 = 12.5. Below 2^53 the conversion of t to double is exact.
  while (chance(0.6) && t * 5 < (std::uint64_t{1} << 53)) {
    t *= 5;
    ++s;
  }
  return withRandomSign(ulpsAway(std::ldexp(static_cast<double>(t), s - k), 2));
}

double InputGenerator::limitAtAnyForm() {
  char text[48];
  const std::uint64_t kind = below(20);
  if (kind < 11) {  // a.bc at every fixed and exponential form
    std::snprintf(text, sizeof text, "%d.%02de%d", between(1, 9), between(0, 99), between(-7, 4));
    return fromText(text);
  }
  if (kind < 14) {  // 9.95 to 9.999: carries into the next decade
    // The third digit starts at 4, so the texts run from 9.940 to 9.999 and lie on both sides of
    // 9.95, where rounding to two digits carries.
    std::snprintf(text, sizeof text, "9.9%d%de%d", between(4, 9), between(0, 9), between(-7, 4));
    return ulpsAway(fromText(text), 2);
  }
  if (kind < 16) return std::fabs(nearDecimalTie(3));
  if (kind < 17) return std::fabs(exactDecimalTie(between(2, 3)));
  // The negative half negates another draw of this function; a further level has a chance of 1 in
  // 40, so the recursion ends quickly.
  if (kind < 18) return chance(0.5) ? 0.0 : -std::fabs(limitAtAnyForm());
  if (kind < 19) return std::pow(10.0, -40.0 + 80.0 * unit());
  return std::fabs(finiteBits());
}

double InputGenerator::nonFinite() {
  switch (below(4)) {
    case 0:
      return std::numeric_limits<double>::infinity();
    case 1:
      return -std::numeric_limits<double>::infinity();
    case 2:
      return std::numeric_limits<double>::quiet_NaN();
    default:
      return -std::numeric_limits<double>::quiet_NaN();
  }
}

double InputGenerator::anyValue() {
  switch (below(10)) {
    case 0:
    case 1:
      return acrossDecades();
    case 2:
      return fewDecimals();
    case 3:
      return nearDecimalTie(7);
    case 4:
      return exactDecimalTie(7);
    case 5:
      return finiteBits();
    case 6:
      return withRandomSign(static_cast<double>(below(2000)));
    case 7:
      return nearDecimalTie(between(2, 3));
    case 8:
      return withRandomSign(limitAtAnyForm());
    default:
      return withRandomSign(static_cast<double>(below(std::uint64_t{1} << 40)) * std::pow(10.0, between(-20, 5)));
  }
}

AbsoluteInput InputGenerator::absoluteInput() {
  AbsoluteInput in{anyValue(), 0.0, 0.0};
  switch (below(7)) {
    case 0:
    case 1:
      in.reference = ulpsAway(in.value, 8);
      break;
    case 2:
      // Moves the value by at most 5e-6 of itself, about 6 units of the seventh digit at 1234567.
      in.reference = in.value * (1.0 + (unit() - 0.5) * 1e-5);
      break;
    case 3:
      in.reference = in.value + fewDecimals();
      break;
    default:
      in.reference = anyValue();
      break;
  }
  if (chance(0.5)) std::swap(in.value, in.reference);
  const std::uint64_t limitKind = below(10);
  if (limitKind < 4) {  // the verdict boundary: the deviation just at the widened limit
    // Value and reference must be final here, since the limit is built from their deviation.
    // Dividing by 1.000000001 makes a limit that, widened by that factor, meets the deviation
    // again; the ulps then put it on either side.
    const double deviation = oracleAbsoluteCheck(in.value, in.reference, 0.0).deviation;
    in.limit = ulpsAway(chance(0.5) ? deviation / 1.000000001 : deviation, 3);
  } else if (limitKind < 6) {
    in.limit = limitAtAnyForm();
  } else if (limitKind < 8) {
    in.limit = std::fabs(acrossDecades());
  } else if (limitKind < 9) {
    in.limit = chance(0.5) ? 0.0 : -std::fabs(anyValue());
  } else {
    in.limit = finiteBits();
  }
  if (chance(0.005)) {
    // The value stands twice: slot 0 changes it alone, slot 3 gives the reference the same
    // non-finite number.
    double *slots[] = {&in.value, &in.reference, &in.limit, &in.value};
    const std::uint64_t slot = below(4);
    *slots[slot] = nonFinite();
    if (slot == 3) in.reference = in.value;  // equal infinities (or NaNs)
  }
  return in;
}

double InputGenerator::nearCountBoundary(double reference, double scale, double limitPercent) {
  // A percentage of (j + 0.5) or j units of the limit's second digit: the
  // places where rounding or the verdict turns.
  const OraclePercentage limit = oraclePercentageCheck(1.0, 0.0, 0.0, limitPercent);
  double units = 0.0;
  switch (below(5)) {
    case 0:
    case 1:
      units = static_cast<double>(below(200));
      break;
    case 2:
      units = static_cast<double>(limit.limitCount + between(-1, 1));
      break;
    case 3:
      // Kept as a double because the sum can reach 2^31, which a 32-bit int cannot hold; with the
      // half added below, 2147483647.5 is the tie between the last int and 2^31.
      units = 2147483647.0 + static_cast<double>(between(-3, 1));
      break;
    default:
      units = static_cast<double>(below(1000000));
      break;
  }
  if (chance(0.7)) units += 0.5;
  char text[48];
  // A limit of 1.5 has exponent 0 and count 15, so a unit is 0.1 and 12.5 units give 1.25 %.
  std::snprintf(text, sizeof text, "%.1fe%d", units, limit.limitExponent - 1);
  const double percentage = withRandomSign(fromText(text));
  // Solves the percentage for the value: 1.25 % of scale 10 from reference 5 is 5.125. Rounding
  // here can miss the boundary slightly, and the ulps spread the draws around it.
  return ulpsAway(reference + percentage * scale / 100.0, 2);
}

PercentageInput InputGenerator::percentageInput() {
  PercentageInput in{};
  const std::uint64_t scaleKind = below(20);
  static constexpr double kRoundScales[] = {100.0, 10.0, 1.0, 50.0, 1000.0, 0.5};
  if (scaleKind < 6) {
    in.scale = kRoundScales[below(6)];
  } else if (scaleKind < 14) {
    in.scale = std::fabs(acrossDecades());
  } else if (scaleKind < 16) {
    in.scale = -std::fabs(acrossDecades());
  } else if (scaleKind < 17) {
    in.scale = chance(0.5) ? 0.0 : -0.0;
  } else if (scaleKind < 18) {
    in.scale = finiteBits();
  } else {
    in.scale = fewDecimals();
  }
  in.limitPercent = chance(0.9) ? limitAtAnyForm() : anyValue();
  in.reference = chance(0.3) ? 0.0 : anyValue();
  const std::uint64_t valueKind = below(10);
  // The boundary needs the scale, reference and limit drawn above. A zero scale would cancel the
  // percentage, so those draws fall through to anyValue, their kind being below 7 as well.
  if (valueKind < 5 && std::isfinite(in.reference) && in.scale != 0.0) {
    in.value = nearCountBoundary(in.reference, in.scale, in.limitPercent);
  } else if (valueKind < 7) {
    in.value = anyValue();
  } else if (valueKind < 9) {
    in.value = ulpsAway(in.reference, 4);
  } else {
    in.value = in.reference;
  }
  if (chance(0.005)) {
    // Replacing comes last, so that no value is derived from a NaN or infinity put in here.
    double *slots[] = {&in.scale, &in.reference, &in.value, &in.limitPercent, &in.value};
    const std::uint64_t slot = below(5);
    *slots[slot] = nonFinite();
    if (slot == 4) in.reference = in.value;  // equal infinities (or NaNs)
  }
  return in;
}

}  // namespace tavrel8_test
