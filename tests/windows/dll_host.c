/* A Windows host as the library's users write one: it loads tavrel8_math.dll
 * by its file name at run time, looks both checks up by name and calls them
 * through __stdcall function pointers. It checks the answers to the shared
 * cases, a million calls in a row (a calling-convention mismatch leaves the
 * stack pointer off by each call's arguments, which corrupts or exhausts the
 * stack long before), the exports by ordinal, and the version record.
 *
 * Built as plain C with the compiler's default floating-point settings, as a
 * host would be: on 32-bit x86 that is the x87 unit. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include "support/host_cases.h"

typedef int(__stdcall *AbsoluteCheck)(double value, double reference, double limit, double *deviation);
typedef int(__stdcall *PercentageCheck)(double scale, double reference, double value, double limitPercent,
                                        char *limitText, char *deviationText);

/* Enough calls that a stack pointer off by 28 or 40 bytes per call leaves the
 * 1 MiB main-thread stack of a Windows program. */
#define TAVREL8_HOST_CALLS 1000000

/* The text buffer size the library's header documents as always enough. */
#define TAVREL8_HOST_TEXT_SIZE 16

static const char kLibraryName[] = "tavrel8_math.dll";

static int failures = 0;

static void expect(int condition, const char *what) {
  if (!condition) {
    fprintf(stderr, "failed: %s\n", what);
    ++failures;
  }
}

static int checkCase(AbsoluteCheck absoluteCheck, PercentageCheck percentageCheck, long call) {
  const int absoluteIndex = (int)(call % TAVREL8_CASE_COUNT(tavrel8AbsoluteCases));
  const int percentageIndex = (int)(call % TAVREL8_CASE_COUNT(tavrel8PercentageCases));
  const struct Tavrel8AbsoluteCase *a = &tavrel8AbsoluteCases[absoluteIndex];
  const struct Tavrel8PercentageCase *p = &tavrel8PercentageCases[percentageIndex];
  char limitText[TAVREL8_HOST_TEXT_SIZE];
  char deviationText[TAVREL8_HOST_TEXT_SIZE];
  double deviation = 0.0;
  int verdict = absoluteCheck(a->value, a->reference, a->limit, &deviation);
  int failed = tavrel8AbsoluteCaseFails(absoluteIndex, verdict, deviation);
  verdict = percentageCheck(p->scale, p->reference, p->value, p->limitPercent, limitText, deviationText);
  failed += tavrel8PercentageCaseFails(percentageIndex, verdict, limitText, deviationText);
  return failed;
}

static void checkManyCalls(AbsoluteCheck absoluteCheck, PercentageCheck percentageCheck) {
  long call;
  int failed = 0;
  for (call = 0; call < TAVREL8_HOST_CALLS && failed == 0; ++call) {
    failed = checkCase(absoluteCheck, percentageCheck, call);
  }
  expect(failed == 0, "every call answers as the Linux library does");
}

#if defined(__GNUC__) && defined(__i386__)
/* The callee may use every caller-saved register; xmm exist only with SSE. */
#  if defined(__SSE__)
#    define TAVREL8_HOST_XMM_CLOBBERS , "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7"
#  else
#    define TAVREL8_HOST_XMM_CLOBBERS
#  endif

/* Bytes of arguments the callee removed: pushes 'words' zero words (zero
 * doubles and null pointers), calls, and measures the stack pointer. The
 * caller's stack is then off 16-byte alignment, as an x87 host's may be. */
static int bytesRemovedByCallee(void (*function)(void), int words) {
  int removed;
  __asm__ volatile(
      "movl %%esp, %%esi\n\t"
      "movl %[words], %%ecx\n"
      "1:\n\t"
      "pushl $0\n\t"
      "loop 1b\n\t"
      "movl %%esp, %%edi\n\t"
      "call *%[function]\n\t"
      "movl %%esp, %%eax\n\t"
      "subl %%edi, %%eax\n\t"
      "movl %%esi, %%esp\n\t"
      : "=a"(removed)
      : [function] "b"(function), [words] "r"(words)
      : "ecx", "edx", "esi", "edi", "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)",
        "st(7)" TAVREL8_HOST_XMM_CLOBBERS);
  return removed;
}

