// Doubles printed so that a failure can be replayed exactly.
#ifndef TAVREL8_TESTS_EXACT_PRINT_H
#define TAVREL8_TESTS_EXACT_PRINT_H

#include <cstdint>
#include <cstring>
#include <string>

namespace tavrel8_test {

// "0x1.3c0ca2a5b1d5dp+0 (1.2345678899999999)": hexadecimal and 17 digits.
std::string exact(double x);

// The bit pattern, for comparisons that must tell NaNs and zeros apart.
std::uint64_t bitsOf(double x);

// The double of a bit pattern: NaNs of a chosen sign and payload. Inline, so
// that on 32-bit x86 no return through the x87 unit quiets a signalling NaN.
inline double fromBits(std::uint64_t bits) {
  double x = 0.0;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// A text with its blanks visible in a failure message: "   1.5" -> "\"   1.5\"".
std::string quoted(const char *text);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_EXACT_PRINT_H
