#include "support/boundary_inputs.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "oracle/c_library_oracle.h"

namespace tavrel8_test {
namespace {

// The doubles hold odd integers exactly up to 2^53.
constexpr std::uint64_t kExactOddLimit = std::uint64_t{1} << 53;
// Decimal exponents of the double range, subnormals included.
constexpr int kSmallestDecimalExponent = -324;
constexpr int kLargestDecimalExponent = 308;

std::uint64_t powerOf(std::uint64_t base, int exponent) {
  std::uint64_t result = 1;
  while (exponent-- > 0) result *= base;
  return result;
}

// Visits every stride-th of `count` ties first + i step, i = 0, 1, ...,
// counting across calls in `position`.
struct TieVisitor {
  std::uint64_t stride;
  std::uint64_t position;
  const std::function<void(double)> &visit;

  template <typename TieAt>
  void run(std::uint64_t count, TieAt tieAt) {
    for (std::uint64_t i = (stride - position % stride) % stride; i < count; i += stride) visit(tieAt(i));
    position += count;
  }
};

}  // namespace

void forEachExactTie(int digits, std::uint64_t stride, const std::function<void(double)> &visit) {
  const std::uint64_t lowD = powerOf(10, digits - 1);
  const std::uint64_t highD = powerOf(10, digits) - 1;
  TieVisitor visitor{stride, 0, visit};
  // (10 D + 5) 10^-k = (10 D + 5) / 5^k 2^-k is a double exactly when 5^k
  // divides 10 D + 5 = 5 (2 D + 1): D = (5^(k-1) - 1) / 2 modulo 5^(k-1).
  for (int k = 1; powerOf(5, k - 1) <= 2 * highD + 1; ++k) {
    const std::uint64_t step = powerOf(5, k - 1);
    const std::uint64_t residue = (step - 1) / 2;
    const std::uint64_t first = lowD + (residue + step - lowD % step) % step;
    if (first > highD) continue;
    const std::uint64_t count = (highD - first) / step + 1;
    const std::uint64_t fivePower = powerOf(5, k);
    visitor.run(count, [&](std::uint64_t i) {
      const std::uint64_t n = 10 * (first + i * step) + 5;
      return std::ldexp(static_cast<double>(n / fivePower), -k);
    });
  }
  // (10 D + 5) 10^q = (10 D + 5) 5^q 2^q, q >= 0, while the odd (10 D + 5) 5^q
  // stays below 2^53.
  for (int q = 0; (10 * lowD + 5) * powerOf(5, q) < kExactOddLimit; ++q) {
    const std::uint64_t fivePower = powerOf(5, q);
    const std::uint64_t largestN = (kExactOddLimit - 1) / fivePower;
    const std::uint64_t lastD = largestN < 10 * highD + 5 ? (largestN - 5) / 10 : highD;
    visitor.run(lastD - lowD + 1, [&](std::uint64_t i) {
      const std::uint64_t n = 10 * (lowD + i) + 5;
      return std::ldexp(static_cast<double>(n * fivePower), q);
    });
  }
}

std::vector<double> withNeighbours(double x, int maxUlps) {
  std::vector<double> values{x};
  double below = x;
  double above = x;
  for (int i = 0; i < maxUlps; ++i) {
    below = std::nextafter(below, -std::numeric_limits<double>::infinity());
    above = std::nextafter(above, std::numeric_limits<double>::infinity());
    values.push_back(below);
    values.push_back(above);
  }
  return values;
}

std::vector<double> nearTiesAtEveryExponent(int digits, int perExponent, InputGenerator &generate) {
  std::vector<double> values;
  for (int q = kSmallestDecimalExponent; q <= kLargestDecimalExponent; ++q) {
    for (int j = 0; j < perExponent; ++j) {
      char text[64];
      int length = std::snprintf(text, sizeof text, "%d.", static_cast<int>(1 + generate.below(9)));
      for (int i = 1; i < digits; ++i) text[length++] = static_cast<char>('0' + generate.below(10));
      std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length), "5e%d", q);
      values.push_back(fromText(text));
    }
  }
  return values;
}

std::vector<double> sevenDigitDecadeEdges() {
  static const char *const kMantissas[] = {"1", "9.9999995", "9.99999949999999", "1.0000005", "9.9999994"};
  std::vector<double> values;
  for (int n = kSmallestDecimalExponent; n <= kLargestDecimalExponent; ++n) {
    for (const char *mantissa : kMantissas) {
      char text[48];
      std::snprintf(text, sizeof text, "%se%d", mantissa, n);
      values.push_back(fromText(text));
    }
  }
  return values;
}

std::vector<PercentageInput> textFormEdges() {
  // Where the three digits carry (9.995), the count carries to 100 (9.95) or
  // not (9.945), a decade begins (1) and the three digits tie (1.005).
  static const char *const kLimitMantissas[] = {"1",     "1.0049999", "1.005", "1.5",       "9.5",
                                                "9.945", "9.95",      "9.99",  "9.9949999", "9.995"};
  // Percentages in units of the limit's second digit: the half-up rounding,
  // the verdict at the limit count, the reductions to two digits, and the
  // counts next to 2^31.
  static const double kUnits[] = {0.0,    0.25,     0.5,          1.0,          9.5,          10.0,
                                  99.4,   99.5,     100.0,        994.5,        995.0,        9944.5,
                                  9945.0, 999999.5, 2147483646.5, 2147483647.0, 2147483647.5, 2147483648.0};
  constexpr int kFirstExponent = -8;
  constexpr int kLastExponent = 4;
  std::vector<PercentageInput> inputs;
  for (int n = kFirstExponent; n <= kLastExponent; ++n) {
    for (const char *mantissa : kLimitMantissas) {
      char text[48];
      std::snprintf(text, sizeof text, "%se%d", mantissa, n);
      for (const double limit : withNeighbours(fromText(text), 1)) {
        const OraclePercentage decomposed = oraclePercentageCheck(1.0, 0.0, 0.0, limit);
        const int countAt = decomposed.limitCount;
        std::vector<double> units(std::begin(kUnits), std::end(kUnits));
        for (const double extra : {countAt - 0.5, countAt + 0.0, countAt + 0.5, countAt + 1.0}) units.push_back(extra);
        for (const double u : units) {
          std::snprintf(text, sizeof text, "%.1fe%d", u, decomposed.limitExponent - 1);
          for (const double percentage : withNeighbours(fromText(text), 1)) {
            // scale 100 and reference 0: the value is the percentage.
            inputs.push_back({100.0, 0.0, percentage, limit});
            inputs.push_back({100.0, 0.0, -percentage, limit});
          }
        }
      }
    }
  }
  return inputs;
}

}  // namespace tavrel8_test
