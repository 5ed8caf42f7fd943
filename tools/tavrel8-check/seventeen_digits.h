// printf's "%.17g" without printf: the text the checker gives every
// deviation, difference and percentage, which reads back to the same double.
#ifndef TAVREL8_CHECK_SEVENTEEN_DIGITS_H
#define TAVREL8_CHECK_SEVENTEEN_DIGITS_H

#include <cstddef>
#include <string_view>

namespace tavrel8_check {

// The room the writer needs: the longest text, "-1.2345678901234567e-308",
// is 24 characters, and the digits are copied in pieces of a fixed length
// that may reach 2 further.
constexpr std::size_t kSeventeenDigitsCapacity = 26;

// Writes into buffer, which holds kSeventeenDigitsCapacity characters, what
// glibc's printf("%.17g") writes in the C locale, byte for byte: the exact
// binary value rounded to 17 significant digits, ties to even; trailing zeros
// and a bare point dropped; the exponent form, with at least two exponent
// digits, below 1e-4 and from 1e17 on: "6.8000000000179028e-05", "100",
// "0.10000000000000001", "1e+22", "-0". Infinities are "inf" and "-inf",
// and every NaN is "nan", whatever its sign. The view is of
// buffer.
std::string_view writeSeventeenDigits(double value, char *buffer);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_SEVENTEEN_DIGITS_H
