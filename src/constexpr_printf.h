// The few printf conversions the text forms are written in, evaluated at
// compile time: literal characters, "%d" and "%Nd" (right-aligned in N
// characters, padded with blanks). The forms stay readable as the format
// strings they are, and the tables made from them cost nothing at run time.
#ifndef TAVREL8_CONSTEXPR_PRINTF_H
#define TAVREL8_CONSTEXPR_PRINTF_H

#include <limits>

namespace tavrel8 {

// Room for a text of 15 characters, which is more than any form needs: the
// longest fixed-form texts, " 0.000dd" and "> -100.0", have 8.
inline constexpr int kLongestPrintedText = 15;

struct PrintedText {
  char text[kLongestPrintedText + 1] = {};  // terminated
  int length = -1;                          // -1: a conversion not supported, or no room
};

namespace constexpr_printf_detail {

constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The decimal digits of |n|, least significant first; negative n is taken
// apart digit by digit so that the most negative int needs no negation.
struct Digits {
  char digit[std::numeric_limits<int>::digits10 + 1] = {};
  int count = 0;
};
constexpr Digits digitsOf(int n) {
  Digits digits;
  do {
    const int last = n % 10;
    digits.digit[digits.count++] = static_cast<char>('0' + (last < 0 ? -last : last));
    n /= 10;
  } while (n != 0);
  return digits;
}

}  // namespace constexpr_printf_detail

// format printed with the arguments first and then second, as std::snprintf
// prints it; arguments the format does not ask for are ignored, as there.
constexpr PrintedText constexprPrintf(const char *format, int first = 0, int second = 0) {
  using namespace constexpr_printf_detail;
  PrintedText printed;
  const int arguments[] = {first, second};
  int nextArgument = 0;
  int length = 0;
  const auto put = [&](char c) {
    if (length < kLongestPrintedText) printed.text[length] = c;
    ++length;
  };
  for (const char *f = format; *f != '\0'; ++f) {
    if (*f != '%') {
      put(*f);
      continue;
    }
    int width = 0;
    for (++f; isDigit(*f); ++f) width = 10 * width + (*f - '0');
    if (*f != 'd' || nextArgument == 2) return PrintedText{};
    const int n = arguments[nextArgument++];
    const Digits digits = digitsOf(n);
    const int characters = digits.count + (n < 0 ? 1 : 0);
    for (int blank = characters; blank < width; ++blank) put(' ');
    if (n < 0) put('-');
    for (int i = digits.count - 1; i >= 0; --i) put(digits.digit[i]);
  }
  if (length > kLongestPrintedText) return PrintedText{};
  printed.length = length;
  return printed;
}

}  // namespace tavrel8

#endif  // TAVREL8_CONSTEXPR_PRINTF_H
