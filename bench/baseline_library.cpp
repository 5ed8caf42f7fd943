#include "baseline_library.h"

#include <dlfcn.h>

namespace tavrel8_bench {
namespace {

// POSIX defines the object pointer dlsym returns to be convertible to the
// function's pointer.
template <typename Function>
bool findCheck(void *library, const char *name, Function &check, std::string &error) {
  void *address = dlsym(library, name);
  if (address == nullptr) {
    error = std::string("no ") + name + " in it";
    return false;
  }
  check = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace

bool loadBaselineChecks(const std::string &path, CheckFunctions &checks, std::string &error) {
  // RTLD_NOW: a missing symbol fails here rather than in the middle of a run.
  void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *reason = dlerror();
    error = reason != nullptr ? reason : "dlopen failed";
    return false;
  }
  CheckFunctions found{};
  if (!findCheck(library, "tavrel8Math_povCheckValueAbs", found.absolute, error) ||
      !findCheck(library, "tavrel8Math_povCheckValueProc", found.percentage, error)) {
    dlclose(library);
    return false;
  }
  // The dynamic loader hands back the loaded object for the same file.
  const CheckFunctions linked = linkedChecks();
  if (found.absolute == linked.absolute || found.percentage == linked.percentage) {
    error = "it is this build's library itself";
    return false;
  }
  checks = found;
  return true;
}

}  // namespace tavrel8_bench
