#include "c_library_oracle.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tavrel8_test {

double scanDouble(const char *text) {
#if defined(__MINGW32__)
  // mingw-w64's sscanf misreads some seven-digit texts by an ulp
  // ("5.115832e-08"), and the system C run-time's reads no "nan" or "inf".
  // "%lf" is defined as strtod, and mingw-w64's strtod reads all of them
  // correctly rounded. (Its printf, which the oracle keeps, prints as glibc's
  // does; the run-time's rounds exact ties away from zero.)
  return std::strtod(text, nullptr);
#else
  double value = 0.0;
  std::sscanf(text, "%lf", &value);
  return value;
#endif
}

namespace {

// Seven significant digits through the decimal text.
double roundThroughText(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6e", x);
  return scanDouble(text);
}

// 10^n correctly rounded. glibc's pow(10, n) is off by one ulp at n = 23
// (an exact tie) and n = 210, while the oracle is defined with a correctly
// rounding C library; strtod of the decimal text is correctly rounded.
double powerOfTen(int n) {
  char text[32];
  std::snprintf(text, sizeof text, "1e%d", n);
  return std::strtod(text, nullptr);
}

// "%3.1e". glibc writes a NaN as "nan" or "-nan" by its sign bit and
// mingw-w64's printf drops the sign, while the sign of a NaN that arithmetic
// makes is the processor's choice (x86 sets it on 0 / 0, others do not): the
// library writes every NaN as "nan", and so does the oracle.
void printOneDecimal(char *out, std::size_t size, double x) {
  if (std::isnan(x)) {
    std::snprintf(out, size, "nan");
  } else {
    std::snprintf(out, size, "%3.1e", x);
  }
}

void formatLimitText(int exponent, int count, double limitPercent, char *out, std::size_t size) {
  const int tens = count / 10;
  const int units = count % 10;
  switch (exponent) {
    case -4:
      std::snprintf(out, size, "0.000%d%d", tens, units);
      break;
    case -3:
      std::snprintf(out, size, "0.00%d%d", tens, units);
      break;
    case -2:
      std::snprintf(out, size, " 0.0%d%d", tens, units);
      break;
    case -1:
      std::snprintf(out, size, "  0.%d%d", tens, units);
      break;
    case 0:
      std::snprintf(out, size, "%4d.%d", tens, units);
      break;
    case 1:
      std::snprintf(out, size, "%6d", count);
      break;
    default:
      printOneDecimal(out, size, limitPercent);
      break;
  }
}

void formatDeviationText(bool negative, int decade, int count, double magnitude, char *out, std::size_t size) {
  const int tens = count / 10;
  const int units = count % 10;
  if (!negative) {
    if (decade >= 1) {
      std::snprintf(out, size, ">100.0");
    } else if (decade <= -6) {
      printOneDecimal(out, size, magnitude);
    } else {
      switch (decade) {
        case -5:
          std::snprintf(out, size, " 0.000%d%d", tens, units);
          break;
        case -4:
          std::snprintf(out, size, " 0.00%d%d", tens, units);
          break;
        case -3:
          std::snprintf(out, size, "  0.0%d%d", tens, units);
          break;
        case -2:
          std::snprintf(out, size, "   0.%d%d", tens, units);
          break;
        case -1:
          std::snprintf(out, size, " %4d.%d", tens, units);
          break;
        default:
          std::snprintf(out, size, " %6d", count);
          break;
      }
    }
    return;
  }
  if (decade >= 1) {
    std::snprintf(out, size, "> -100.0");
  } else if (decade <= -6) {
    printOneDecimal(out, size, -magnitude);
  } else {
    switch (decade) {
      case -5:
        std::snprintf(out, size, "-0.000%d%d", tens, units);
        break;
      case -4:
        std::snprintf(out, size, "-0.00%d%d", tens, units);
        break;
      case -3:
        std::snprintf(out, size, " -0.0%d%d", tens, units);
        break;
      case -2:
        std::snprintf(out, size, "  -0.%d%d", tens, units);
        break;
      case -1:
        // The integer part keeps its minus sign even when it is zero.
        if (tens == 0) {
          std::snprintf(out, size, "  -0.%d", units);
        } else {
          std::snprintf(out, size, "%4d.%d", -tens, units);
        }
        break;
      default:
        std::snprintf(out, size, "%6d", -count);
        break;
    }
  }
}

}  // namespace

OracleAbsolute oracleAbsoluteCheck(double value, double reference, double limit) {
  OracleAbsolute r{};
  const double roundedValue = roundThroughText(value);
  const double roundedReference = roundThroughText(reference);
  r.deviation = std::fabs(roundedValue - roundedReference);
  r.threshold = limit * 1.000000001;
  r.verdict = (r.threshold < r.deviation) ? 1 : 0;
  return r;
}

OraclePercentage oraclePercentageCheck(double scale, double reference, double value, double limitPercent) {
  OraclePercentage r{};

  // Percentage deviation: difference, then product, then quotient.
  const double p = ((value - reference) * 100.0) / scale;
  r.percentage = p;

  // Zero, negative zero and NaN are not negative; -0 stays -0.
  const bool negative = p < 0;
  const double magnitude = negative ? -p : p;

  // Limit exponent: read after the last 'e' of the "%.2e" text; without an
  // 'e' the search ends on the first character and reads from the second.
  char limitScratch[64];
  const int length = std::snprintf(limitScratch, sizeof limitScratch, "%.2e", limitPercent);
  int i = length > 0 ? length - 1 : 0;
  while (i > 0 && limitScratch[i] != 'e') {
    --i;
  }
  r.limitExponent = std::atoi(&limitScratch[i + 1]);

  // Three leading digits: the first character overwrites the second (the
  // point of a positive limit), then read from the second on.
  limitScratch[1] = limitScratch[0];
  const int leadingDigits = std::atoi(&limitScratch[1]);
  r.limitCount = (leadingDigits + 5) / 10;

  formatLimitText(r.limitExponent, r.limitCount, limitPercent, r.limitText, sizeof r.limitText);

  // Scale to units of the limit's second significant digit and round half up.
  // The result is at least 0.5 or NaN, since the magnitude is never below 0.
  const double scaled = powerOfTen(1 - r.limitExponent) * magnitude + 0.5;

  int decade = 1;
  int count = 0;
  if (scaled >= 2147483648.0) {
    // Too large for a 32-bit count: exceeded, shown as overflow.
    r.verdict = 1;
  } else {
    if (!std::isnan(scaled)) {
      count = static_cast<int>(static_cast<std::int32_t>(scaled));
    }
    // A deviation that exists is never judged or shown as zero.
    if (count == 0 && value != reference) {
      count = 1;
    }
    r.verdict = (static_cast<double>(r.limitCount) + 1e-21 < static_cast<double>(count)) ? 1 : 0;
    // Reduce to at most two digits, rounding half up at each step; 64 bits
    // keep count + 5 from overflowing just below 2^31.
    decade = r.limitExponent - 1;
    std::int64_t wide = count;
    while (wide >= 100) {
      wide = (wide + 5) / 10;
      ++decade;
    }
    count = static_cast<int>(wide);
  }

  formatDeviationText(negative, decade, count, magnitude, r.deviationText, sizeof r.deviationText);
  return r;
}

}  // namespace tavrel8_test
