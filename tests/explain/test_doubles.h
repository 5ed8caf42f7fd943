// Doubles as the explain layer's tests compare and show them.
#ifndef TAVREL8_TESTS_EXPLAIN_TEST_DOUBLES_H
#define TAVREL8_TESTS_EXPLAIN_TEST_DOUBLES_H

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace tavrel8_explain {

// A double as a failure shows it, to be replayed exactly; every NaN as "nan",
// whatever its sign.
inline std::string exact(double x) {
  if (std::isnan(x)) return "nan";
  char text[80];
  std::snprintf(text, sizeof text, "%a (%.17g)", x, x);
  return text;
}

// The same bits, or both NaN, whatever their signs and payloads.
inline bool sameDouble(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace tavrel8_explain

#endif  // TAVREL8_TESTS_EXPLAIN_TEST_DOUBLES_H
