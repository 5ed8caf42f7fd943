#include "batch_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "batch.h"
#include "checks.h"
#include "help.h"
#include "messages.h"

#ifdef _WIN32
#  include <fcntl.h>
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace tavrel8_check {

namespace {

#ifdef _WIN32
constexpr const char kEndOfInputKeys[] = "Ctrl-Z and Enter";
#else
constexpr const char kEndOfInputKeys[] = "Ctrl-D";
#endif

int usageError(const std::string &problem) {
  std::fprintf(stderr, "tavrel8-check: %s\nTry 'tavrel8-check batch --help'.\n", problem.c_str());
  return kExitError;
}

// A help text lost on a full disk is a failure like lost rows.
int writeHelp() {
  errno = 0;
  if (std::fputs(kBatchHelp, stdout) >= 0 && std::fflush(stdout) == 0) return kExitPass;
  std::fprintf(stderr, "tavrel8-check: cannot write the output: %s\n", std::strerror(errno != 0 ? errno : EIO));
  return kExitError;
}

bool standardInputIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(fileno(stdin)) != 0;
#endif
}

bool readFormat(std::string_view name, ReportFormat &format) {
  if (name == "csv") {
    format = ReportFormat::kCsv;
  } else if (name == "jsonl") {
    format = ReportFormat::kJsonLines;
  } else if (name == "junit") {
    format = ReportFormat::kJunit;
  } else {
    return false;
  }
  return true;
}

// The value of an option written "--name VALUE" or "--name=VALUE"; false if
// argument is not that option. A missing value leaves value null.
bool optionValue(std::string_view name, int &index, int count, char **arguments, const char *&value) {
  const std::string_view argument = arguments[index];
  if (argument == name) {
    value = index + 1 < count ? arguments[++index] : nullptr;
    return true;
  }
  if (argument.size() > name.size() && argument.substr(0, name.size()) == name && argument[name.size()] == '=') {
    value = arguments[index] + name.size() + 1;
    return true;
  }
  return false;
}

}  // namespace

int runBatchCommand(int count, char **arguments) {
#ifdef _WIN32
  // Messages end their lines in LF like the rows, so that both stay one
  // file's lines when they go to one (the run-time's text mode writes CRLF).
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  BatchOptions options;
  const char *path = nullptr;
  bool optionsEnded = false;
  for (int i = 0; i < count; ++i) {
    const std::string_view argument = arguments[i];
    const char *value = nullptr;
    if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
      if (path != nullptr) return usageError("batch takes at most one FILE");
      path = arguments[i];
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      return writeHelp();
    } else if (argument == "--failures-only") {
      options.failuresOnly = true;
    } else if (argument == "--quiet") {
      options.quiet = true;
    } else if (optionValue("--format", i, count, arguments, value)) {
      if (value == nullptr) return usageError("batch: --format needs csv, jsonl or junit");
      if (!readFormat(value, options.format)) {
        return usageError("batch: --format " + quotedInput(value) + " is none of csv, jsonl and junit");
      }
    } else if (optionValue("--junit", i, count, arguments, value)) {
      if (value == nullptr || *value == '\0') return usageError("batch: --junit needs a FILE to write the report to");
      options.junitPath = value;
    } else {
      return usageError("batch: unknown option " + quotedInput(argument));
    }
  }

  if (path == nullptr || std::strcmp(path, "-") == 0) {
    if (standardInputIsTerminal()) {
      std::fprintf(stderr, "tavrel8-check: reading CSV from standard input; end it with %s\n", kEndOfInputKeys);
    }
    return runBatch(fileno(stdin), "<stdin>", stdout, stderr, options);
  }
  std::FILE *input = std::fopen(path, "rb");
  if (input == nullptr) {
    std::fprintf(stderr, "tavrel8-check: cannot open %s: %s\n", escaped(path).c_str(), std::strerror(errno));
    return kExitError;
  }
  const int status = runBatch(fileno(input), path, stdout, stderr, options);
  std::fclose(input);
  return status;
}

}  // namespace tavrel8_check
