// The two checks as pointers, so that one timing loop calls this build's
// library and an older build loaded beside it (baseline_library.h) the same
// way: through a pointer, as a host that loads the library by name does.
#ifndef TAVREL8_BENCH_CHECK_FUNCTIONS_H
#define TAVREL8_BENCH_CHECK_FUNCTIONS_H

#include "tavrel8_math.h"

namespace tavrel8_bench {

using AbsoluteCheck = int(TAVREL8_MATH_CALL *)(double value, double reference, double limit, double *deviation);
using PercentageCheck = int(TAVREL8_MATH_CALL *)(double scale, double reference, double value, double limitPercent,
                                                 char *limitText, char *deviationText);

struct CheckFunctions {
  AbsoluteCheck absolute;
  PercentageCheck percentage;
};

// This build's library, as linked.
inline CheckFunctions linkedChecks() {
  return {&tavrel8Math_povCheckValueAbs, &tavrel8Math_povCheckValueProc};
}

}  // namespace tavrel8_bench

#endif  // TAVREL8_BENCH_CHECK_FUNCTIONS_H
