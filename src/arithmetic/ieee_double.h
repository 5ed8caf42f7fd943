// Every result of this library is defined by IEEE double arithmetic, each
// operation rounded to nearest on its own, in the order the code gives. This
// header refuses to build under settings that would compute something else,
// and is the one place that reads a double's bits.
// (Fused multiply-add contraction cannot be detected here: the build turns
// it off with -ffp-contract=off or the compiler's equivalent.)
#ifndef TAVREL8_IEEE_DOUBLE_H
#define TAVREL8_IEEE_DOUBLE_H

#include <cfloat>
#include <cstdint>
#include <cstring>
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

namespace tavrel8 {

// A normal double with exponent field f lies in [2^(f - 1023), 2^(f - 1022)).
inline constexpr int kExponentBias = 1023;
// The field of infinities and NaNs; zeros and subnormals have field 0.
inline constexpr int kNonFiniteExponentField = 0x7ff;
inline constexpr int kSignificandBits = 52;

// The 11-bit exponent field, whatever the sign: 0 to 2047.
inline int exponentField(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return static_cast<int>((bits >> kSignificandBits) & static_cast<std::uint64_t>(kNonFiniteExponentField));
}

inline std::uint64_t bitsOfDouble(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline double doubleOfBits(std::uint64_t bits) {
  double x = 0.0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Half the spacing of the doubles around a positive normal x whose exponent
// field is above 53: 2^(b - 53) for x in [2^b, 2^(b + 1)).
inline double halfSpacingAt(double x) {
  const std::uint64_t field = static_cast<std::uint64_t>(exponentField(x)) - (kSignificandBits + 1);
  const std::uint64_t bits = field << kSignificandBits;
  double half = 0.0;
  std::memcpy(&half, &bits, sizeof half);
  return half;
}

// Is x ± 2^b? Below such a double the spacing halves.
inline bool isPowerOfTwo(double x) {
  return (bitsOfDouble(x) & ((std::uint64_t{1} << kSignificandBits) - 1)) == 0;
}

}  // namespace tavrel8

#endif  // TAVREL8_IEEE_DOUBLE_H
