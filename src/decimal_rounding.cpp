#include "decimal_rounding.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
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

// The "%.6e" text "d.dddddde+XX" (after any sign) as digits * 10^exponent.
struct SevenDigitDecimal {
  std::int32_t digits;  // 0, or 1000000 to 9999999
  int exponent;
};

SevenDigitDecimal parseSevenDigits(const char *text, const char *end) {
  const char *first = text[0] == '-' ? text + 1 : text;
  std::int32_t digits = digitValue(first[0]);
  for (const char *p = first + 2; p != first + 8; ++p) digits = digits * 10 + digitValue(*p);
  return {digits, parseExponent(first + 9, end) - 6};
}

// The nearest double to the decimal where one IEEE operation gives it: up to
// 10^22 every power of ten is an exact double (5^22 < 2^53), as is every
// seven-digit integer, so digits * 10^n and digits / 10^n are each rounded
// once, correctly. Done here in SSE2 rather than by from_chars, whose fast
// path for these exponents runs on the x87 unit in 32-bit x86 run-times, and
// rounds twice when the host left it at 64-bit precision (4.886935e24).
// Nothing where the exponent is out of that range. (The scaling route in
// decimal_rounding.h takes nearly all of these before printing is needed.)
std::optional<double> exactPowerQuotientOrProduct(SevenDigitDecimal decimal) {
  const double digits = static_cast<double>(decimal.digits);
  if (decimal.exponent >= 0 && decimal.exponent <= kLargestExactPowerOfTen) {
    return digits * exactPowerOfTen(decimal.exponent);
  }
  if (decimal.exponent < 0 && decimal.exponent >= -kLargestExactPowerOfTen) {
    return digits / exactPowerOfTen(-decimal.exponent);
  }
  return std::nullopt;
}

}  // namespace

double sevenDigitsThroughText(double x) {
  if (std::isnan(x)) return std::copysign(std::numeric_limits<double>::quiet_NaN(), x);
  if (std::isinf(x)) return x;
  char text[kScientificScratch];
  const auto printed = std::to_chars(text, text + kScientificScratch, x, std::chars_format::scientific, 6);
  const SevenDigitDecimal decimal = parseSevenDigits(text, printed.ptr);
  if (const std::optional<double> magnitude = exactPowerQuotientOrProduct(decimal)) {
    return std::signbit(x) ? -*magnitude : *magnitude;  // -0 stays -0
  }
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
