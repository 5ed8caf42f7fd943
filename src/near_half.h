// The whole number nearest to magnitude × 10^shift, exactly, where the
// rounded product lies so near a half that only the exact one tells.
#ifndef TAVREL8_NEAR_HALF_H
#define TAVREL8_NEAR_HALF_H

#include <cassert>
#include <cmath>
#include <cstdint>

#include "exact_product.h"
#include "powers_of_ten.h"

namespace tavrel8 {
namespace near_half_detail {

// The scaled value is magnitude × (the nearest double to 10^shift), rounded:
// two roundings of 2^-53 relative each, so below 10^7 it lies within 10^7 ×
// 2^-52 < 2^-28 of the exact value. Farther than 2^-20 from a half it rounds
// as the exact value does; nearer, the exact product decides (about two
// scaled values in a million, and the exact ties of decimal data).
constexpr double kTieGuard = 0x1p-20;
constexpr double kHalf = 0.5;

// Is the exact magnitude × 10^shift above (> 0), at (0) or below (< 0) half?
// Multiplied: magnitude × 10^shift - half. Divided: half - magnitude /
// 10^-shift has the sign of half × 10^-shift - magnitude, negated. Either way
// the product is within 1% of the value it is compared with (half >= 10.5,
// within 2^-19 of the scaled value), as productMinus needs, and far from
// overflow and underflow (below 10^30, above 10^-23).
inline double aboveHalf(double magnitude, int shift, double half) {
  if (shift >= 0) return productMinus(magnitude, exactPowerOfTen(shift), half);
  return -productMinus(half, exactPowerOfTen(-shift), magnitude);
}

// The whole number nearest to the exact magnitude × 10^shift, whose rounded
// value `scaled` lies within kTieGuard of the half next to `nearest`. Ties
// are common in decimal data (1.125, 0.375), so the choices are arithmetic
// rather than branches that would go either way at random.
inline double roundNearHalf(double magnitude, int shift, double scaled, double nearest) {
  const double below = nearest - static_cast<double>(scaled < nearest);
  const double half = below + kHalf;
  assert(std::fabs(scaled - half) <= kTieGuard);
  const double above = aboveHalf(magnitude, shift, half);
  const bool belowIsOdd = static_cast<std::int32_t>(below) % 2 != 0;  // below 10^7
  const bool up = above > 0.0 || (above == 0.0 && belowIsOdd);        // an exact tie to even
  return below + static_cast<double>(up);
}

}  // namespace near_half_detail
}  // namespace tavrel8

#endif  // TAVREL8_NEAR_HALF_H
