// The sign of a × b - c without rounding error, from plain double
// operations (no fused multiply-add, which the build turns off).
#ifndef TAVREL8_EXACT_PRODUCT_H
#define TAVREL8_EXACT_PRODUCT_H

#include <cassert>
#include <cmath>

namespace tavrel8 {

// 2^27 + 1: multiplying by it splits a 53-bit significand into a high part
// of 26 bits and a low part of 26 bits and a sign (Veltkamp), so that every
// partial product below is exact.
inline constexpr double kSplitter = 134217729.0;

struct SplitDouble {
  double high, low;
};

inline SplitDouble split(double a) {
  const double scaled = kSplitter * a;
  const double high = scaled - (scaled - a);
  return {high, a - high};
}

// Far enough from overflow that the splitting (× 2^27) and the partial
// products stay finite, and from underflow that the last bit of the
// smallest partial product (about 2^-105 × p) is still a multiple of 2^-1074.
inline constexpr double kLargestSplitProduct = 0x1p995;
inline constexpr double kSmallestSplitProduct = 0x1p-969;

// a × b - c, rounded once, so with the sign of the exact value and zero only
// when it is zero. Dekker's product: a × b = p + error exactly, provided
// nothing overflows or underflows; p - c is exact by Sterbenz's lemma when
// c / 2 <= p <= 2 × c, which the callers guarantee.
inline double productMinus(double a, double b, double c) {
  const double p = a * b;
  assert(c / 2.0 <= p && p <= 2.0 * c);
  assert(std::fabs(p) <= kLargestSplitProduct && std::fabs(p) >= kSmallestSplitProduct);
  assert(std::fabs(a) <= kLargestSplitProduct && std::fabs(b) <= kLargestSplitProduct);
  const SplitDouble x = split(a);
  const SplitDouble y = split(b);
  const double error = ((x.high * y.high - p) + x.high * y.low + x.low * y.high) + x.low * y.low;
  return (p - c) + error;
}

}  // namespace tavrel8

#endif  // TAVREL8_EXACT_PRODUCT_H
