/* The public header as a C99 host includes it: both checks declared, the
 * buffer size usable, the typical calls and the shared cases answered. */
#include "tavrel8_math.h"

#include <stdio.h>
#include <string.h>

#include "support/host_cases.h"

static int failures = 0;

/* Counts a failure and carries on, so one run reports every failed expectation. */
static void expect(int condition, const char *what) {
  if (!condition) {
    fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

int main(void) {
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  double deviation = 0.0;
  /* Calling through pointers of the full type makes the compiler hold the header's declarations to
     these parameters and this calling convention. */
  int(TAVREL8_MATH_CALL * absoluteCheck)(double, double, double, double *) = tavrel8Math_povCheckValueAbs;
  int(TAVREL8_MATH_CALL * percentageCheck)(double, double, double, double, char *, char *) =
      tavrel8Math_povCheckValueProc;

  expect(absoluteCheck(1.23456789, 1.2345, 0.0001, &deviation) == 0, "absolute verdict");
  /* The plain difference is 6.789e-05; 6.8e-05 comes of taking the value to seven digits,
     1.234568, first. The tail is binary rounding, compared exactly. */
  expect(deviation == 6.800000000017903e-05, "absolute deviation");
  expect(absoluteCheck(1.0, 2.0, -1.0, NULL) == 1, "absolute check without a deviation");

  /* (5.1 - 5.0) * 100 / 10 is 1.0 percent, within 1.5. */
  expect(percentageCheck(10.0, 5.0, 5.1, 1.5, limitText, deviationText) == 0, "percentage verdict");
  expect(strcmp(limitText, "   1.5") == 0, "limit text");
  expect(strcmp(deviationText, "    1.0") == 0, "deviation text");
  /* 15.6 percent against 15, with NULL for both texts. */
  expect(percentageCheck(10.0, 5.0, 6.56, 15.0, NULL, NULL) == 1, "percentage check without texts");

  for (int i = 0; i < TAVREL8_CASE_COUNT(tavrel8AbsoluteCases); ++i) {
    const struct Tavrel8AbsoluteCase *c = &tavrel8AbsoluteCases[i];
    const int verdict = absoluteCheck(c->value, c->reference, c->limit, &deviation);
    /* The helper's result is added to the count, so it has to be 0 for a case that holds. */
    failures += tavrel8AbsoluteCaseFails(i, verdict, deviation);
  }
  for (int i = 0; i < TAVREL8_CASE_COUNT(tavrel8PercentageCases); ++i) {
    const struct Tavrel8PercentageCase *c = &tavrel8PercentageCases[i];
    const int verdict = percentageCheck(c->scale, c->reference, c->value, c->limitPercent, limitText, deviationText);
    failures += tavrel8PercentageCaseFails(i, verdict, limitText, deviationText);
  }

  if (failures == 0) printf("C header: both checks answer as documented\n");
  /* The count itself is not returned: a host that keeps eight bits of the status would read 256
     failures as success. */
  return failures == 0 ? 0 : 1;
}
