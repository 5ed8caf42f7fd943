// The two checks through the library's public header, and the words and
// exit statuses the checker answers with.
#ifndef TAVREL8_CHECK_CHECKS_H
#define TAVREL8_CHECK_CHECKS_H

#include "tavrel8_math.h"

namespace tavrel8_check {

enum ExitStatus : int { kExitPass = 0, kExitFail = 1, kExitError = 2 };

struct AbsoluteResult {
  bool exceeds;
  double deviation;
};

struct PercentageResult {
  bool exceeds;
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
};

inline AbsoluteResult checkAbsolute(double value, double reference, double limit) {
  AbsoluteResult result{};
  result.exceeds = tavrel8Math_povCheckValueAbs(value, reference, limit, &result.deviation) != 0;
  return result;
}

inline PercentageResult checkPercentage(double scale, double reference, double value, double limit) {
  PercentageResult result{};
  result.exceeds =
      tavrel8Math_povCheckValueProc(scale, reference, value, limit, result.limitText, result.deviationText) != 0;
  return result;
}

inline const char *verdictWord(bool exceeds) {
  return exceeds ? "FAIL" : "PASS";
}

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_CHECKS_H
