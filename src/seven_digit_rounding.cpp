#include "seven_digit_rounding.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "exact_product.h"
#include "ieee_double.h"

namespace tavrel8 {
namespace seven_digit_detail {
namespace {

// digits × 10^power as head + tail (kPowerOfTenTails), summed in double-
// double, misses the exact value by less than 2^-104 × digits × head:
//   - the tail misses 10^power - head by 2^-106 × head (from 10^-291 on);
//   - digits × head = product + error exactly (Dekker, as the product stays
//     within kSmallestSplitProduct and kLargestSplitProduct);
//   - digits × tail (at most 2^-53 × digits × head) is rounded by 2^-106 ×
//     digits × head;
//   - error + that (at most 2^-52 × digits × head) by 2^-105 × digits × head.
// digits × head is below 2 × the rounded sum, so 2^-103 of the sum bounds
// the miss; 2^-100 leaves room.
constexpr double kWideReadBackMiss = 0x1p-100;

// The double nearest to digits × 10^power beyond 10^±22, where no single
// operation gives it, or nothing where the double-double sum is too near a
// half-way point between two doubles to tell (or outside its range).
std::optional<double> readBackWide(double digits, int power) {
  if (power < kFirstPreciseTail || power > kLargestPowerOfTen) return std::nullopt;
  const double head = kNearestPowersOfTen[power - kSmallestPowerOfTen];
  const double tail = kPowerOfTenTails[power - kSmallestPowerOfTen];
  const double product = digits * head;
  if (!(product >= kSmallestSplitProduct && product <= kLargestSplitProduct && head <= kLargestSplitProduct)) {
    return std::nullopt;
  }
  const double error = productMinus(digits, head, product);  // exact: product - product is 0
  const double small = error + digits * tail;
  const double sum = product + small;
  // Exact (Fast2Sum: |small| is far below |product|): the exact value is
  // sum + remainder to within the miss.
  const double remainder = small - (sum - product);
  // Below a power of two the spacing halves: leave those to printing.
  if (isPowerOfTwo(sum)) return std::nullopt;
  if (!(std::fabs(remainder) < halfSpacingAt(sum) - sum * kWideReadBackMiss)) return std::nullopt;
  return sum;
}

// "9999999e-330" has 12 characters; room for any int after the 'e'.
constexpr int kDecimalScratch = 24;

// The double nearest to digits × 10^power, by reading its text: correct for
// every power, and slow.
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
  if (readsBackExactly(seven.exponent)) return std::copysign(readBackExactly(seven), x);
  const int power = seven.exponent - (kDigits - 1);
  const std::optional<double> wide = readBackWide(seven.digits, power);
  return std::copysign(wide ? *wide : readBackThroughText(seven.digits, power), x);
}

}  // namespace seven_digit_detail
}  // namespace tavrel8
