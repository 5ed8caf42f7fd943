// A double rounded to seven significant digits and read back: the nearest
// double to it printed with "%.6e" (ties of the exact binary value to even),
// exactly and independent of the locale.
#ifndef TAVREL8_SEVEN_DIGIT_ROUNDING_H
#define TAVREL8_SEVEN_DIGIT_ROUNDING_H

#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

#include "powers_of_ten.h"
#include "significant_digits.h"

namespace tavrel8 {
namespace seven_digit_detail {

constexpr int kDigits = 7;

// Decimal exponents whose seven digits read back with exact powers of ten:
// digits × 10^(exponent - 6), with 10^-22 to 10^22.
constexpr int kFirstExactExponent = kDigits - 1 - kLargestExactPowerOfTen;
constexpr int kLastExactExponent = kDigits - 1 + kLargestExactPowerOfTen;

constexpr bool readsBackExactly(int exponent) {
  return exponent >= kFirstExactExponent && exponent <= kLastExactExponent;
}

// The power of ten to multiply the digits by and the one to divide them by,
// one of them 1: both operations together round once (× 1 and ÷ 1 are
// exact), so the result is the double nearest to the decimal, which is what
// reading its text back gives, without a branch on the exponent's sign.
// Indexed by every exponent the scaling gives (decades -308 to 308, and a
// carry into 309); NaN where the powers are not exact.
struct ReadBack {
  double multiplier, divisor;
};
constexpr int kFirstScaledExponent = significant_digits_detail::kFirstDecade;
constexpr int kLastScaledExponent = significant_digits_detail::kLastDecade + 1;
struct ReadBacks {
  ReadBack byExponent[kLastScaledExponent - kFirstScaledExponent + 1];
};
constexpr ReadBacks kReadBacks = [] {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  ReadBacks table{};
  for (int e = kFirstScaledExponent; e <= kLastScaledExponent; ++e) {
    const int power = e - (kDigits - 1);
    const double exact =
        readsBackExactly(e) ? kNearestPowersOfTen[(power < 0 ? -power : power) - kSmallestPowerOfTen] : kNaN;
    table.byExponent[e - kFirstScaledExponent] = power < 0 ? ReadBack{1.0, exact} : ReadBack{exact, 1.0};
  }
  return table;
}();

// The read-back powers of both exponents of a decade d of the scaling
// (significant_digits_detail::kDecadeScalings): d and d + 1, so that the fast
// path finds them by the decade's index and the scaling's comparison, as the
// scaling power, without the exponent. The digits' carry is not needed:
// 10^7 × 10^(e - 6) is the same number as 10^6 × 10^(e + 1 - 6).
struct DecadeReadBacks {
  ReadBack forExponent[2];
};
struct ReadBacksByDecade {
  DecadeReadBacks decade[significant_digits_detail::kDecades];
};
constexpr ReadBacksByDecade kReadBacksByDecade = [] {
  ReadBacksByDecade table{};
  for (int d = significant_digits_detail::kFirstDecade; d <= significant_digits_detail::kLastDecade; ++d) {
    for (int next = 0; next <= 1; ++next) {
      table.decade[d - significant_digits_detail::kFirstDecade].forExponent[next] =
          kReadBacks.byExponent[d + next - kFirstScaledExponent];
    }
  }
  return table;
}();

inline double readBackExactly(const SignificantDigits<kDigits> &seven) {
  assert(seven.exponent >= kFirstScaledExponent && seven.exponent <= kLastScaledExponent);
  const ReadBack &power = kReadBacks.byExponent[seven.exponent - kFirstScaledExponent];
  return seven.digits * power.multiplier / power.divisor;
}

// The whole number nearest to x as scaleWithSign scaled it, 10^6 to 10^7 in
// magnitude, with the sign of x; NaN where the inline route leaves it
// undecided. Only a near half takes the magnitudes, so that the common case
// needs no copysign.
inline double nearestWithSignOrNaN(const significant_digits_detail::Scaling &scaling, double magnitude) {
  if (scaling.decided) return scaling.nearest;
  const significant_digits_detail::Scaling ofMagnitude{std::fabs(scaling.scaled), std::fabs(scaling.nearest),
                                                       scaling.exponent, false};
  const double nearHalf = significant_digits_detail::nearHalfOrNaN<kDigits>(ofMagnitude, magnitude);
  return scaling.scaled < 0.0 ? -nearHalf : nearHalf;
}

// What the inline route leaves: zeros, infinities, NaN, subnormals, the
// decades beyond exact powers, and near halves there.
double roundOtherwise(double x, const SignificantDigits<kDigits> &seven);

}  // namespace seven_digit_detail

inline constexpr int kSevenDigits = seven_digit_detail::kDigits;

// x rounded by the inline route alone, a leaf; NaN where only the exact
// route (roundToSevenDigits) decides, NaN inputs among them, so that a
// caller tests one result of all its roundings for the hand-over.
inline double roundToSevenDigitsOrNaN(double x) {
  namespace digits_detail = significant_digits_detail;
  const double magnitude = std::fabs(x);
  // The digits with the sign of x, which the read-back keeps: no copysign.
  const digits_detail::Scaling scaling = digits_detail::scaleWithSign<kSevenDigits>(x);
  // NaN for zeros, subnormals, infinities, NaN and the undecided.
  const double nearest = seven_digit_detail::nearestWithSignOrNaN(scaling, magnitude);
  // The decade's powers for the exponent the scaling chose: NaN beyond the
  // exact powers.
  const std::uint32_t index = digits_detail::decadeIndexOf(magnitude);
  const bool next = magnitude >= digits_detail::kDecadeScalings<kSevenDigits>.decade[index].nextDecade;
  const seven_digit_detail::ReadBack &power =
      seven_digit_detail::kReadBacksByDecade.decade[index].forExponent[next ? 1 : 0];
  const double multiplier = power.multiplier;
  const double divisor = power.divisor;
  return nearest * multiplier / divisor;
}

// Every double. Infinities stay; a NaN becomes the default quiet NaN with
// the sign of x, as reading "nan" or "-nan" back gives.
inline double roundToSevenDigits(double x) {
  const SignificantDigits<7> seven = significantDigits<7>(std::fabs(x));
  if (!(seven.fast && seven_digit_detail::readsBackExactly(seven.exponent))) {
    return seven_digit_detail::roundOtherwise(x, seven);
  }
  return std::copysign(seven_digit_detail::readBackExactly(seven), x);
}

}  // namespace tavrel8

#endif  // TAVREL8_SEVEN_DIGIT_ROUNDING_H
