// What the library must answer for one input: the C-library oracle, with the
// library's deliberate departures from it applied on top.
#ifndef TAVREL8_TESTS_EXPECTATIONS_H
#define TAVREL8_TESTS_EXPECTATIONS_H

#include <cmath>

#include "oracle/c_library_oracle.h"

namespace tavrel8_test {

// A NaN deviation or threshold fails the absolute check unless the two
// values are equal as passed in (the oracle's NaN comparison would pass it).
inline int expectedAbsoluteVerdict(const OracleAbsolute &oracle, double value, double reference) {
  if ((std::isnan(oracle.deviation) || std::isnan(oracle.threshold)) && !(value == reference)) return 1;
  return oracle.verdict;
}

// A NaN percentage of differing values fails the percentage check.
inline int expectedPercentageVerdict(const OraclePercentage &oracle, double value, double reference) {
  if (std::isnan(oracle.percentage) && value != reference) return 1;
  return oracle.verdict;
}

// A NaN percentage of differing values reads "nan" whatever the limit's
// form: the oracle counts it 1, a deviation that was never measured.
inline const char *expectedDeviationText(const OraclePercentage &oracle, double value, double reference) {
  if (std::isnan(oracle.percentage) && value != reference) return "nan";
  return oracle.deviationText;
}

// The oracle has no form for a limit count of 100 at exponents -4 to -1
// (0.996 would read "  0.100"); the library prints the carried limit, which
// the limit text tests check on their own.
inline bool oracleHasLimitTextFor(const OraclePercentage &oracle) {
  return !(oracle.limitCount == 100 && oracle.limitExponent >= -4 && oracle.limitExponent <= -1);
}

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_EXPECTATIONS_H
