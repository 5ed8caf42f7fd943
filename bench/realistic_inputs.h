// Inputs as a host checking logged measurements passes them: magnitudes
// across the decades, limits at every text form, and one in ten inputs a
// case that is harder than the common one (decimal rounding ties, overflow,
// equal values, a limit that carries into the next decade).
#ifndef TAVREL8_BENCH_REALISTIC_INPUTS_H
#define TAVREL8_BENCH_REALISTIC_INPUTS_H

#include <cstdint>
#include <vector>

#include "support/generated_inputs.h"

namespace tavrel8_bench {

std::vector<tavrel8_test::AbsoluteInput> realisticAbsoluteInputs(std::uint64_t seed, std::size_t count);
std::vector<tavrel8_test::PercentageInput> realisticPercentageInputs(std::uint64_t seed, std::size_t count);

}  // namespace tavrel8_bench

#endif  // TAVREL8_BENCH_REALISTIC_INPUTS_H
