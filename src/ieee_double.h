// Every result of this library is defined by IEEE double arithmetic, each
// operation rounded to nearest on its own, in the order the code gives. This
// header refuses to build under settings that would compute something else.
// (Fused multiply-add contraction cannot be detected here: the build turns
// it off with -ffp-contract=off or the compiler's equivalent.)
#ifndef TAVREL8_IEEE_DOUBLE_H
#define TAVREL8_IEEE_DOUBLE_H

#include <cfloat>
#include <limits>

#if defined(__FAST_MATH__)
#  error "tavrel8_math must not be built with fast-math: it reorders and contracts double arithmetic"
#endif

#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#  error "tavrel8_math must not be built with finite-math-only: NaN and infinities are valid inputs"
#endif

// 0 means every double expression is evaluated in double; x87 builds (2) keep
// extended precision in registers and must use -msse2 -mfpmath=sse instead.
#if defined(FLT_EVAL_METHOD)
static_assert(FLT_EVAL_METHOD == 0, "tavrel8_math needs double arithmetic evaluated in double (SSE2 on x86)");
#elif defined(_M_IX86) && (!defined(_M_IX86_FP) || _M_IX86_FP < 2)
#  error "tavrel8_math needs double arithmetic evaluated in double: build with /arch:SSE2"
#endif
static_assert(std::numeric_limits<double>::is_iec559, "tavrel8_math needs IEEE 754 binary64 doubles");

#endif  // TAVREL8_IEEE_DOUBLE_H
