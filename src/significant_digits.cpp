#include "significant_digits.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tavrel8 {
namespace significant_digits_detail {
namespace {

// Long enough for any positive double in "%.6e" ("4.940656e-324" is 13
// characters).
constexpr int kPrintScratch = 32;

int digitValue(char c) {
  return c - '0';
}

// The printed "d.dd..de+XX" (at least two exponent digits, at most three)
// taken apart: printing rounds correctly for every double, slowly.
template <int kDigits>
SignificantDigits<kDigits> printedDigits(double magnitude) {
  char text[kPrintScratch];
  const auto printed = std::to_chars(text, text + kPrintScratch, magnitude, std::chars_format::scientific, kDigits - 1);
  // The digits, '.', the rest of the digits, 'e', the sign: then 2 or 3
  // exponent digits.
  constexpr int kExponentDigitsAt = kDigits + 3;
  [[maybe_unused]] const auto length = printed.ptr - text;
  assert(printed.ec == std::errc() && (length == kExponentDigitsAt + 2 || length == kExponentDigitsAt + 3));
  assert(text[1] == '.' && text[kDigits + 1] == 'e');
  int digits = digitValue(text[0]);
  for (int i = 2; i <= kDigits; ++i) digits = digits * 10 + digitValue(text[i]);
  int exponent = 0;
  for (const char *p = text + kExponentDigitsAt; p != printed.ptr; ++p) exponent = exponent * 10 + digitValue(*p);
  if (text[kDigits + 2] == '-') exponent = -exponent;
  return {static_cast<double>(digits), exponent, false};
}

}  // namespace

template <int kDigits>
SignificantDigits<kDigits> decideByPrinting(double magnitude) {
  // "0.00e+00"; "inf" and "nan" have neither digits nor an exponent.
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return {0.0, 0, false};
  return printedDigits<kDigits>(magnitude);
}

template SignificantDigits<2> decideByPrinting<2>(double);
template SignificantDigits<3> decideByPrinting<3>(double);
template SignificantDigits<7> decideByPrinting<7>(double);

}  // namespace significant_digits_detail
}  // namespace tavrel8
