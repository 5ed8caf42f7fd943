#include "two_digit_limits.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace tavrel8_explain {

namespace {

// A two-digit decimal: count × 10^exponent, count 10 to 99.
struct TwoDigits {
  int count;
  int exponent;
};

constexpr int kFirstCount = 10;
constexpr int kLastCount = 99;
// 1.7e308 is the largest two-digit decimal below the largest double.
constexpr TwoDigits kLargest = {17, 307};

// The two-digit decimal nearest to a positive finite x: its text "d.de±n"
// is exact, so the neighbours found from it are exact too.
TwoDigits nearestTwoDigits(double x) {
  // "d.de-308" at most, and a terminator for atoi.
  char text[16] = {};
  std::to_chars(text, text + sizeof text - 1, x, std::chars_format::scientific, 1);
  const int count = (text[0] - '0') * 10 + (text[2] - '0');
  return {count, std::atoi(text + 4) - 1};
}

TwoDigits below(TwoDigits d) {
  if (d.count == kFirstCount) return {kLastCount, d.exponent - 1};
  return {d.count - 1, d.exponent};
}

TwoDigits above(TwoDigits d) {
  if (d.count == kLastCount) return {kFirstCount, d.exponent + 1};
  return {d.count + 1, d.exponent};
}

// The decimal's nearest double.
double nearestDouble(TwoDigits d) {
  return decimalLimit(d.count, d.exponent);
}

}  // namespace

double decimalLimit(int count, int exponent) {
  // The count, "e" and the exponent: at most 11 + 1 + 11 characters.
  char text[32] = {};
  char *const last = text + sizeof text - 1;
  char *at = std::to_chars(text, last, count).ptr;
  if (at != last) *at++ = 'e';
  at = std::to_chars(at, last, exponent).ptr;
  double x = 0.0;
  std::from_chars(text, at, x);
  return x;
}

// x lies within half a step of its nearest two-digit decimal, so one step
// toward the safe side is always enough; reading the decimal keeps the
// order, so comparing the doubles compares the decimals.
double twoDigitAtMost(double x) {
  if (!(x > 0.0) || !(x <= std::numeric_limits<double>::max())) return 0.0;
  const TwoDigits nearest = nearestTwoDigits(x);
  const double candidate = nearestDouble(nearest);
  return candidate <= x ? candidate : nearestDouble(below(nearest));
}

double twoDigitAtLeast(double x) {
  const double largest = nearestDouble(kLargest);
  if (!(x < largest)) return largest;
  const TwoDigits nearest = nearestTwoDigits(x);
  const double candidate = nearestDouble(nearest);
  return candidate >= x ? candidate : nearestDouble(above(nearest));
}

}  // namespace tavrel8_explain
