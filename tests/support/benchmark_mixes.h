// The mixes of inputs the benchmark times, each drawn from a fixed seed so
// that every run times the same inputs, and the tests check those very
// inputs.
#ifndef TAVREL8_TESTS_BENCHMARK_MIXES_H
#define TAVREL8_TESTS_BENCHMARK_MIXES_H

#include <cstddef>
#include <string>
#include <vector>

#include "support/generated_inputs.h"

namespace tavrel8_test {

// A power of two, so that a timing loop picks the next input with a mask;
// 4096 inputs (128 KiB of percentage inputs) are enough that no branch
// predictor learns the sequence.
inline constexpr std::size_t kMixInputs = 4096;

struct InputMix {
  std::string name;
  std::vector<AbsoluteInput> absolute;
  std::vector<PercentageInput> percentage;
};

// "realistic" (support/realistic_inputs.h), then "plain"
// (support/plain_readings.h), kMixInputs inputs per check.
const std::vector<InputMix> &benchmarkMixes();

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_BENCHMARK_MIXES_H
