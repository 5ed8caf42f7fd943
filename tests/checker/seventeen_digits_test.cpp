// The seventeen-digit writer against the C library's printf("%.17g"), byte
// for byte, on doubles of every kind.
#include "seventeen_digits.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tavrel8_check {
namespace {

// Random doubles per run of each random family, in proportion; an emulated
// run lowers it through TAVREL8_SEVENTEEN_DIGITS_COUNT.
constexpr std::uint64_t kDefaultCount = 4000000;
// Enough failures to see a pattern, few enough to read.
constexpr int kReportedFailures = 10;
// Neighbours on either side of a chosen double: the product's error is far
// below an ulp, so a wrong decision shows within the first.
constexpr int kNeighbourUlps = 3;

std::uint64_t runCount() {
  const char *text = std::getenv("TAVREL8_SEVENTEEN_DIGITS_COUNT");
  if (text == nullptr || *text == '\0') return kDefaultCount;
  return std::strtoull(text, nullptr, 0);
}

// splitmix64: a fixed sequence of the test's own on every platform.
class RandomBits {
 public:
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15u);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    return z ^ (z >> 31);
  }
  std::uint64_t below(std::uint64_t bound) { return next() % bound; }  // bias far below what matters here
  int between(int low, int high) { return low + static_cast<int>(below(static_cast<std::uint64_t>(high - low + 1))); }

 private:
  std::uint64_t state_ = 20261223;
};

double fromBits(std::uint64_t bits) {
  double x = 0.0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

std::uint64_t bitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

double powerOfTen(int exponent) {
  char text[16];
  std::snprintf(text, sizeof text, "1e%d", exponent);
  return std::strtod(text, nullptr);
}

// glibc's printf rounds the exact value; on Windows the C library's printf
// may not, and to_chars with a precision (libstdc++'s, exact) is what glibc
// writes.
std::string reference(double x) {
  char text[64];
#if defined(_WIN32)
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 17);
  return std::string(text, result.ptr);
#else
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
#endif
}

std::string written(double x) {
  char buffer[kSeventeenDigitsCapacity];  // no more: the sanitizers see a write past it
  return std::string(writeSeventeenDigits(x, buffer));
}

// "1e-14", "1000", "0.001": a single significant digit, a 1.
bool isPowerOfTenText(const std::string &text) {
  const std::string digits = text.substr(0, text.find('e'));
  const std::size_t one = digits.find_first_not_of("0.");
  return one != std::string::npos && digits[one] == '1' && digits.find_first_not_of("0.", one + 1) == std::string::npos;
}

// Whether the double nearest 10^n lies below it: its exact digits, which
// to_chars writes on every platform, begin with a 9.
bool isBelowItsPowerOfTen(double nearest) {
  char text[64];
  std::to_chars(text, text + sizeof text, nearest, std::chars_format::scientific, 40);
  return text[0] == '9';
}

class SeventeenDigits : public ::testing::Test {
 protected:
  void SetUp() override { count_ = runCount(); }

  // Reports the first failures in full and counts the rest.
  void check(double x) {
    ++checked_;
    const std::string text = written(x);
    const std::string expected = reference(x);
    if (text != expected && ++failures_ <= kReportedFailures) {
      char exact[64];
      std::snprintf(exact, sizeof exact, "%a", x);
      ADD_FAILURE() << exact << ": wrote \"" << text << "\", printf \"" << expected << "\"";
    }
  }
  void checkWithNeighbours(double x) {
    double below = x;
    double above = x;
    check(x);
    for (int step = 0; step < kNeighbourUlps; ++step) {
      below = std::nextafter(below, -std::numeric_limits<double>::infinity());
      above = std::nextafter(above, std::numeric_limits<double>::infinity());
      if (std::isfinite(below)) check(below);
      if (std::isfinite(above)) check(above);
    }
  }

  void TearDown() override {
    std::printf("%llu doubles checked (TAVREL8_SEVENTEEN_DIGITS_COUNT %llu)\n",
                static_cast<unsigned long long>(checked_), static_cast<unsigned long long>(count_));
    EXPECT_EQ(failures_, 0) << "doubles written unlike printf";
  }

