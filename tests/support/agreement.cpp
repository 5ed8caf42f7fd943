/*
 * Runs one input through the library and through the oracle, then compares the two answers
 * exactly. The oracle's answer is not used as it stands: the expected verdict, and for percentages
 * the deviation text, are derived from it together with the value and reference. A message with
 * both answers is built only on a mismatch.
 */
#include "support/agreement.h"

#include <cstring>

#include "support/exact_print.h"
#include "support/expectations.h"
#include "tavrel8_math.h"

namespace tavrel8_test {

std::string absoluteDisagreement(const AbsoluteInput &in) {
  const OracleAbsolute oracle = oracleAbsoluteCheck(in.value, in.reference, in.limit);
  double deviation = 0.0;
  const int verdict = tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, &deviation);
  const int expected = expectedAbsoluteVerdict(oracle, in.value, in.reference);
  // Comparing bits tells -0.0 from 0.0 and accepts a NaN with the same payload, neither of which
  // == on doubles would do.
  if (verdict == expected && bitsOf(deviation) == bitsOf(oracle.deviation)) return {};
  return describe(in) + ": verdict " + std::to_string(verdict) + " deviation " + exact(deviation) + ", expected " +
         std::to_string(expected) + " deviation " + exact(oracle.deviation);
}

PercentageComparison comparePercentage(const PercentageInput &in) {
  PercentageComparison result{oraclePercentageCheck(in.scale, in.reference, in.value, in.limitPercent), {}};
  const OraclePercentage &oracle = result.oracle;
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  const int verdict =
      tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText);
  const int expected = expectedPercentageVerdict(oracle, in.value, in.reference);
  // Where the oracle has no limit text for this case, the library's is left uncompared; the
  // verdict and deviation text must still match.
  const bool limitAgrees = !oracleHasLimitTextFor(oracle) || std::strcmp(limitText, oracle.limitText) == 0;
  const char *expectedText = expectedDeviationText(oracle, in.value, in.reference);
  if (verdict == expected && limitAgrees && std::strcmp(deviationText, expectedText) == 0) return result;
  result.disagreement = describe(in) + ": verdict " + std::to_string(verdict) + " " + quoted(limitText) + " " +
                        quoted(deviationText) + ", expected " + std::to_string(expected) + " " +
                        quoted(oracle.limitText) + " " + quoted(expectedText);
  return result;
}

}  // namespace tavrel8_test