static void checkCalleeRemovesArguments(FARPROC absoluteCheck, FARPROC percentageCheck) {
  /* three doubles and a pointer; four doubles and two pointers */
  expect(bytesRemovedByCallee((void (*)(void))absoluteCheck, 7) == 28, "the absolute check removes 28 bytes");
  expect(bytesRemovedByCallee((void (*)(void))percentageCheck, 10) == 40, "the percentage check removes 40 bytes");
}
#endif

static void expectVersionString(const void *record, const char *name, const char *expected) {
  char path[128];
  char *value = NULL;
  UINT length = 0;
  snprintf(path, sizeof path, "\\StringFileInfo\\040904B0\\%s", name);
  if (!VerQueryValueA(record, path, (void **)&value, &length) || strcmp(value, expected) != 0) {
    fprintf(stderr, "version record: %s is \"%s\", not \"%s\"\n", name, value ? value : "(none)", expected);
    ++failures;
  }
}

/* The project's version, major and minor in the high word, patch and 0 in
 * the low one. */
static const DWORD kVersionHigh = MAKELONG(TAVREL8_VERSION_MINOR, TAVREL8_VERSION_MAJOR);
static const DWORD kVersionLow = MAKELONG(0, TAVREL8_VERSION_PATCH);

static void checkVersionRecord(HMODULE library) {
  static char record[8192];
  char path[MAX_PATH];
  VS_FIXEDFILEINFO *fixed = NULL;
  UINT length = 0;
  DWORD size;
  expect(GetModuleFileNameA(library, path, sizeof path) > 0, "the DLL's path is known");
  size = GetFileVersionInfoSizeA(path, NULL);
  expect(size > 0 && size <= sizeof record, "the DLL carries a version record");
  if (size == 0 || size > sizeof record || !GetFileVersionInfoA(path, 0, sizeof record, record)) return;
  expect(VerQueryValueA(record, "\\", (void **)&fixed, &length) && length >= sizeof *fixed, "fixed version info");
  if (fixed == NULL) return;
  expect(fixed->dwFileVersionMS == kVersionHigh && fixed->dwFileVersionLS == kVersionLow, "file version");
  expect(fixed->dwProductVersionMS == kVersionHigh && fixed->dwProductVersionLS == kVersionLow, "product version");
  expectVersionString(record, "FileVersion", TAVREL8_VERSION_TEXT);
  expectVersionString(record, "ProductVersion", TAVREL8_VERSION_TEXT);
  expectVersionString(record, "FileDescription", "tavrel8_math");
  expectVersionString(record, "InternalName", "tavrel8_math");
}

int main(void) {
  HMODULE library = LoadLibraryA(kLibraryName);
  FARPROC absolute, percentage;
  if (library == NULL) {
    fprintf(stderr, "cannot load %s (error %lu)\n", kLibraryName, (unsigned long)GetLastError());
    return 1;
  }
  absolute = GetProcAddress(library, "tavrel8Math_povCheckValueAbs");
  percentage = GetProcAddress(library, "tavrel8Math_povCheckValueProc");
  expect(absolute != NULL && percentage != NULL, "both checks exported by name");
  if (absolute == NULL || percentage == NULL) return 1;
  expect(GetProcAddress(library, MAKEINTRESOURCEA(1)) == absolute, "the absolute check is ordinal 1");
  expect(GetProcAddress(library, MAKEINTRESOURCEA(2)) == percentage, "the percentage check is ordinal 2");
  expect(GetProcAddress(library, "_tavrel8Math_povCheckValueAbs@28") == NULL, "no decorated names");

#if defined(__GNUC__) && defined(__i386__)
  checkCalleeRemovesArguments(absolute, percentage);
#endif
  checkManyCalls((AbsoluteCheck)(void (*)(void))absolute, (PercentageCheck)(void (*)(void))percentage);
  checkVersionRecord(library);

  expect(FreeLibrary(library) != 0, "the DLL unloads");
  if (failures == 0)
    printf("%s: both checks found, called %d times each, version %s\n", kLibraryName, TAVREL8_HOST_CALLS,
           TAVREL8_VERSION_TEXT);
  return failures == 0 ? 0 : 1;
}
