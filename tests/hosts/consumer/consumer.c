/* Calls both checks and prints what they answer, for the script that built
 * it to compare. */
#include <stdio.h>

#include <tavrel8_math.h>

int main(void) {
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  double deviation = 0.0;
  const int absolute = tavrel8Math_povCheckValueAbs(1.23456789, 1.2345, 0.0001, &deviation);
  const int percentage = tavrel8Math_povCheckValueProc(10.0, 5.0, 5.1, 1.5, limitText, deviationText);
  printf("%d %.17g %d [%s] [%s]\n", absolute, deviation, percentage, limitText, deviationText);
  return 0;
}
