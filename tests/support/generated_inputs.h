// Generated inputs for the differential tests: random, but weighted towards
// the places where an implementation can go wrong (decimal rounding ties,
// limits at every text form, verdict boundaries, counts next to 2^31).
//
// Every draw comes from one std::mt19937_64, whose sequence the standard
// fixes, through arithmetic of our own rather than the standard
// distributions, whose results differ between C++ libraries: a seed replays
// the same inputs wherever strtod and pow give the same doubles.
#ifndef TAVREL8_TESTS_GENERATED_INPUTS_H
#define TAVREL8_TESTS_GENERATED_INPUTS_H

#include <cstdint>
#include <random>
#include <string>

namespace tavrel8_test {

struct AbsoluteInput {
  double value, reference, limit;
};

struct PercentageInput {
  double scale, reference, value, limitPercent;
};

class InputGenerator {
 public:
  explicit InputGenerator(std::uint64_t seed) : random_(seed) {}

  AbsoluteInput absoluteInput();
  PercentageInput percentageInput();

  // The kinds of double the inputs are made of.
  double finiteBits();                 // any finite bit pattern
  double acrossDecades();              // 1e-12 to 1e12, either sign
  double fewDecimals();                // 5.15, 0.1049, 2147483.645
  double nearDecimalTie(int digits);   // the double nearest to d..d5eQ, +-2 ulps
  double exactDecimalTie(int digits);  // d..d5 exactly a double (1234567.5), +-2 ulps
  double limitAtAnyForm();             // every limit text form, the carry, 0, < 0
  double nonFinite();                  // +-inf, NaN
  double anyValue();                   // a mix of the above

  // The draws the kinds are made of, for generators built on this one.
  std::uint64_t below(std::uint64_t n) { return random_() % n; }
  bool chance(double p) { return unit() < p; }
  double unit() { return static_cast<double>(random_() >> 11) * 0x1p-53; }  // [0, 1)
  int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1))); }
  double withRandomSign(double x, double negativeShare = 0.5) { return chance(negativeShare) ? -x : x; }
  double ulpsAway(double x, int maxUlps);  // x moved by 0 to maxUlps ulps either way

 private:
  double nearCountBoundary(double reference, double scale, double limitPercent);

  std::mt19937_64 random_;
};

// The double nearest to a decimal text, through strtod, which rounds
// correctly (pow(10, n) does not everywhere).
double fromText(const char *text);
// The double nearest to mantissa × 10^exponent.
double decimalNumber(unsigned long long mantissa, int exponent);
// The double nearest to 10^exponent.
inline double tenToThe(int exponent) {
  return decimalNumber(1, exponent);
}

// An input as a failure message shows it, every double exactly.
std::string describe(const AbsoluteInput &in);
std::string describe(const PercentageInput &in);

// The fixed seed of every ordinary run and of the recorded results.
inline constexpr std::uint64_t kDefaultSeed = 20261222;

// The seed of a run: TAVREL8_SEED if set, else kDefaultSeed.
std::uint64_t runSeed();
// How many inputs a run draws: TAVREL8_DIFFERENTIAL_COUNT if set (a soak run
// raises it), else fallback.
std::uint64_t runCount(std::uint64_t fallback);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_GENERATED_INPUTS_H
