// The C-library oracle of the two deviation checks, used only by the tests.
//
// It computes both checks one operation at a time through the C library
// (snprintf, sscanf, atoi, fabs and a power of ten) with the same format
// strings, so the library can be compared with it bit for bit and character
// for character. It is deliberately plain and unoptimised: its worth is that
// it is independent of the library and easy to check by reading.
//
// The verdicts are the unmended ones: a comparison involving NaN gives 0, and
// a limit count of 100 at limit exponents -4..-1 is printed as the two-digit
// forms make it (e.g. "  0.100"). The intermediate values are exposed so that
// a test can recognise those cases. A NaN in the exponential forms is
// written "nan", whatever its sign, as the library writes it.
//
// The decimal round trips assume the process runs in the "C" locale.
#ifndef TAVREL8_TESTS_ORACLE_C_LIBRARY_ORACLE_H
#define TAVREL8_TESTS_ORACLE_C_LIBRARY_ORACLE_H

namespace tavrel8_test {

// text read with "%lf", through a C library that reads it correctly rounded.
double scanDouble(const char *text);

struct OracleAbsolute {
  int verdict;       // 1 when threshold < deviation, else 0 (NaN gives 0)
  double deviation;  // |rounded value - rounded reference|
  double threshold;  // limit * 1.000000001
};

OracleAbsolute oracleAbsoluteCheck(double value, double reference, double limit);

struct OraclePercentage {
  int verdict;        // decided on the counts, before the reduction
  double percentage;  // ((value - reference) * 100) / scale
  int limitExponent;  // decimal exponent of the "%.2e" limit text
  int limitCount;     // limit rounded to two significant digits, 0..100
  char limitText[64];
  char deviationText[64];
};

OraclePercentage oraclePercentageCheck(double scale, double reference, double value, double limitPercent);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_ORACLE_C_LIBRARY_ORACLE_H
