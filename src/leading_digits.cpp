#include "leading_digits.h"

#include <cstdint>

#include "exact_product.h"

namespace tavrel8 {
namespace leading_digits_detail {
namespace {

// Is the exact magnitude 10^shift above (> 0), at (0) or below (< 0) half?
// Multiplied: magnitude 10^shift - half. Divided: half - magnitude / 10^-shift
// has the sign of half 10^-shift - magnitude, negated. Either way the product
// is within 1% of the value it is compared with (half >= 10.5, within 2^-19
// of the scaled value), as productMinus needs, and far from overflow and
// underflow (below 10^30, above 10^-23).
double aboveHalf(double magnitude, int shift, double half) {
  if (shift >= 0) return productMinus(magnitude, exactPowerOfTen(shift), half);
  return -productMinus(half, exactPowerOfTen(-shift), magnitude);
}

}  // namespace

// Ties are common in decimal data (1.125, 0.375), so the choices below are
// arithmetic rather than branches that would go either way at random.
double roundNearHalf(double magnitude, int shift, double scaled, double nearest) {
  if (shift < -kLargestExactPowerOfTen || shift > kLargestExactPowerOfTen) return 0.0;
  const double below = nearest - static_cast<double>(scaled < nearest);
  const double above = aboveHalf(magnitude, shift, below + kHalf);
  const bool belowIsOdd = static_cast<std::int32_t>(below) % 2 != 0;  // below 10^7
  const bool up = above > 0.0 || (above == 0.0 && belowIsOdd);        // an exact tie to even
  return below + static_cast<double>(up);
}

}  // namespace leading_digits_detail
}  // namespace tavrel8
