// Plain readings, for the benchmark beside the realistic mix: values and
// references of 3 to 9 significant digits as instruments log them, limits
// of two digits in the fixed text forms (0.00010 % to 99 %), and none of
// the harder cases; the deviations lie around the limit, so that both
// verdicts are common.
#ifndef TAVREL8_TESTS_PLAIN_READINGS_H
#define TAVREL8_TESTS_PLAIN_READINGS_H

#include <cstdint>
#include <vector>

#include "support/generated_inputs.h"

namespace tavrel8_test {

std::vector<AbsoluteInput> plainAbsoluteInputs(std::uint64_t seed, std::size_t count);
std::vector<PercentageInput> plainPercentageInputs(std::uint64_t seed, std::size_t count);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_PLAIN_READINGS_H
