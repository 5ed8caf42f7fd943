// The first significant decimal digits of a double, rounded as printing
// with "%.Ne" rounds them (to nearest, an exact tie of the binary value to
// even), and the decimal exponent printed with them. Most doubles are decided
// inline by one multiplication with a power of ten; the rest by an exact
// product with the power, or by printing.
#ifndef TAVREL8_SIGNIFICANT_DIGITS_H
#define TAVREL8_SIGNIFICANT_DIGITS_H

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "decade_of_power_of_two.h"
#include "ieee_double.h"
#include "near_half.h"
#include "powers_of_ten.h"

namespace tavrel8 {

// A magnitude as "%.(kDigits - 1)e" prints it: digits × 10^(exponent -
// kDigits + 1).
template <int kDigits>
struct SignificantDigits {
  double digits;  // a whole number, 10^(kDigits - 1) to 10^kDigits - 1; 0 for
                  // zero ("0.00e+00"), and for infinities and NaN, which
                  // print without digits
  int exponent;   // 0 for zero, infinities and NaN
  bool fast;      // decided inline, by the scaling or the exact product,
                  // without printing
};

namespace significant_digits_detail {

constexpr double powerOfTenLiteral(int n) {
  double result = 1.0;
  while (n-- > 0) result *= 10.0;
  return result;
}

// Adding 1.5 × 2^52 to a value of magnitude below 2^51 gives a sum in
// [2^52, 2^53), where the doubles are the whole numbers: the sum is rounded to
// a whole number (to nearest, ties to even, alike for either sign), and
// subtracting 1.5 × 2^52 again is exact.
constexpr double kWholeNumberRounder = 0x1.8p52;

using near_half_detail::kHalf;
using near_half_detail::kTieGuard;

// The decades the exponent field can name: floor(b × log10 2) for b = -1023
// (zeros and subnormals) to 1024 (infinities and NaN).
constexpr int kFirstDecade = decadeOfPowerOfTwo(0 - kExponentBias);
constexpr int kLastDecade = decadeOfPowerOfTwo(kNonFiniteExponentField - kExponentBias);
static_assert(kFirstDecade == -308 && kLastDecade == 308, "the decades of the exponent fields");

// What the scaling needs of the decade of 2^b (b from the exponent field):
// 10^d <= 2^b <= magnitude < 2^(b + 1) < 10^(d + 2), so the magnitude lies
// in decade d or d + 1, told apart by one comparison.
struct DecadeScaling {
  double nextDecade;  // the nearest double to 10^(d + 1), infinite for 10^309
  double scaling[2];  // 10^(kDigits - 1 - d) and 10^(kDigits - 2 - d), or NaN
};
constexpr int kDecades = kLastDecade - kFirstDecade + 1;
struct DecadeScalings {
  DecadeScaling decade[kDecades];
};

// The fast path scales with every power the table holds, 10^-307 to
// 10^308; every other entry is NaN, whose scaled value fails the near-half
// test and goes to the exact path. So do zeros and subnormals (field 0:
// decade -308, whose powers are beyond the table for every digit count), and
// infinities and NaN, whose scaled values are infinite or NaN.
constexpr double scalingOrNaN(int shift) {
  if (shift < kSmallestPowerOfTen || shift > kLargestPowerOfTen) return std::numeric_limits<double>::quiet_NaN();
  return kNearestPowersOfTen[shift - kSmallestPowerOfTen];
}

constexpr DecadeScalings decadeScalings(int digitCount) {
  DecadeScalings table{};
  for (int d = kFirstDecade; d <= kLastDecade; ++d) {
    DecadeScaling &entry = table.decade[d - kFirstDecade];
    entry.nextDecade = d + 1 > kLargestPowerOfTen ? std::numeric_limits<double>::infinity()
                                                  : kNearestPowersOfTen[d + 1 - kSmallestPowerOfTen];
    entry.scaling[0] = scalingOrNaN(digitCount - 1 - d);
    entry.scaling[1] = scalingOrNaN(digitCount - 2 - d);
  }
  return table;
}

template <int kDigits>
inline constexpr DecadeScalings kDecadeScalings = decadeScalings(kDigits);

// The table index of the decade of exponent field f, decadeOfPowerOfTwo(f -
// kExponentBias) - kFirstDecade, in one multiplication, one addition and one
// shift: the bias and the first decade are folded into the addend, which
// stays positive (308 × 2^18 > 1023 × 78913), so the shift still floors.
// Three integer operations fewer before the table load, on the fast path.
constexpr std::uint32_t kDecadeIndexAddend =
    static_cast<std::uint32_t>(-kFirstDecade) * (std::uint32_t{1} << kLog10Of2Shift) -
    static_cast<std::uint32_t>(kExponentBias) * kLog10Of2Numerator;
constexpr std::uint32_t decadeIndexOfField(std::uint32_t field) {
  return (field * kLog10Of2Numerator + kDecadeIndexAddend) >> kLog10Of2Shift;
}
constexpr bool decadeIndexMatchesEveryField() {
  for (int f = 0; f <= kNonFiniteExponentField; ++f) {
    if (static_cast<int>(decadeIndexOfField(static_cast<std::uint32_t>(f))) !=
        decadeOfPowerOfTwo(f - kExponentBias) - kFirstDecade) {
      return false;
    }
  }
  return true;
}
static_assert(decadeIndexMatchesEveryField(), "the folded decade index is the decade's");

// The exponent field of a magnitude, whose sign bit is clear: no mask.
inline std::uint32_t exponentFieldOfMagnitude(double magnitude) {
  assert(!std::signbit(magnitude));
  return static_cast<std::uint32_t>(bitsOfDouble(magnitude) >> kSignificandBits);
}

// The table index of the decade of the magnitude's power of two.
inline std::uint32_t decadeIndexOf(double magnitude) {
  return decadeIndexOfField(exponentFieldOfMagnitude(magnitude));
}

// Near halves are decided by the exact product where the power is exact.
constexpr bool decidedByProduct(int shift) {
  return shift >= -kLargestExactPowerOfTen && shift <= kLargestExactPowerOfTen;
}

// digits that rounded up to 10^kDigits (9.995 to three digits is 1000) are
// 10^(kDigits - 1) of the next decade (1.00e+01). Carries are rare, so a
// branch, which keeps the digits and the exponent off each other's path,
// is cheaper than selecting them.
template <int kDigits>
inline SignificantDigits<kDigits> withCarry(double digits, int exponent, bool fast) {
  constexpr double kLowest = powerOfTenLiteral(kDigits - 1);
  constexpr double kBeyond = powerOfTenLiteral(kDigits);
  assert(digits >= kLowest && digits <= kBeyond);
  if (digits == kBeyond) return {kLowest, exponent + 1, fast};
  return {digits, exponent, fast};
}

// The fast path's state: x × 10^(kDigits - 1 - exponent), rounded, and the
// whole number nearest to it, both with the sign of x.
struct Scaling {
  double scaled;
  double nearest;
  int exponent;
  bool decided;  // scaled is far enough from a half for nearest to be right
};

// The decade from the magnitude, and the scaling of x itself, so that a
// caller that needs the sign gets it without a copysign on its path.
template <int kDigits>
inline Scaling scaleWithSign(double x) {
  const double magnitude = std::fabs(x);
  // At least 2 digits keep every half 10.5 or more (the exact product needs
  // it); at most 7 keep the scaled value below 10^7 (see kTieGuard).
  static_assert(kDigits >= 2 && kDigits <= 7, "2 to 7 digits");
  const std::uint32_t index = decadeIndexOf(magnitude);
  const DecadeScaling &decade = kDecadeScalings<kDigits>.decade[index];
  // A rounded 10^(d + 1) misjudges only a magnitude within an ulp of it:
  // the scaled value is then within 2^-28 of 10^kDigits or 10^(kDigits - 1),
  // rounds to it and means the same digits.
  const bool next = magnitude >= decade.nextDecade;
  // A load that waits for the comparison: the benchmark found selecting
  // between both powers with a compare mask slower, by its extra operations.
  const double scaling = decade.scaling[next ? 1 : 0];
  const double scaled = x * scaling;
  const double nearest = (scaled + kWholeNumberRounder) - kWholeNumberRounder;
  // Exact: both are whole numbers or near them, at most 1/2 apart.
  const double fromNearest = scaled - nearest;
  const int exponent = static_cast<int>(index) + kFirstDecade + static_cast<int>(next);
  return {scaled, nearest, exponent, std::fabs(fromNearest) < kHalf - kTieGuard};
}

template <int kDigits>
inline Scaling scale(double magnitude) {
  assert(!std::signbit(magnitude));
  return scaleWithSign<kDigits>(magnitude);
}

// Zeros, infinities, NaN, and what the scaling leaves undecided where no
// exact power decides it: printing.
template <int kDigits>
SignificantDigits<kDigits> decideByPrinting(double magnitude);

// The whole number nearest to the scaled magnitude where the scaling left it
// undecided: a near half, by the exact product where the power is exact; NaN
// for the rest.
template <int kDigits>
inline double nearHalfOrNaN(const Scaling &scaling, double magnitude) {
  // NaN passes: nothing may depend on its sign.
  assert(!scaling.decided && !(scaling.scaled < 0.0));
  const int shift = kDigits - 1 - scaling.exponent;
  // Only a finite nonzero normal magnitude in the fast range gets here with a
  // shift in range (zeros and subnormals have decade -308).
  if (!decidedByProduct(shift)) return std::numeric_limits<double>::quiet_NaN();
  return near_half_detail::roundNearHalf(magnitude, shift, scaling.scaled, scaling.nearest);
}

// The inline route's digits and exponent of a magnitude; fast == false and
// nothing else where it leaves them undecided.
template <int kDigits>
inline SignificantDigits<kDigits> decideInline(const Scaling &scaling, double magnitude) {
  if (scaling.decided) return withCarry<kDigits>(scaling.nearest, scaling.exponent, true);
  const double nearest = nearHalfOrNaN<kDigits>(scaling, magnitude);
  if (std::isnan(nearest)) return {0.0, 0, false};
  return withCarry<kDigits>(nearest, scaling.exponent, true);
}

}  // namespace significant_digits_detail

// The inline route alone, a leaf: the digits of nearly every magnitude, or
// fast == false and nothing else for the rest (zeros, subnormals,
// infinities, NaN, decades beyond the fast range, and near halves beyond
// the exact powers), so that a caller can hand over to a route that decides
// them before it writes anything.
template <int kDigits>
inline SignificantDigits<kDigits> scaledDigits(double magnitude) {
  namespace detail = significant_digits_detail;
  return detail::decideInline<kDigits>(detail::scale<kDigits>(magnitude), magnitude);
}

// The kDigits leading digits of any magnitude (+0, a positive double, +inf
// or a NaN).
template <int kDigits>
inline SignificantDigits<kDigits> significantDigits(double magnitude) {
  const SignificantDigits<kDigits> scaled = scaledDigits<kDigits>(magnitude);
  if (!scaled.fast) return significant_digits_detail::decideByPrinting<kDigits>(magnitude);
  return scaled;
}

}  // namespace tavrel8

#endif  // TAVREL8_SIGNIFICANT_DIGITS_H
