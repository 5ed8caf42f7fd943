#include "short_scientific.h"

#include <cmath>
#include <cstring>
#include <string_view>

#include "significant_digits.h"

namespace tavrel8 {
namespace {

char digitCharacter(int digit) {
  return static_cast<char>('0' + digit);
}

char *copy(std::string_view text, char *destination) {
  std::memcpy(destination, text.data(), text.size());
  return destination + text.size();
}

// "00" to "99", so that two digits take one copy.
struct DigitPairs {
  char pair[100][2];
};
constexpr DigitPairs kDigitPairs = [] {
  DigitPairs pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs.pair[n][0] = static_cast<char>('0' + n / 10);
    pairs.pair[n][1] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// "0.0" to "9.9", by the two digits as one number: the digits and the point
// in one copy.
constexpr std::size_t kMantissaLength = 3;
struct Mantissas {
  char mantissa[100][kMantissaLength];
};
constexpr Mantissas kMantissas = [] {
  Mantissas mantissas{};
  for (int n = 0; n < 100; ++n) {
    mantissas.mantissa[n][0] = kDigitPairs.pair[n][0];
    mantissas.mantissa[n][1] = '.';
    mantissas.mantissa[n][2] = kDigitPairs.pair[n][1];
  }
  return mantissas;
}();

// "e-99" to "e+99", by exponent + 99: the common exponents in one copy.
constexpr int kLargestTwoDigitExponent = 99;
struct ExponentSuffixes {
  char suffix[2 * kLargestTwoDigitExponent + 1][4];
};
constexpr ExponentSuffixes kExponentSuffixes = [] {
  ExponentSuffixes suffixes{};
  for (int e = -kLargestTwoDigitExponent; e <= kLargestTwoDigitExponent; ++e) {
    char *suffix = suffixes.suffix[e + kLargestTwoDigitExponent];
    const int magnitude = e < 0 ? -e : e;
    suffix[0] = 'e';
    suffix[1] = e < 0 ? '-' : '+';
    suffix[2] = static_cast<char>('0' + magnitude / 10);
    suffix[3] = static_cast<char>('0' + magnitude % 10);
  }
  return suffixes;
}();

// "e+05", "e-300": the sign and at least two digits.
char *writeExponent(int exponent, char *next) {
  if (exponent >= -kLargestTwoDigitExponent && exponent <= kLargestTwoDigitExponent) {
    std::memcpy(next, kExponentSuffixes.suffix[exponent + kLargestTwoDigitExponent], 4);
    return next + 4;
  }
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const int hundreds = magnitude / 100;
  next[0] = 'e';
  next[1] = exponent < 0 ? '-' : '+';
  next[2] = digitCharacter(hundreds);
  std::memcpy(next + 3, kDigitPairs.pair[magnitude - 100 * hundreds], 2);
  return next + 5;
}

// "-1.5e+02": the two digits (10 to 99, or 0 for zero) and the exponent.
char *writeDigitsAndExponent(bool negative, int digits, int exponent, char *destination) {
  char *next = destination;
  if (negative) *next++ = '-';
  std::memcpy(next, kMantissas.mantissa[digits], kMantissaLength);
  return writeExponent(exponent, next + kMantissaLength);
}

}  // namespace

char *writeShortScientific(double x, char *destination) {
  // The sign of a NaN made by arithmetic is the processor's choice (x86
  // sets it on 0 / 0, others do not), and its payload says nothing: one
  // spelling keeps the text the same everywhere.
  if (std::isnan(x)) return copy("nan", destination);
  if (std::isinf(x)) return copy(x < 0.0 ? "-inf" : "inf", destination);
  const SignificantDigits<2> two = significantDigits<2>(std::fabs(x));
  return writeDigitsAndExponent(std::signbit(x), static_cast<int>(two.digits), two.exponent, destination);
}

}  // namespace tavrel8
