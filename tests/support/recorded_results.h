// Both checks' complete results for a list of inputs, to compare runs made
// under other conditions (another locale, many threads) with a plain run.
#ifndef TAVREL8_TESTS_RECORDED_RESULTS_H
#define TAVREL8_TESTS_RECORDED_RESULTS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/exact_print.h"
#include "support/generated_inputs.h"
#include "tavrel8_math.h"

namespace tavrel8_test {

// Draws input pairs from a seed, runs the absolute and the percentage check on each pair, and
// compares two such runs. Position is the only link between the lists: result i belongs to input
// i, so a run must keep the order and length of its inputs. Draw the inputs once and pass the same
// list to both runs and to the comparison.
struct RecordedResult {
  int absoluteVerdict;
  std::uint64_t deviationBits;
  int percentageVerdict;
  char limitText[TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[TAVREL8_MATH_TEXT_CAPACITY];

  // The deviation is compared by its bits, so 0.0 and -0.0 differ while identical NaNs match. The
  // texts count only up to their terminators.
  bool operator==(const RecordedResult &other) const {
    return absoluteVerdict == other.absoluteVerdict && deviationBits == other.deviationBits &&
           percentageVerdict == other.percentageVerdict && std::strcmp(limitText, other.limitText) == 0 &&
           std::strcmp(deviationText, other.deviationText) == 0;
  }
};

struct RecordedInput {
  AbsoluteInput absolute;
  PercentageInput percentage;
};

// One generator serves both draws, and the braces evaluate left to right, so the absolute input is
// drawn first in each pair. Count must not be negative, as the cast would make it huge.
inline std::vector<RecordedInput> recordedInputs(std::uint64_t seed, int count) {
  InputGenerator generate(seed);
  std::vector<RecordedInput> inputs;
  inputs.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) inputs.push_back({generate.absoluteInput(), generate.percentageInput()});
  return inputs;
}

inline RecordedResult runBothChecks(const RecordedInput &in) {
  // Zeroed texts are empty strings, so strcmp has a terminator even where a check writes nothing.
  RecordedResult r{};
  double deviation = 0.0;
  r.absoluteVerdict =
      tavrel8Math_povCheckValueAbs(in.absolute.value, in.absolute.reference, in.absolute.limit, &deviation);
  r.deviationBits = bitsOf(deviation);
  const PercentageInput &p = in.percentage;
  // Here the reference precedes the value, the reverse of the absolute check; all are doubles, so
  // the compiler would accept a swap.
  r.percentageVerdict =
      tavrel8Math_povCheckValueProc(p.scale, p.reference, p.value, p.limitPercent, r.limitText, r.deviationText);
  return r;
}

inline std::vector<RecordedResult> runBothChecks(const std::vector<RecordedInput> &inputs) {
  std::vector<RecordedResult> results;
  results.reserve(inputs.size());
  for (const RecordedInput &in : inputs) results.push_back(runBothChecks(in));
  return results;
}

// Passes when results equal baseline input for input; otherwise names the
// first input that differs, exactly, with both runs' texts.
inline ::testing::AssertionResult sameResults(const std::vector<RecordedInput> &inputs,
                                              const std::vector<RecordedResult> &results,
                                              const std::vector<RecordedResult> &baseline) {
  // Equal sizes keep results[i] in range below.
  if (results.size() != baseline.size()) {
    return ::testing::AssertionFailure() << results.size() << " results against " << baseline.size();
  }
  for (std::size_t i = 0; i < baseline.size(); ++i) {
    if (results[i] == baseline[i]) continue;
    const RecordedInput &in = inputs[i];
    return ::testing::AssertionFailure() << describe(in.absolute) << "; " << describe(in.percentage) << ": "
                                         << quoted(results[i].limitText) << " " << quoted(results[i].deviationText)
                                         << " against " << quoted(baseline[i].limitText) << " "
                                         << quoted(baseline[i].deviationText);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_RECORDED_RESULTS_H