  RandomBits random_;
  std::uint64_t count_ = 0;
  std::uint64_t checked_ = 0;
  long long failures_ = 0;
};

TEST_F(SeventeenDigits, WritesEachFormAsPrintfDoes) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double infinity = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {6.8000000000179028e-05, "6.8000000000179028e-05"},  // exponent form below 1e-4
      {0.00012345678901234567, "0.00012345678901234567"},  // fixed form from 1e-4
      {0.0001, "0.0001"},                                  // 17 digits cut to one
      {0.1, "0.10000000000000001"},
      {0.3, "0.29999999999999999"},
      {-2.5, "-2.5"},
      {100, "100"},  // no bare point
      {1234567890123456.8, "1234567890123456.8"},
      {12345678901234567.0, "12345678901234568"},  // 17 digits before the point
      {1e17, "1e+17"},                             // exponent form from 1e17
      {1.2345678901234568e+17, "1.2345678901234568e+17"},
      {1e22, "1e+22"},
      {1e100, "1e+100"},  // three exponent digits
      {0.0, "0"},
      {-0.0, "-0"},
      {4.9406564584124654e-324, "4.9406564584124654e-324"},  // the smallest subnormal
      {2.2250738585072009e-308, "2.2250738585072009e-308"},  // the largest subnormal
      {2.2250738585072014e-308, "2.2250738585072014e-308"},  // the smallest normal
      {1.7976931348623157e+308, "1.7976931348623157e+308"},  // the largest double
      {infinity, "inf"},
      {-infinity, "-inf"},
      {nan, "nan"},
      {std::copysign(nan, -1.0), "nan"},  // whatever the sign bit
  };
  for (const auto &c : cases) {
    char buffer[kSeventeenDigitsCapacity];
    EXPECT_EQ(writeSeventeenDigits(c.value, buffer), c.text);
  }
}

TEST_F(SeventeenDigits, MatchesPrintfOnRandomBitPatterns) {
  for (std::uint64_t i = 0; i < count_; ++i) {
    const double x = fromBits(random_.next());
    if (std::isfinite(x)) check(x);
  }
}

TEST_F(SeventeenDigits, MatchesPrintfInEveryDecade) {
  // Uniform in the bit patterns between consecutive powers of ten, which
  // for positive doubles run in the order of the values.
  const int first = -324;
  const int last = 308;
  const std::uint64_t perDecade = count_ / 2 / static_cast<std::uint64_t>(last - first + 1) + 1;
  for (int exponent = first; exponent <= last; ++exponent) {
    const std::uint64_t low = bitsOf(powerOfTen(exponent));
    const std::uint64_t high =
        exponent == last ? bitsOf(std::numeric_limits<double>::max()) + 1 : bitsOf(powerOfTen(exponent + 1));
    for (std::uint64_t i = 0; i < perDecade; ++i) {
      const double x = fromBits(low + random_.below(high - low));
      check(random_.below(2) == 0 ? x : -x);
    }
  }
}

TEST_F(SeventeenDigits, MatchesPrintfAtPowersOfTenAndTwoAndAcrossTheCarry) {
  // Just below a power of ten, 17 digits may round up to the next decade,
  // one digit: "1e-14". Counted, so that the inputs cannot stop reaching it.
  int carries = 0;
  for (int exponent = -323; exponent <= 308; ++exponent) {
    const double power = powerOfTen(exponent);
    checkWithNeighbours(power);
    if (isPowerOfTenText(written(isBelowItsPowerOfTen(power) ? power : std::nextafter(power, 0.0)))) ++carries;
  }
  EXPECT_GT(carries, 0) << "no double below a power of ten rounded up to it";
  for (int exponent = -1074; exponent <= 1023; ++exponent) checkWithNeighbours(std::ldexp(1.0, exponent));
}

