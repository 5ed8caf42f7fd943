#include "quick_decimal.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstring>

// One route below is a single IEEE multiplication or division, which must be
// rounded once, to double: not reordered, and not kept in x87 extended
// precision, which would round it twice (4.886935e24 would read one ulp too
// high). The build pins this (tavrel8_pin_floating_point); these refuse the
// settings that break it.
#if defined(__FAST_MATH__)
#  error "the checker's number reader must not be built with fast-math"
#endif
#if defined(FLT_EVAL_METHOD)
static_assert(FLT_EVAL_METHOD == 0, "the checker's number reader needs double arithmetic in double (SSE2 on x86)");
#elif defined(_M_IX86) && (!defined(_M_IX86_FP) || _M_IX86_FP < 2)
#  error "the checker's number reader needs double arithmetic in double: build with /arch:SSE2"
#endif

namespace tavrel8_check {

namespace {

// A decimal is read here as digits × 10^exponent, with
// - up to 19 significant digits, which always sum in 64 bits without
//   overflow (10^19 - 1 < 2^64); more are left to from_chars;
constexpr std::ptrdiff_t kMostSummedDigits = 19;
// - an exponent from -22 to 22, where 10^exponent is an exact double
//   (10^22 = 2^22 × 5^22, and 5^22 < 2^53 < 5^23) and 5^|exponent| fits in
//   52 bits.
constexpr int kLargestPowerOfTen = 22;
// Exponent digits stop adding up here, far outside that range, so that no
// run of them overflows.
constexpr int kExponentCeiling = 100000;

// Every integer up to 2^53 is a double (a double has 53 significant bits):
// such digits and 10^exponent are both exact, and one correctly rounded
// multiplication or division gives the nearest double.
constexpr std::uint64_t kLargestExactDigits = std::uint64_t{1} << 53;
constexpr double kExactPowersOfTen[kLargestPowerOfTen + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Digits above 2^53 (16 to 19 of them) are rounded in integers instead: digits ×
// 5^exponent × 2^exponent, the power of five taken to 128 bits.
constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentBias = 1023;

struct Wide {
  std::uint64_t high, low;
};

Wide product(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
  const unsigned __int128 full = static_cast<unsigned __int128>(a) * b;
  return {static_cast<std::uint64_t>(full >> 64), static_cast<std::uint64_t>(full)};
#else
  constexpr std::uint64_t kLowHalf = 0xFFFFFFFF;
  const std::uint64_t lowLow = (a & kLowHalf) * (b & kLowHalf);
  const std::uint64_t lowHigh = (a & kLowHalf) * (b >> 32);
  const std::uint64_t highLow = (a >> 32) * (b & kLowHalf);
  const std::uint64_t highHigh = (a >> 32) * (b >> 32);
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLowHalf) + (highLow & kLowHalf);  // < 3 × 2^32
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32), (middle << 32) | (lowLow & kLowHalf)};
#endif
}

int leadingZeros(std::uint64_t x) {  // x != 0
#if defined(__GNUC__)
  return __builtin_clzll(x);
#else
  int zeros = 0;
  for (; (x >> 63) == 0; x <<= 1) ++zeros;
  return zeros;
#endif
}

// 5^q × 2^scale in [2^127, 2^128): exact for q >= 0 (5^q < 2^52), rounded
// up (by less than one) for q < 0.
struct ScaledPowerOfFive {
  Wide scaled;
  int scale;
};

constexpr int bitLength(std::uint64_t x) {
  int length = 0;
  for (; x != 0; x >>= 1) ++length;
  return length;
}

constexpr ScaledPowerOfFive scaledPowerOfFive(int q) {
  std::uint64_t power = 1;
  for (int i = 0; i < (q < 0 ? -q : q); ++i) power *= 5;
  const int length = bitLength(power);
  if (q >= 0) return {{power << (64 - length), 0}, 128 - length};
  // 2^(127 + length) / 5^-q by long division, a bit at a time; the
  // remainder stays below 5^-q < 2^52.
  const int scale = 127 + length;
  std::uint64_t remainder = 1;
  Wide quotient{0, 0};
  for (int i = 0; i < scale; ++i) {
    remainder <<= 1;
    const bool bit = remainder >= power;
    if (bit) remainder -= power;
    quotient = {(quotient.high << 1) | (quotient.low >> 63), (quotient.low << 1) | (bit ? 1 : 0)};
  }
  // No power of five divides a power of two: always round up.
  quotient.low += 1;
  if (quotient.low == 0) quotient.high += 1;
  return {quotient, scale};
}

struct ScaledPowersOfFive {
  ScaledPowerOfFive byExponent[2 * kLargestPowerOfTen + 1];
  constexpr ScaledPowersOfFive() : byExponent{} {
    for (int q = -kLargestPowerOfTen; q <= kLargestPowerOfTen; ++q) {
      byExponent[q + kLargestPowerOfTen] = scaledPowerOfFive(q);
    }
  }
  const ScaledPowerOfFive &operator[](int q) const { return byExponent[q + kLargestPowerOfTen]; }
};
constexpr ScaledPowersOfFive kScaledPowersOfFive;
// 2^130 / 5 = 0.8 × 2^128, rounded up.
static_assert(kScaledPowersOfFive.byExponent[kLargestPowerOfTen - 1].scaled.high == 0xCCCCCCCCCCCCCCCC &&
                  kScaledPowersOfFive.byExponent[kLargestPowerOfTen - 1].scaled.low == 0xCCCCCCCCCCCCCCCD &&
                  kScaledPowersOfFive.byExponent[kLargestPowerOfTen - 1].scale == 130,
              "5^-1 scaled to 128 bits");

