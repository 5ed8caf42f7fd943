/* The host cases (support/host_case_tables.h) with the checking of one
 * result against them, printed through the C library. */
#ifndef TAVREL8_TESTS_HOST_CASES_H
#define TAVREL8_TESTS_HOST_CASES_H

#include <stdio.h>
#include <string.h>

#include "support/host_case_tables.h"

/* Both NaN, or the same bits. (x != x tests for NaN: some C libraries'
 * isnan macros warn under -Wconversion.) */
static int tavrel8SameDouble(double a, double b) {
  if (a != a || b != b) return a != a && b != b;
  return memcmp(&a, &b, sizeof a) == 0;
}

/* Checks one absolute case with the given result; prints and counts a
 * difference. */
static int tavrel8AbsoluteCaseFails(int index, int verdict, double deviation) {
  const struct Tavrel8AbsoluteCase *c = &tavrel8AbsoluteCases[index];
  if (verdict == c->verdict && tavrel8SameDouble(deviation, c->deviation)) return 0;
  fprintf(stderr, "absolute case %d (%a, %a, %a): verdict %d deviation %a (%.17g), expected %d %a (%.17g)\n", index,
          c->value, c->reference, c->limit, verdict, deviation, deviation, c->verdict, c->deviation, c->deviation);
  return 1;
}

static int tavrel8PercentageCaseFails(int index, int verdict, const char *limitText, const char *deviationText) {
  const struct Tavrel8PercentageCase *c = &tavrel8PercentageCases[index];
  if (verdict == c->verdict && strcmp(limitText, c->limitText) == 0 && strcmp(deviationText, c->deviationText) == 0) {
    return 0;
  }
  fprintf(stderr, "percentage case %d (%a, %a, %a, %a): %d \"%s\" \"%s\", expected %d \"%s\" \"%s\"\n", index, c->scale,
          c->reference, c->value, c->limitPercent, verdict, limitText, deviationText, c->verdict, c->limitText,
          c->deviationText);
  return 1;
}

#endif /* TAVREL8_TESTS_HOST_CASES_H */