TEST_F(SeventeenDigits, MatchesPrintfOnIntegers) {
  for (int i = 0; i <= 100000; ++i) check(i);
  std::uint64_t power = 1;
  for (int digits = 1; digits <= 19; ++digits, power *= 10) {
    for (std::uint64_t i = 0; i < count_ / 64; ++i) check(static_cast<double>(random_.below(power * 10)));
    // 10^16 and 10^17 bound the fixed form.
    checkWithNeighbours(static_cast<double>(power));
  }
  // Beyond 2^53, with trailing binary zeros.
  for (std::uint64_t i = 0; i < count_ / 16; ++i) {
    check(std::ldexp(static_cast<double>(random_.below(std::uint64_t{1} << 53)), random_.between(1, 80)));
  }
}

TEST_F(SeventeenDigits, MatchesPrintfOnExactTiesAndTheirNeighbours) {
  // t × 2^(e - 17) with t odd lies in [10^e, 10^(e + 1)) for t in
  // [2^17 × 5^e, 10 × 2^17 × 5^e), and is then exactly halfway between two
  // 17-digit decimals: times 10^(16 - e) it is t × 5^(16 - e) / 2. Every such
  // double with t below 2^53 is a tie, from e = -8 to 15, and every tie is
  // one of them.
  const std::uint64_t tLimit = std::uint64_t{1} << 53;
  const std::uint64_t perExponent = count_ / 4 / 24 + 1;
  for (int e = -8; e <= 15; ++e) {
    std::uint64_t fives = 1;
    for (int i = 0; i < (e < 0 ? -e : e); ++i) fives *= 5;
    const std::uint64_t twos = std::uint64_t{1} << 17;
    std::uint64_t lowT = e >= 0 ? twos * fives : (twos + fives - 1) / fives;
    std::uint64_t highT = e >= 0 ? 10 * twos * fives - 1 : (10 * twos + fives - 1) / fives - 1;
    if (highT >= tLimit) highT = tLimit - 1;
    lowT |= 1;
    if (highT % 2 == 0) --highT;
    ASSERT_LE(lowT, highT) << "e = " << e;
    checkWithNeighbours(std::ldexp(static_cast<double>(lowT), e - 17));
    checkWithNeighbours(std::ldexp(static_cast<double>(highT), e - 17));
    for (std::uint64_t i = 0; i < perExponent; ++i) {
      const std::uint64_t t = (lowT + random_.below(highT - lowT + 1)) | 1;
      checkWithNeighbours(std::ldexp(static_cast<double>(t > highT ? highT : t), e - 17));
    }
  }
}

TEST_F(SeventeenDigits, MatchesPrintfNearHalvesInEveryDecade) {
  // d.dddddddddddddddd5eN: 17 random digits and a 5, read back to the
  // nearest double, lie within an ulp of a half in the 18th digit.
  const int first = -307;
  const int last = 307;
  const std::uint64_t perDecade = count_ / 8 / static_cast<std::uint64_t>(last - first + 1) + 1;
  for (int exponent = first; exponent <= last; ++exponent) {
    for (std::uint64_t i = 0; i < perDecade; ++i) {
      char text[48];
      std::snprintf(text, sizeof text, "%d.%08llu%08llu5e%d", random_.between(1, 9),
                    static_cast<unsigned long long>(random_.below(100000000)),
                    static_cast<unsigned long long>(random_.below(100000000)), exponent);
      checkWithNeighbours(std::strtod(text, nullptr));
    }
  }
}

TEST_F(SeventeenDigits, MatchesPrintfOnSubnormals) {
  const std::uint64_t fractionMask = (std::uint64_t{1} << 52) - 1;
  for (std::uint64_t fraction = 1; fraction <= 1000; ++fraction) check(fromBits(fraction));
  for (int bit = 0; bit < 52; ++bit) checkWithNeighbours(fromBits(std::uint64_t{1} << bit));
  checkWithNeighbours(fromBits(fractionMask));  // the largest, next to the smallest normal
  for (std::uint64_t i = 0; i < count_ / 8; ++i) {
    // Few or many significant bits alike.
    const std::uint64_t fraction = (random_.next() & fractionMask) >> random_.between(0, 51);
    check(fromBits(fraction | (random_.next() & (std::uint64_t{1} << 63))));
  }
}

}  // namespace
}  // namespace tavrel8_check
