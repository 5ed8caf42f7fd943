// Another build of the library, as it was at an older commit, loaded into
// the benchmark beside this build's, so that old and new are timed on the
// same inputs in one process (scripts/run-benchmarks --baseline COMMIT
// builds one).
#ifndef TAVREL8_BENCH_BASELINE_LIBRARY_H
#define TAVREL8_BENCH_BASELINE_LIBRARY_H

#include <string>

#include "check_functions.h"

namespace tavrel8_bench {

// Loads the shared library at path with RTLD_LOCAL, so that its exports do
// not take the place of this build's, and finds its two checks. It stays
// loaded until the process ends. False, with the reason in error, when it
// cannot be loaded, lacks a check, or is this build's library itself.
bool loadBaselineChecks(const std::string &path, CheckFunctions &checks, std::string &error);

}  // namespace tavrel8_bench

#endif  // TAVREL8_BENCH_BASELINE_LIBRARY_H
