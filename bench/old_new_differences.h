// Inputs on which two builds of the library answer differently: before
// timing an older build against this one, the benchmark says whether they
// compute the same (every verdict, deviation bit and text character).
#ifndef TAVREL8_BENCH_OLD_NEW_DIFFERENCES_H
#define TAVREL8_BENCH_OLD_NEW_DIFFERENCES_H

#include <cstddef>

#include "check_functions.h"
#include "support/benchmark_mixes.h"

namespace tavrel8_bench {

struct Differences {
  std::size_t absolute = 0;
  std::size_t percentage = 0;
};

Differences countDifferences(const CheckFunctions &old, const CheckFunctions &current,
                             const tavrel8_test::InputMix &mix);

}  // namespace tavrel8_bench

#endif  // TAVREL8_BENCH_OLD_NEW_DIFFERENCES_H
