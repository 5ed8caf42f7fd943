/*
 * Formats doubles and texts for failure messages; 80 bytes hold both forms of a double, each at
 * most 24 characters.
 */
#include "support/exact_print.h"

#include <cstdio>
#include <cstring>

namespace tavrel8_test {

std::string exact(double x) {
  char text[80];
  std::snprintf(text, sizeof text, "%a (%.17g)", x, x);
  return text;
}

std::uint64_t bitsOf(double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

std::string quoted(const char *text) {
  return std::string("\"") + text + "\"";
}

}  // namespace tavrel8_test
