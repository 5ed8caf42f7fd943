// The two checks through the library's public header, and the words and
// exit statuses the checker answers with. Single checks and batch rows both
// come here, so every output form reports the same answer.
#ifndef TAVREL8_CHECK_CHECKS_H
#define TAVREL8_CHECK_CHECKS_H

#include "percentage_deviation.h"
#include "tavrel8_math.h"

namespace tavrel8_check {

enum ExitStatus : int { kExitPass = 0, kExitFail = 1, kExitError = 2 };

enum class CheckKind { kAbsolute, kPercentage };

// One check's answer. Fields that do not belong to its kind are zero and
// empty.
struct CheckResult {
  CheckKind kind;
  bool exceeds;
  // Absolute check: the library's deviation |rounded value - rounded
  // reference|, and the same with the sign of value - reference, for
  // statistics over many rows.
  double deviation;
  double difference;
  // Percentage check: ((value - reference) × 100) / scale in IEEE
  // arithmetic (a zero scale gives an infinity or NaN), and the library's
  // texts.
  double percentage;
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
};

inline CheckResult checkAbsolute(double value, double reference, double limit) {
  CheckResult result{};
  result.kind = CheckKind::kAbsolute;
  result.exceeds = tavrel8Math_povCheckValueAbs(value, reference, limit, &result.deviation) != 0;
  // Rounding keeps the order of value and reference, so the sign comes from
  // the inputs; a comparison, so that no NaN's sign is looked at.
  result.difference = value < reference ? -result.deviation : result.deviation;
  return result;
}

inline CheckResult checkPercentage(double scale, double reference, double value, double limit) {
  CheckResult result{};
  result.kind = CheckKind::kPercentage;
  result.exceeds =
      tavrel8Math_povCheckValueProc(scale, reference, value, limit, result.limitText, result.deviationText) != 0;
  result.percentage = tavrel8::percentageDeviation(scale, reference, value);
  return result;
}

inline const char *verdictWord(bool exceeds) {
  return exceeds ? "FAIL" : "PASS";
}

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_CHECKS_H
