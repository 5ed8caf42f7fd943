#include "short_scientific.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "leading_digits.h"

namespace tavrel8 {
namespace {

// Two digits rounded up past 99: 9.96 prints as 1.0e+01.
constexpr int kTwoDigitCarry = 100;

char digitCharacter(int digit) {
  return static_cast<char>('0' + digit);
}

char *copy(std::string_view text, char *destination) {
  std::memcpy(destination, text.data(), text.size());
  return destination + text.size();
}

// The printing route, for every double.
char *throughText(double x, char *destination) {
  char text[32];
  const auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific, 1);
  return copy(std::string_view(text, static_cast<std::size_t>(printed.ptr - text)), destination);
}

}  // namespace

char *writeShortScientific(double x, char *destination) {
  if (x == 0.0) return copy(std::signbit(x) ? "-0.0e+00" : "0.0e+00", destination);
  const ScaledDigits two = scaledDigits<2>(std::fabs(x));
  if (!two.found()) return throughText(x, destination);
  const bool carried = static_cast<int>(two.digits) == kTwoDigitCarry;
  const int digits = carried ? kTwoDigitCarry / 10 : static_cast<int>(two.digits);
  // shift is -22 to 22, so the exponent is -21 to 24: two digits.
  const int exponent = 1 - two.shift + (carried ? 1 : 0);
  const int exponentMagnitude = exponent < 0 ? -exponent : exponent;
  char *next = destination;
  *next = '-';
  next += x < 0.0 ? 1 : 0;
  next[0] = digitCharacter(digits / 10);
  next[1] = '.';
  next[2] = digitCharacter(digits % 10);
  next[3] = 'e';
  next[4] = exponent < 0 ? '-' : '+';
  next[5] = digitCharacter(exponentMagnitude / 10);
  next[6] = digitCharacter(exponentMagnitude % 10);
  return next + 7;
}

}  // namespace tavrel8
