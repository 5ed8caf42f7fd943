#include "decimal_rounding.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tavrel8 {
namespace {

// Long enough for any double in "%.6e" ("-4.940656e-324" is 14 characters).
constexpr int kScientificScratch = 32;

int digitValue(char c) {
  return c - '0';
}

// Reads the exponent that std::to_chars writes after 'e': a sign and at least
// two digits.
int parseExponent(const char *sign, const char *end) {
  int magnitude = 0;
  for (const char *p = sign + 1; p != end; ++p) magnitude = magnitude * 10 + digitValue(*p);
  return *sign == '-' ? -magnitude : magnitude;
}

}  // namespace

double sevenDigitsThroughText(double x) {
  if (std::isnan(x)) return std::copysign(std::numeric_limits<double>::quiet_NaN(), x);
  if (std::isinf(x)) return x;
  char text[kScientificScratch];
  const auto printed = std::to_chars(text, text + kScientificScratch, x, std::chars_format::scientific, 6);
  double rounded = 0.0;
  // Seven digits of a finite double read back as a finite nonzero double (or
  // zero for a zero): the conversion cannot fail.
  std::from_chars(text, printed.ptr, rounded, std::chars_format::scientific);
  return rounded;
}

ThreeDigitScientific threeDigitsThroughText(double x) {
  if (!std::isfinite(x)) return {0, 0};
  char text[kScientificScratch];
  const auto printed = std::to_chars(text, text + kScientificScratch, x, std::chars_format::scientific, 2);
  // "d.dde+XX" or "-d.dde+XX": the 'e' is 4 characters after the first digit.
  const char *first = text[0] == '-' ? text + 1 : text;
  const int exponent = parseExponent(first + 5, printed.ptr);
  if (x <= 0.0) return {exponent, 0};
  return {exponent, digitValue(first[0]) * 100 + digitValue(first[2]) * 10 + digitValue(first[3])};
}

}  // namespace tavrel8
