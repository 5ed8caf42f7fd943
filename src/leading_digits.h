// The first significant decimal digits of a double, rounded as printing
// with "%.Ne" rounds them (to nearest, an exact tie of the binary value to
// even), found by multiplying with a power of ten instead of printing.
#ifndef TAVREL8_LEADING_DIGITS_H
#define TAVREL8_LEADING_DIGITS_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ieee_double.h"
#include "powers_of_ten.h"

namespace tavrel8 {

// magnitude 10^shift rounded to a whole number of kDigits digits.
struct ScaledDigits {
  double digits;  // 10^(kDigits-1) to 10^kDigits (a carry: 9.995 to 3 digits is 1000);
                  // 0 outside the range decided here, where only printing tells
  int shift;      // -22 to 22 when scaled with exact powers only
  bool found() const { return digits != 0.0; }
};

namespace leading_digits_detail {

constexpr int kExponentBias = 1023;
constexpr int kNonFiniteField = 0x7ff;  // the exponent field of infinities and NaNs

// floor(b log10 2), the decade of 2^b, as floor(b 78913 / 2^18): the
// fraction is within 8e-7 of log10 2, which floors right for every |b| <=
// 1100 (checked exhaustively). Not needed for exactness: a wrong decade
// fails the range check of the scaled value.
constexpr int kLog10Of2Numerator = 78913;
constexpr int kLog10Of2Shift = 18;
// 400 decades added before the shift and taken off after it keep the
// numerator positive for every b >= -1022 (-1022 78913 > -400 2^18), so the
// shift floors, and below 2^31 for every b <= 1023.
constexpr int kDecadeOffset = 400;

// Adding 2^52 to a value in [0, 2^52) leaves no bits for a fraction, so the
// sum is rounded to a whole number (to nearest, ties to even); subtracting
// 2^52 again is exact.
constexpr double kWholeNumberRounder = 0x1p52;

// The scaled value is magnitude times the nearest double to 10^shift,
// rounded: two roundings of 2^-53 relative each, so below 10^7 it lies within
// 10^7 2^-52 < 2^-28 of the exact value. Farther than 2^-20 from a half it
// rounds as the exact value does; nearer, an exact comparison with the half
// decides (about two scaled values in a million).
constexpr double kTieGuard = 0x1p-20;
constexpr double kHalf = 0.5;

// The decade of 2^b for a normal double's exponent b (-1022 to 1023).
inline int decadeOfPowerOfTwo(int b) {
  const auto numerator = static_cast<unsigned>(b * kLog10Of2Numerator + (kDecadeOffset << kLog10Of2Shift));
  return static_cast<int>(numerator >> kLog10Of2Shift) - kDecadeOffset;
}

// The exponent field: 0 for zeros and subnormals.
inline int exponentField(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return static_cast<int>((bits >> 52) & 0x7ff);
}

constexpr double powerOfTenLiteral(int n) {
  double result = 1.0;
  while (n-- > 0) result *= 10.0;
  return result;
}

// magnitude 10^shift rounded to a whole number exactly, where its rounded
// value `scaled` lies within kTieGuard of the half next to `nearest`; 0
// where 10^shift is not a double exactly, which the comparison needs.
double roundNearHalf(double magnitude, int shift, double scaled, double nearest);

}  // namespace leading_digits_detail

// How far the scaling may reach: to the powers of ten that are doubles
// exactly, for a caller that scales the digits back, or to every power the
// table holds.
enum class ScalingRange { kExactPowers, kAllPowers };

// The kDigits leading digits of a positive double, for normal doubles whose
// scaling power lies in kRange.
template <int kDigits, ScalingRange kRange>
inline ScaledDigits scaledDigits(double magnitude) {
  // At least 2 digits keep the half 10.5 or more (see roundNearHalf); at
  // most 7 keep the scaled value below 10^7 (see kTieGuard) and in an int32.
  static_assert(kDigits >= 2 && kDigits <= 7, "2 to 7 digits");
  namespace detail = leading_digits_detail;
  constexpr double kLowest = detail::powerOfTenLiteral(kDigits - 1);
  constexpr double kBeyond = detail::powerOfTenLiteral(kDigits);
  constexpr bool kExact = kRange == ScalingRange::kExactPowers;
  constexpr int kLowestShift = kExact ? -kLargestExactPowerOfTen : kSmallestPowerOfTen;
  constexpr int kHighestShift = kExact ? kLargestExactPowerOfTen : kLargestPowerOfTen;
  constexpr ScaledDigits kUndecided = {0.0, 0};

  const int field = detail::exponentField(magnitude);
  if (field == 0 || field == detail::kNonFiniteField) return kUndecided;
  // 10^lowerDecade <= 2^b <= magnitude < 2^(b + 1) < 10^(lowerDecade + 2):
  // the decade is this one or the next, told by the table's power of the
  // next (-307 to 308), without a branch.
  const int lowerDecade = detail::decadeOfPowerOfTwo(field - detail::kExponentBias);
  const bool nextDecade = magnitude >= powerOfTenInTable(lowerDecade + 1);
  const int shift = kDigits - 1 - lowerDecade - static_cast<int>(nextDecade);
  if (shift < kLowestShift || shift > kHighestShift) return kUndecided;
  const double scaled = magnitude * powerOfTenInTable(shift);
  // A rounded power misjudges the decade within an ulp of itself: then the
  // scaled value lies within kTieGuard of 10^(kDigits - 1) or 10^kDigits,
  // which is also the nearest whole number in the right decade (9999999.99..
  // and 10000000.00.. both round to 10^7, that is 1.000000 times 10^(e + 1)).
  // Anything else would mean a wrong decade.
  if (!(scaled > kLowest - detail::kTieGuard && scaled < kBeyond + detail::kTieGuard)) return kUndecided;

  const double nearest = (scaled + detail::kWholeNumberRounder) - detail::kWholeNumberRounder;
  const double fromNearest = scaled - nearest;  // exact: both near 10 or more, at most 1/2 apart
  if (std::fabs(fromNearest) < detail::kHalf - detail::kTieGuard) return {nearest, shift};
  return {detail::roundNearHalf(magnitude, shift, scaled, nearest), shift};
}

}  // namespace tavrel8

#endif  // TAVREL8_LEADING_DIGITS_H
