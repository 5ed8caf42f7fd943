/* A host program as a test station would write it: check a few measurements
 * against their limits and print a line of report for each. */
#include <stdio.h>

#include "tavrel8_math.h"

/* The initialisers below are positional, and the deviation is a percentage of scale: 5.1 against
   5.0 on a scale of 10 is 1 %. */
struct PercentageMeasurement {
  const char *name;
  double scale, reference, value, limitPercent;
};

/* Value comes before reference here, the reverse of the percentage struct; both are doubles, so a
   swap would compile silently. */
struct AbsoluteMeasurement {
  const char *name;
  double value, reference, limit;
};

/* The checks return zero for a pass. */
static const char *verdictWord(int verdict) {
  return verdict ? "FAIL" : "PASS";
}

int main(void) {
  static const struct PercentageMeasurement percentages[] = {
      {"supply voltage", 10.0, 5.0, 5.1, 1.5},
      {"gain", 10.0, 5.0, 6.56, 15.0},
      {"offset", 1.0, 0.0, 0.1049, 0.0015},
      {"idle current", 100.0, 50.0, 50.0, 1.5},
  };
  /* The last row has a zero limit and a difference of 89. */
  static const struct AbsoluteMeasurement absolutes[] = {
      {"reference resistor", 1.23456789, 1.2345, 0.0001},
      {"frequency", 1.1, 1.0, 0.1},
      {"count", 123456789.0, 123456700.0, 0.0},
  };
  size_t i;

  printf("%-20s %-7s %9s %9s\n", "percentage check", "verdict", "limit %", "dev. %");
  for (i = 0; i < sizeof percentages / sizeof percentages[0]; ++i) {
    const struct PercentageMeasurement *m = &percentages[i];
    char limitText[TAVREL8_MATH_TEXT_CAPACITY];
    char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    /* The call stands apart from printf because it fills both texts, and C leaves the order of
       evaluating arguments open. */
    const int verdict =
        tavrel8Math_povCheckValueProc(m->scale, m->reference, m->value, m->limitPercent, limitText, deviationText);
    printf("%-20s %-7s %9s %9s\n", m->name, verdictWord(verdict), limitText, deviationText);
  }

  printf("\n%-20s %-7s %s\n", "absolute check", "verdict", "deviation");
  for (i = 0; i < sizeof absolutes / sizeof absolutes[0]; ++i) {
    const struct AbsoluteMeasurement *m = &absolutes[i];
    double deviation = 0.0;
    const int verdict = tavrel8Math_povCheckValueAbs(m->value, m->reference, m->limit, &deviation);
    /* Seventeen significant digits identify a double exactly: 1.1 - 1.0 shows as
       0.10000000000000009, not 0.1. */
    printf("%-20s %-7s %.17g\n", m->name, verdictWord(verdict), deviation);
  }
  return 0;
}
