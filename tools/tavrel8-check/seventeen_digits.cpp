#include "seventeen_digits.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "decade_of_power_of_two.h"
#include "ieee_double.h"
#include "wide_multiply.h"

namespace tavrel8_check {

namespace {

constexpr int kSignificantDigits = 17;
constexpr std::uint64_t kSmallestSeventeenDigits = 10000000000000000U;  // 10^16
constexpr std::uint64_t kPastSeventeenDigits = 10 * kSmallestSeventeenDigits;
// %g writes the fixed form for decimal exponents from -4 to the precision
// less one.
constexpr int kFirstFixedExponent = -4;

// 10^p ≈ (high × 2^64 + low) × 2^(binaryExponent - 127), with
// 2^127 <= high × 2^64 + low < 2^128.
struct WidePowerOfTen {
  std::uint64_t high;
  std::uint64_t low;
  int binaryExponent;
};

constexpr WidePowerOfTen kWidePowersOfTen[] = {
#include "wide_powers_of_ten.inc"
};
constexpr int kFirstPowerOfTen = -291;
constexpr int kLastPowerOfTen = 340;
static_assert(sizeof kWidePowersOfTen / sizeof kWidePowersOfTen[0] == kLastPowerOfTen - kFirstPowerOfTen + 1);
static_assert(kWidePowersOfTen[-kFirstPowerOfTen].high == std::uint64_t{1} << 63 &&
                  kWidePowersOfTen[-kFirstPowerOfTen].low == 0 &&
                  kWidePowersOfTen[-kFirstPowerOfTen].binaryExponent == 0,
              "the entry for 10^0 sits where kFirstPowerOfTen says");
// The entries for 10^0 to 10^38 (below 2^127) are exact; the others are
// rounded down, a relative error below 2^-127.
constexpr int kLastExactPowerOfTen = 38;

// The product's error, in units of 2^-64 of the last digit: the digits stay
// below 2 × 10^17 < 2^58, so the entry's relative error of 2^-127 adds less
// than 2^(58 - 127 + 64) = 2^-5 of a unit, and cutting the product at 2^-64
// less than 1. When what rounding cuts off lies that near a half, an inexact
// entry leaves the rounding to an exact conversion, which happens about once
// in 2^61 doubles. With an exact entry every decision is exact, and true
// ties meet only exact entries: a double halfway between two 17-digit
// decimals has few binary places and lies between 1e-8 and 1e16.
constexpr std::uint64_t kUncertainUnits = 2;
static_assert(58 - 127 + 64 < 0, "the entry's error stays below a unit");

// Decoding: a finite double other than zero as a 64-bit mantissa with its
// top bit set, |value| = mantissa × 2^(e - 63), so that 2^e <= |value| <
// 2^(e + 1).
struct Binary {
  std::uint64_t mantissa;
  int e;
};

Binary decode(std::uint64_t fraction, int exponentField) {
  using tavrel8::kExponentBias;
  using tavrel8::kSignificandBits;
  if (exponentField != 0) {
    return {((std::uint64_t{1} << kSignificandBits) | fraction) << (63 - kSignificandBits),
            exponentField - kExponentBias};
  }
  // A subnormal: fraction × 2^-1074.
  Binary binary{fraction, 1 - kExponentBias - kSignificandBits + 63};
  while ((binary.mantissa >> 63) == 0) {
    binary.mantissa <<= 1;
    --binary.e;
  }
  return binary;
}

// |value| × 10^(16 - exponent), which lies in [10^16, 2 × 10^17), as
// 10^exponent <= 2^e < 10^(exponent + 1): 17 digits, or 18 when the decimal
// exponent is one more. Its whole part, and below it the remainder in units of
// 2^-64 and whether anything is left below that.
struct Scaled {
  std::uint64_t digits;
  std::uint64_t remainder;
  bool beyondRemainder;
  int exponent;
  bool exactPower;  // 10^(16 - exponent) was exact in the table
};

Scaled scaleToDigits(Binary binary) {
  const int exponent = tavrel8::decadeOfPowerOfTwo(binary.e);
  const int power = kSignificantDigits - 1 - exponent;
  const WidePowerOfTen &ten = kWidePowersOfTen[power - kFirstPowerOfTen];
  const tavrel8::WideProduct lowPart = tavrel8::multiplyWide(binary.mantissa, ten.low);
  const tavrel8::WideProduct highPart = tavrel8::multiplyWide(binary.mantissa, ten.high);
  const std::uint64_t middle = highPart.low + lowPart.high;
  const std::uint64_t top = highPart.high + (middle < highPart.low ? 1 : 0);
  // The scaled value is (top × 2^128 + middle × 2^64 + lowPart.low) ×
  // 2^(e + binaryExponent - 190); the script proves the shift between 1 and 63.
  const int shift = 62 - binary.e - ten.binaryExponent;
  Scaled scaled{};
  scaled.digits = top >> shift;
  scaled.remainder = (top << (64 - shift)) | (middle >> shift);
  scaled.beyondRemainder = (middle << (64 - shift)) != 0 || lowPart.low != 0;
  scaled.exponent = exponent;
  scaled.exactPower = power >= 0 && power <= kLastExactPowerOfTen;
  return scaled;
}

// Rounding: the 17 significant digits nearest to the scaled value, ties to
// even, digits × 10^(exponent - 16). Not certain when what rounding cuts off
// lies too near a half to be told from the product of an inexact power.
struct Decimal {
  std::uint64_t digits;  // 10^16 to 10^17 - 1
  int exponent;
  bool certain;
};

Decimal roundToSeventeenDigits(const Scaled &scaled) {
  // What rounding cuts off, against half a unit of the 17th digit, as one
  // 128-bit number: the 18th digit and the remainder, or the remainder alone.
  // Without branches, as either comes as often as the other.
  const bool eighteenDigits = scaled.digits >= kPastSeventeenDigits;
  const std::uint64_t kept = eighteenDigits ? scaled.digits / 10 : scaled.digits;
  const std::uint64_t cutHigh = scaled.digits - kept * (eighteenDigits ? 10 : 1);
  const std::uint64_t halfHigh = eighteenDigits ? 5 : 0;
  const std::uint64_t halfLow = eighteenDigits ? 0 : std::uint64_t{1} << 63;
  const std::uint64_t overLow = scaled.remainder - halfLow;
  const std::uint64_t overHigh = cutHigh - halfHigh - (scaled.remainder < halfLow ? 1 : 0);
  const bool atHalf = overHigh == 0 && overLow == 0;
  const bool above =
      (overHigh != 0 && (overHigh >> 63) == 0) || (overHigh == 0 && overLow != 0) || (atHalf && scaled.beyondRemainder);
  const bool uncertain = (overHigh == 0 && overLow <= kUncertainUnits) ||
                         (overHigh == ~std::uint64_t{0} && overLow >= ~kUncertainUnits + 1);
  const bool tie = atHalf && !scaled.beyondRemainder;
  Decimal decimal{};
  decimal.digits = kept + ((above || (tie && (kept & 1) != 0)) ? 1 : 0);
  decimal.exponent = scaled.exponent + (eighteenDigits ? 1 : 0);
  decimal.certain = !uncertain || scaled.exactPower;
  if (decimal.digits == kPastSeventeenDigits) {  // 99999999999999999.5 and above
    decimal.digits = kSmallestSeventeenDigits;
    ++decimal.exponent;
  }
  return decimal;
}

// Laying out: digits written two at a time from a table of the pairs.
struct DigitPairs {
  char text[200];
};
constexpr DigitPairs makeDigitPairs() {
  DigitPairs pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs.text[2 * i] = static_cast<char>('0' + i / 10);
    pairs.text[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}
constexpr DigitPairs kDigitPairs = makeDigitPairs();

void writeTwoDigits(char *out, std::uint32_t number) {
  std::memcpy(out, kDigitPairs.text + std::size_t{2} * number, 2);
}

void writeEightDigits(char *out, std::uint32_t number) {
  const std::uint32_t high = number / 10000;
  const std::uint32_t low = number % 10000;
  writeTwoDigits(out, high / 100);
  writeTwoDigits(out + 2, high % 100);
  writeTwoDigits(out + 4, low / 100);
  writeTwoDigits(out + 6, low % 100);
}

// Copies of a fixed length compile to a few moves; copies of a length known
// only at run time would call memcpy. The digits are therefore copied in
// pieces of 8, 16 or 17 characters, and the text cut or overwritten where it
// goes on: the digits are followed by 7 more characters to copy, and the
// text's buffer has room for a copy that starts among the last digits.
constexpr std::size_t kPaddedDigits = kSignificantDigits + 7;

// The 17 digits d.ddd × 10^exponent laid out as %g lays them out, after the
// sign. Returns the length; characters after it, up to 25 from out, are
// undefined.
int layOut(char *out, std::uint64_t digits, int exponent) {
  constexpr std::uint64_t kTenToEight = 100000000;
  char text[kPaddedDigits];
  std::memcpy(text + kPaddedDigits - 8, "00000000", 8);
  const auto leading = static_cast<std::uint32_t>(digits / kTenToEight);
  text[0] = static_cast<char>('0' + leading / kTenToEight);
  writeEightDigits(text + 1, leading % static_cast<std::uint32_t>(kTenToEight));
  writeEightDigits(text + 9, static_cast<std::uint32_t>(digits % kTenToEight));
  int length = kSignificantDigits;
  while (text[length - 1] == '0') --length;  // the first digit is never 0

  if (exponent >= 0 && exponent < kSignificantDigits) {  // "123.45"
    const int whole = exponent + 1;
    std::memcpy(out, text, kSignificantDigits);
    if (length <= whole) return whole;
    out[whole] = '.';
    // 17 - whole digits after the point: 8 or fewer when whole >= 9.
    if (whole >= 9) {
      std::memcpy(out + whole + 1, text + whole, 8);
    } else {
      std::memcpy(out + whole + 1, text + whole, 16);
    }
    return length + 1;
  }
  if (exponent < 0 && exponent >= kFirstFixedExponent) {  // "0.00012345"
    std::memcpy(out, "0.000", 5);
    std::memcpy(out + 1 - exponent, text, kSignificantDigits);
    return 1 - exponent + length;
  }
  out[0] = text[0];  // "1.2345e-05"
  out[1] = '.';
  std::memcpy(out + 2, text + 1, kSignificantDigits - 1);
  char *tail = out + (length > 1 ? length + 1 : 1);
  *tail++ = 'e';
  *tail++ = exponent < 0 ? '-' : '+';
  auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  if (magnitude >= 100) {
    *tail++ = static_cast<char>('0' + magnitude / 100);
    magnitude %= 100;
  }
  writeTwoDigits(tail, magnitude);
  return static_cast<int>(tail + 2 - out);
}

std::string_view written(const char *buffer, const char *end) {
  return {buffer, static_cast<std::size_t>(end - buffer)};
}

std::string_view writeWord(char *buffer, const char *word) {
  const std::size_t length = std::strlen(word);
  std::memcpy(buffer, word, length);
  return {buffer, length};
}

// Exact for every double, and slower: for the rare remainder too near a half.
std::string_view writeThroughToChars(double value, char *buffer) {
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + kSeventeenDigitsCapacity, value, std::chars_format::general, kSignificantDigits);
  return written(buffer, result.ptr);
}

}  // namespace

// Decode, round, lay out; the words, the sign and zero first.
std::string_view writeSeventeenDigits(double value, char *buffer) {
  const std::uint64_t bits = tavrel8::bitsOfDouble(value);
  const bool negative = (bits >> 63) != 0;
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << tavrel8::kSignificandBits) - 1);
  const int exponentField = tavrel8::exponentField(value);
  if (exponentField == tavrel8::kNonFiniteExponentField) {
    if (fraction != 0) return writeWord(buffer, "nan");
    return writeWord(buffer, negative ? "-inf" : "inf");
  }
  char *out = buffer;
  if (negative) *out++ = '-';
  if (exponentField == 0 && fraction == 0) {
    *out++ = '0';
    return written(buffer, out);
  }
  const Decimal decimal = roundToSeventeenDigits(scaleToDigits(decode(fraction, exponentField)));
  if (!decimal.certain) return writeThroughToChars(value, buffer);
  return written(buffer, out + layOut(out, decimal.digits, decimal.exponent));
}

}  // namespace tavrel8_check
