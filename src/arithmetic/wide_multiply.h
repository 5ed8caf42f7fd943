// The full 128-bit product of two 64-bit numbers, through the compiler's
// 128-bit integers where it has them and from 32-bit halves elsewhere
// (32-bit x86 and Arm, 32-bit Windows).
#ifndef TAVREL8_WIDE_MULTIPLY_H
#define TAVREL8_WIDE_MULTIPLY_H

#include <cstdint>

namespace tavrel8 {

struct WideProduct {
  std::uint64_t high;
  std::uint64_t low;
};

// Four 32 × 32-bit products; each sum below stays within 64 bits, as
// (2^32 - 1)^2 + 2 × (2^32 - 1) = 2^64 - 1.
inline WideProduct multiplyWidePortable(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLowHalf = 0xffffffffU;
  const std::uint64_t aLow = a & kLowHalf;
  const std::uint64_t aHigh = a >> 32;
  const std::uint64_t bLow = b & kLowHalf;
  const std::uint64_t bHigh = b >> 32;
  const std::uint64_t lowLow = aLow * bLow;
  const std::uint64_t lowHigh = aLow * bHigh;
  const std::uint64_t highLow = aHigh * bLow;
  const std::uint64_t highHigh = aHigh * bHigh;
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLowHalf) + (highLow & kLowHalf);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kLowHalf)};
}

inline WideProduct multiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
  return multiplyWidePortable(a, b);
#endif
}

}  // namespace tavrel8

#endif  // TAVREL8_WIDE_MULTIPLY_H
