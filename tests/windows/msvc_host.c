/* A host as Microsoft's toolchain builds one: compiled against the public
 * header (and the shared host cases) and linked with tavrel8_math.lib, so that both checks come in
 * through the import table rather than by LoadLibrary. On 32-bit the header's
 * __stdcall makes the compiler ask for _name@bytes, which the import library
 * maps to the DLL's undecorated exports.
 *
 * Freestanding: there is no C run-time, so this file has its own entry point,
 * prints through WriteFile, and compares texts itself. */
#include <stdint.h>

#include "support/host_case_tables.h"
#include "tavrel8_math.h"

/* The few kernel32 functions needed, declared as the Windows headers do. */
#if defined(_M_IX86)
#  define TAVREL8_HOST_WINAPI __stdcall
#else
#  define TAVREL8_HOST_WINAPI
#endif
#define TAVREL8_HOST_STD_ERROR_HANDLE ((unsigned long)-12)
__declspec(dllimport) void *TAVREL8_HOST_WINAPI GetStdHandle(unsigned long which);
__declspec(dllimport) int TAVREL8_HOST_WINAPI
    WriteFile(void *file, const void *bytes, unsigned long count, unsigned long *written, void *overlapped);
__declspec(dllimport) __declspec(noreturn) void TAVREL8_HOST_WINAPI ExitProcess(unsigned int code);

/* Compilers in MSVC mode refer to _fltused from code that uses floating
 * point; the C run-time would define it. */
int _fltused = 0;

static void print(const char *text) {
  unsigned long length = 0;
  unsigned long written;
  while (text[length] != '\0') ++length;
  WriteFile(GetStdHandle(TAVREL8_HOST_STD_ERROR_HANDLE), text, length, &written, 0);
}

static void printNumber(long number) {
  char digits[24];
  int at = (int)sizeof digits - 1;
  unsigned long magnitude = number < 0 ? 0UL - (unsigned long)number : (unsigned long)number;
  digits[at] = '\0';
  do {
    digits[--at] = (char)('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[--at] = '-';
  print(&digits[at]);
}

/* The bits of a double in hexadecimal: exact, and no formatting to write. */
static uint64_t bitsOf(double number) {
  union {
    double number;
    uint64_t bits;
  } both;
  both.number = number;
  return both.bits;
}

static void printBits(double number) {
  static const char kHexDigits[] = "0123456789abcdef";
  char text[19];
  uint64_t bits = bitsOf(number);
  int digit;
  text[0] = '0';
  text[1] = 'x';
  for (digit = 0; digit < 16; ++digit) text[2 + digit] = kHexDigits[(bits >> (60 - 4 * digit)) & 0xf];
  text[18] = '\0';
  print(text);
}

static int sameText(const char *a, const char *b) {
  while (*a != '\0' && *a == *b) ++a, ++b;
  return *a == *b;
}

/* Both NaN, or the same bits. */
static int sameDouble(double a, double b) {
  if (a != a || b != b) return a != a && b != b;
  return bitsOf(a) == bitsOf(b);
}

static int absoluteCaseFails(int index) {
  const struct Tavrel8AbsoluteCase *c = &tavrel8AbsoluteCases[index];
  double deviation = -1.0;
  int verdict = tavrel8Math_povCheckValueAbs(c->value, c->reference, c->limit, &deviation);
  if (verdict == c->verdict && sameDouble(deviation, c->deviation)) return 0;
  print("absolute case ");
  printNumber(index);
  print(": verdict ");
  printNumber(verdict);
  print(" deviation ");
  printBits(deviation);
  print(", expected ");
  printNumber(c->verdict);
  print(" ");
  printBits(c->deviation);
  print("\n");
  return 1;
}

static int percentageCaseFails(int index) {
  const struct Tavrel8PercentageCase *c = &tavrel8PercentageCases[index];
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  int verdict =
      tavrel8Math_povCheckValueProc(c->scale, c->reference, c->value, c->limitPercent, limitText, deviationText);
  if (verdict == c->verdict && sameText(limitText, c->limitText) && sameText(deviationText, c->deviationText)) {
    return 0;
  }
  print("percentage case ");
  printNumber(index);
  print(": ");
  printNumber(verdict);
  print(" \"");
  print(limitText);
  print("\" \"");
  print(deviationText);
  print("\", expected ");
  printNumber(c->verdict);
  print(" \"");
  print(c->limitText);
  print("\" \"");
  print(c->deviationText);
  print("\"\n");
  return 1;
}

/* The entry point lld-link is given: no C run-time calls main here. */
void tavrel8HostStart(void) {
  int failures = 0;
  int index;
  for (index = 0; index < TAVREL8_CASE_COUNT(tavrel8AbsoluteCases); ++index) failures += absoluteCaseFails(index);
  for (index = 0; index < TAVREL8_CASE_COUNT(tavrel8PercentageCases); ++index) failures += percentageCaseFails(index);
  if (failures == 0) print("both checks linked through tavrel8_math.lib and answered every case\n");
  ExitProcess(failures == 0 ? 0 : 1);
}
