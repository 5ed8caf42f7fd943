#include "seven_digit_rounding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace tavrel8 {
namespace seven_digit_detail {
namespace {

// "9999999e-330" has 12 characters; room for any int after the 'e'.
constexpr int kDecimalScratch = 24;

// The double nearest to digits × 10^power, by reading its text: for the
// powers beyond 10^±22, where no single operation gives it.
double readBackThroughText(double digits, int power) {
  char text[kDecimalScratch];
  assert(digits >= 1e6 && digits < 1e7);
  int remaining = static_cast<int>(digits);
  for (int i = kDigits - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + remaining % 10);
    remaining /= 10;
  }
  text[kDigits] = 'e';
  char *const next = std::to_chars(text + kDigits + 1, text + kDecimalScratch, power).ptr;
  double rounded = 0.0;
  // Seven digits of a finite double read back as a finite nonzero double:
  // the conversion cannot fail.
  [[maybe_unused]] const auto read = std::from_chars(text, next, rounded, std::chars_format::scientific);
  assert(read.ec == std::errc() && read.ptr == next);
  return rounded;
}

}  // namespace

double roundOtherwise(double x, const SignificantDigits<kDigits> &seven) {
  if (std::isnan(x)) return std::copysign(std::numeric_limits<double>::quiet_NaN(), x);
  if (std::isinf(x)) return x;
  // Zero (digits 0 and exponent 0) reads back as itself, with its sign.
  const double magnitude = seven.exponent >= kFirstExactExponent && seven.exponent <= kLastExactExponent
                               ? readBackExactly(seven)
                               : readBackThroughText(seven.digits, seven.exponent - (kDigits - 1));
  return std::copysign(magnitude, x);
}

}  // namespace seven_digit_detail
}  // namespace tavrel8