// The nearest double to digits × 10^exponent, digits above 2^53 (and below
// 2^64), where its rounding is certain; false in the rare case it is not.
bool roundInIntegers(std::uint64_t digits, int exponent, bool negative, double &nearest) {
  const int zeros = leadingZeros(digits);
  const std::uint64_t normalized = digits << zeros;  // in [2^63, 2^64)
  const ScaledPowerOfFive &power = kScaledPowersOfFive[exponent];
  // z = normalized × power.scaled, in [2^190, 2^192), from bit 64 up; the
  // exact normalized × 5^exponent × 2^scale lies less than 2^64 below it.
  const Wide lowProduct = product(normalized, power.scaled.low);
  const Wide highProduct = product(normalized, power.scaled.high);
  const std::uint64_t middle = highProduct.low + lowProduct.high;
  const std::uint64_t top = highProduct.high + (middle < lowProduct.high ? 1 : 0);
  // The 54 leading bits of z are the double's 53 and the rounding bit. With
  // the bits below them worth at least 2^64, the exact product lies strictly
  // between the same two multiples of the rounding bit as z: no tie, and the
  // rounding bit alone decides. Else from_chars does.
  const int leadingBit = static_cast<int>(top >> 63);  // bit 191 rather than 190
  const int bitsBelowRounding = 9 + leadingBit;
  const std::uint64_t below = top & ((std::uint64_t{1} << bitsBelowRounding) - 1);
  if (below == 0 && middle == 0) return false;
  const std::uint64_t withRoundingBit = top >> bitsBelowRounding;
  std::uint64_t mantissa = (withRoundingBit >> 1) + (withRoundingBit & 1);
  // mantissa × 2^binaryExponent: z's weight, over 2^scale and 2^zeros, times
  // the 2^exponent of 10^exponent.
  int binaryExponent = 138 + leadingBit - power.scale - zeros + exponent;
  if (mantissa == kLargestExactDigits) {  // rounded up to the next power of two
    mantissa >>= 1;
    ++binaryExponent;
  }
  // Between 2^53 × 10^-22 and 2^64 × 10^22: a normal double.
  const std::uint64_t bits =
      (std::uint64_t{negative} << 63) |
      (static_cast<std::uint64_t>(binaryExponent + kDoubleFractionBits + kDoubleExponentBias) << kDoubleFractionBits) |
      (mantissa - (std::uint64_t{1} << kDoubleFractionBits));
  std::memcpy(&nearest, &bits, sizeof nearest);
  return true;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::uint64_t digitOf(char c) {
  return static_cast<std::uint64_t>(c - '0');
}

// Appends the digits from p on to `digits`; returns where they end. Past 19
// digits the sum wraps (922337203685477580800 to zero), and the caller,
// counting them, drops it.
const char *appendDigits(const char *p, const char *end, std::uint64_t &digits) {
  std::uint64_t sum = digits;
  for (; p != end && isDigit(*p); ++p) sum = sum * 10 + digitOf(*p);
  digits = sum;
  return p;
}

// Leading zeros, also after the point, are neither summed nor counted:
// 0.000123 has three significant digits.
const char *skipZeros(const char *p, const char *end) {
  while (p != end && *p == '0') ++p;
  return p;
}

double withSign(double magnitude, bool negative) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &magnitude, sizeof bits);
  bits |= std::uint64_t{negative} << 63;
  std::memcpy(&magnitude, &bits, sizeof bits);
  return magnitude;
}

}  // namespace

bool readQuickDecimal(std::string_view text, double &nearest) {
  const char *p = text.data();
  const char *const end = p + text.size();
  // Without branches where the texts of a column differ at random.
  const bool negative = p != end && *p == '-';
  p += negative;

  std::uint64_t digits = 0;
  const char *const integerStart = p;
  const char *significantStart = skipZeros(p, end);
  p = appendDigits(significantStart, end, digits);
  std::ptrdiff_t significantDigits = p - significantStart;
  bool anyDigit = p != integerStart;
  std::ptrdiff_t exponent = 0;
  if (p != end && *p == '.') {
    const char *const fractionStart = ++p;
    significantStart = significantDigits == 0 ? skipZeros(p, end) : p;
    p = appendDigits(significantStart, end, digits);
    significantDigits += p - significantStart;
    exponent = fractionStart - p;
    anyDigit = anyDigit || p != fractionStart;
  }
  if (!anyDigit) return false;

  if (p != end && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negativeExponent = p != end && *p == '-';
    if (p != end && (*p == '-' || *p == '+')) ++p;
    const char *const exponentStart = p;
    int written = 0;
    for (; p != end && isDigit(*p); ++p) {
      if (written < kExponentCeiling) written = written * 10 + static_cast<int>(digitOf(*p));
    }
    if (p == exponentStart) return false;  // "1e", "1e+": not the whole text
    exponent += negativeExponent ? -written : written;
  }
  if (p != end || significantDigits > kMostSummedDigits) return false;
  if (exponent < -kLargestPowerOfTen || exponent > kLargestPowerOfTen) return false;

  if (digits > kLargestExactDigits) return roundInIntegers(digits, static_cast<int>(exponent), negative, nearest);
  // Through a signed integer: on 32-bit x86 that is one exact x87 load.
  const double exactDigits = static_cast<double>(static_cast<std::int64_t>(digits));
  const double magnitude =
      exponent < 0 ? exactDigits / kExactPowersOfTen[-exponent] : exactDigits * kExactPowersOfTen[exponent];
  nearest = withSign(magnitude, negative);  // "-0" is -0
  return true;
}

}  // namespace tavrel8_check
