/*
 * The library's own time per reading, without Python: one check called for
 * each reading of a file in a plain C loop, as many passes as asked, each
 * pass timed alone. scripts/measure_python_arrays.py compiles and runs it on
 * the readings its array path checks, so that the two are compared on the
 * same mix.
 *
 * Usage: library_loop LIBRARY READINGS PASSES abs REFERENCE LIMIT
 *        library_loop LIBRARY READINGS PASSES percent SCALE REFERENCE LIMIT
 *   LIBRARY   the built library, loaded with dlopen
 *   READINGS  a file of native doubles, the values checked against the
 *             same reference, limit (and scale)
 * Prints one line per pass: the nanoseconds per reading. The percentage
 * check writes both texts, the absolute check the deviation, as the array
 * path has them written.
 */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* TAVREL8_MATH_TEXT_CAPACITY of the header. */
#define TEXT_CAPACITY 16

typedef int (*AbsCheck)(double, double, double, double *);
typedef int (*PercentCheck)(double, double, double, double, char *, char *);

static double seconds(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

int main(int argc, char **argv) {
  int percent = argc == 8 && strcmp(argv[4], "percent") == 0;
  if (!percent && !(argc == 7 && strcmp(argv[4], "abs") == 0)) {
    fprintf(stderr,
            "usage: %s LIBRARY READINGS PASSES abs REFERENCE LIMIT\n"
            "       %s LIBRARY READINGS PASSES percent SCALE REFERENCE LIMIT\n",
            argv[0], argv[0]);
    return 2;
  }
  double fixed[3];
  for (int i = 5; i < argc; ++i) fixed[i - 5] = strtod(argv[i], NULL);
  void *library = dlopen(argv[1], RTLD_NOW);
  if (library == NULL) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
  AbsCheck absCheck = (AbsCheck)dlsym(library, "tavrel8Math_povCheckValueAbs");
  PercentCheck percentCheck = (PercentCheck)dlsym(library, "tavrel8Math_povCheckValueProc");
  if (absCheck == NULL || percentCheck == NULL) {
    fprintf(stderr, "%s has not both checks\n", argv[1]);
    return 1;
  }
  FILE *file = fopen(argv[2], "rb");
  if (file == NULL) {
    perror(argv[2]);
    return 1;
  }
  fseek(file, 0, SEEK_END);
  long bytes = ftell(file);
  fseek(file, 0, SEEK_SET);
  size_t count = (size_t)bytes / sizeof(double);
  double *readings = malloc(count * sizeof(double));
  if (readings == NULL || fread(readings, sizeof(double), count, file) != count || count == 0) {
    fprintf(stderr, "cannot read the readings of %s\n", argv[2]);
    return 1;
  }
  fclose(file);
  int passes = atoi(argv[3]);
  /* The verdicts are summed and printed, so the calls are not optimised away. */
  long failed = 0;
  for (int pass = 0; pass < passes; ++pass) {
    double start = seconds();
    if (percent) {
      char limitText[TEXT_CAPACITY];
      char deviationText[TEXT_CAPACITY];
      for (size_t i = 0; i < count; ++i) {
        failed += percentCheck(fixed[0], fixed[1], readings[i], fixed[2], limitText, deviationText);
      }
    } else {
      double deviation;
      for (size_t i = 0; i < count; ++i) failed += absCheck(readings[i], fixed[0], fixed[1], &deviation);
    }
    printf("%.3f\n", (seconds() - start) * 1e9 / (double)count);
  }
  fprintf(stderr, "failed %ld\n", failed);
  free(readings);
  return 0;
}
