#include "significant_digits.h"

#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "exact_product.h"

namespace tavrel8 {
namespace significant_digits_detail {
namespace {

// Is the exact magnitude × 10^shift above (> 0), at (0) or below (< 0) half?
// Multiplied: magnitude × 10^shift - half. Divided: half - magnitude /
// 10^-shift has the sign of half × 10^-shift - magnitude, negated. Either way
// the product is within 1% of the value it is compared with (half >= 10.5,
// within 2^-19 of the scaled value), as productMinus needs, and far from
// overflow and underflow (below 10^30, above 10^-23).
double aboveHalf(double magnitude, int shift, double half) {
  if (shift >= 0) return productMinus(magnitude, exactPowerOfTen(shift), half);
  return -productMinus(half, exactPowerOfTen(-shift), magnitude);
}

// The whole number nearest to the exact magnitude × 10^shift, whose rounded
// value `scaled` lies within kTieGuard of the half next to `nearest`. Ties
// are common in decimal data (1.125, 0.375), so the choices are arithmetic
// rather than branches that would go either way at random.
double roundNearHalf(double magnitude, int shift, double scaled, double nearest) {
  const double below = nearest - static_cast<double>(scaled < nearest);
  const double half = below + kHalf;
  assert(std::fabs(scaled - half) <= kTieGuard);
  const double above = aboveHalf(magnitude, shift, half);
  const bool belowIsOdd = static_cast<std::int32_t>(below) % 2 != 0;  // below 10^7
  const bool up = above > 0.0 || (above == 0.0 && belowIsOdd);        // an exact tie to even
  return below + static_cast<double>(up);
}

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
SignificantDigits<kDigits> decideExactly(double magnitude, const Scaling &scaling) {
  // "0.00e+00"; "inf" and "nan" have neither digits nor an exponent.
  if (magnitude == 0.0 || !std::isfinite(magnitude)) return {0.0, 0, false};
  const int shift = kDigits - 1 - scaling.exponent;
  if (FastRange<kDigits>::decidedByProduct(shift)) {
    // Here the fast path had a power to scale with: a near half.
    assert(std::isfinite(scaling.scaled) &&
           std::fabs(std::fabs(scaling.scaled - scaling.nearest) - kHalf) <= kTieGuard);
    const double digits = roundNearHalf(magnitude, shift, scaling.scaled, scaling.nearest);
    return withCarry<kDigits>(digits, scaling.exponent, false);
  }
  return printedDigits<kDigits>(magnitude);
}

template SignificantDigits<2> decideExactly<2>(double, const Scaling &);
template SignificantDigits<3> decideExactly<3>(double, const Scaling &);
template SignificantDigits<7> decideExactly<7>(double, const Scaling &);

}  // namespace significant_digits_detail
}  // namespace tavrel8
