// Inputs as a host checking logged measurements passes them, for the
// benchmark: magnitudes across the decades, limits at every text form, and
// one in ten inputs a case that is harder than the common one (decimal
// rounding ties, equal values, a limit that carries into the next decade,
// a count beyond 2^31, any double).
#ifndef TAVREL8_TESTS_REALISTIC_INPUTS_H
#define TAVREL8_TESTS_REALISTIC_INPUTS_H

#include <cstdint>
#include <vector>

#include "support/generated_inputs.h"

namespace tavrel8_test {

std::vector<AbsoluteInput> realisticAbsoluteInputs(std::uint64_t seed, std::size_t count);
std::vector<PercentageInput> realisticPercentageInputs(std::uint64_t seed, std::size_t count);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_REALISTIC_INPUTS_H
