/*
 * Runs the checks of two builds on the same inputs and counts the inputs they answer differently.
 * Each input goes to both builds through their function pointers, and one comparison per kind of
 * check decides whether it counts.
 */
#include "old_new_differences.h"

#include <cmath>
#include <cstring>

namespace tavrel8_bench {
namespace {

bool sameAbsolute(const CheckFunctions &old, const CheckFunctions &current, const tavrel8_test::AbsoluteInput &in) {
  double oldDeviation = 0.0;
  double newDeviation = 0.0;
  const int oldVerdict = old.absolute(in.value, in.reference, in.limit, &oldDeviation);
  const int newVerdict = current.absolute(in.value, in.reference, in.limit, &newDeviation);
  // By the bits, so that -0 and +0 differ; any NaN is the same as any other,
  // as its sign and payload are the processor's choice.
  const bool sameDeviation = (std::isnan(oldDeviation) && std::isnan(newDeviation)) ||
                             std::memcmp(&oldDeviation, &newDeviation, sizeof oldDeviation) == 0;
  return oldVerdict == newVerdict && sameDeviation;
}

bool samePercentage(const CheckFunctions &old, const CheckFunctions &current, const tavrel8_test::PercentageInput &in) {
  // Zero-filled, so that a build that leaves a text unwritten compares as an empty string, not as
  // stray stack bytes.
  char oldLimit[TAVREL8_MATH_TEXT_CAPACITY] = {};
  char oldDeviation[TAVREL8_MATH_TEXT_CAPACITY] = {};
  char newLimit[TAVREL8_MATH_TEXT_CAPACITY] = {};
  char newDeviation[TAVREL8_MATH_TEXT_CAPACITY] = {};
  const int oldVerdict = old.percentage(in.scale, in.reference, in.value, in.limitPercent, oldLimit, oldDeviation);
  const int newVerdict = current.percentage(in.scale, in.reference, in.value, in.limitPercent, newLimit, newDeviation);
  // Null texts are timed as a benchmark of their own, so their verdicts must agree too.
  const int oldNullVerdict = old.percentage(in.scale, in.reference, in.value, in.limitPercent, nullptr, nullptr);
  const int newNullVerdict = current.percentage(in.scale, in.reference, in.value, in.limitPercent, nullptr, nullptr);
  // strcmp stops at the terminator, so bytes left after it make no difference.
  return oldVerdict == newVerdict && oldNullVerdict == newNullVerdict && std::strcmp(oldLimit, newLimit) == 0 &&
         std::strcmp(oldDeviation, newDeviation) == 0;
}

}  // namespace

Differences countDifferences(const CheckFunctions &old, const CheckFunctions &current,
                             const tavrel8_test::InputMix &mix) {
  Differences differences;
  // A mismatch adds 1 and a match 0, so an input whose verdict and deviation both differ still
  // counts once.
  for (const tavrel8_test::AbsoluteInput &in : mix.absolute) differences.absolute += !sameAbsolute(old, current, in);
  for (const tavrel8_test::PercentageInput &in : mix.percentage) {
    differences.percentage += !samePercentage(old, current, in);
  }
  return differences;
}

}  // namespace tavrel8_bench
