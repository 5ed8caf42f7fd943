// One of two doubles, picked by a comparison without a branch: for the
// selections on the fast path whose outcome random data cannot predict.
#ifndef TAVREL8_SELECT_AT_LEAST_H
#define TAVREL8_SELECT_AT_LEAST_H

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#  include <emmintrin.h>
#  define TAVREL8_SELECT_WITH_SSE2 1
#endif

namespace tavrel8 {

// atOrAbove where x >= threshold, else below (also where either is NaN).
inline double selectAtLeast(double x, double threshold, double below, double atOrAbove) {
#if defined(TAVREL8_SELECT_WITH_SSE2)
  // A compare mask and three logical operations: compilers turn the
  // conditional expression into a branch (or, with the values in a table, a
  // load that waits for the comparison). The packed compare of the zero
  // upper lanes is true and unused.
  const __m128d mask = _mm_cmple_pd(_mm_set_sd(threshold), _mm_set_sd(x));
  return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(mask, _mm_set_sd(atOrAbove)), _mm_andnot_pd(mask, _mm_set_sd(below))));
#else
  // Other processors have a conditional select that compilers use for this.
  return x >= threshold ? atOrAbove : below;
#endif
}

}  // namespace tavrel8

#endif  // TAVREL8_SELECT_AT_LEAST_H
