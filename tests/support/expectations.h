// What the library must answer for one input: the C-library route, with the
// library's two deliberate departures from it applied on top.
#ifndef TAVREL8_TESTS_EXPECTATIONS_H
#define TAVREL8_TESTS_EXPECTATIONS_H

#include <cmath>

#include "reference/c_library_route.h"

namespace tavrel8_test {

// A NaN deviation or threshold fails the absolute check unless the two
// values are equal as passed in (the route's NaN comparison would pass it).
inline int expectedAbsoluteVerdict(const ReferenceAbsolute &route, double value, double reference) {
  if ((std::isnan(route.deviation) || std::isnan(route.threshold)) && !(value == reference)) return 1;
  return route.verdict;
}

// A NaN percentage of differing values fails the percentage check.
inline int expectedPercentageVerdict(const ReferencePercentage &route, double value, double reference) {
  if (std::isnan(route.percentage) && value != reference) return 1;
  return route.verdict;
}

// The route has no form for a limit count of 100 at exponents -4 to -1
// (0.996 would read "  0.100"); the library prints the carried limit, which
// the limit text tests check on their own.
inline bool routeHasLimitTextFor(const ReferencePercentage &route) {
  return !(route.limitCount == 100 && route.limitExponent >= -4 && route.limitExponent <= -1);
}

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_EXPECTATIONS_H
