#include "batch_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch.h"
#include "checks.h"

namespace tavrel8_check {

int runBatchCommand(int count, char **arguments) {
  if (count > 1) {
    std::fprintf(stderr, "tavrel8-check: batch takes at most one FILE\nTry 'tavrel8-check --help'.\n");
    return kExitError;
  }
  const char *path = count == 1 ? arguments[0] : nullptr;
  if (path == nullptr || std::strcmp(path, "-") == 0)
    return runBatch(fileno(stdin), "<stdin>", stdout, stderr, BatchOptions{});
  std::FILE *input = std::fopen(path, "rb");
  if (input == nullptr) {
    std::fprintf(stderr, "tavrel8-check: cannot open %s: %s\n", path, std::strerror(errno));
    return kExitError;
  }
  const int status = runBatch(fileno(input), path, stdout, stderr, BatchOptions{});
  std::fclose(input);
  return status;
}

}  // namespace tavrel8_check
