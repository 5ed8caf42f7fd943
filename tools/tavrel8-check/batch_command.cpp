/*
 * Turns the words of a batch command line into BatchOptions, picks the input and hands both to
 * runBatch. runCommand reaches runBatchCommand through the Command that batchCommand() returns,
 * with the words already split and matched against kOptions. Each option then passes through
 * applyOption, where an empty string means taken and any other text ends the command as a usage
 * error. The report's path is checked after that, because the check needs both the options and the
 * operand, and before the input is opened.
 */
#include "batch_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "batch.h"
#include "checks.h"
#include "csv.h"
#include "help.h"
#include "messages.h"
#include "report_file.h"

#ifdef _WIN32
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

// Each enumerator is an index into kOptions, because OptionUse::option is the position at which
// the name was found there. The two lists must keep the same order: an entry added to one alone
// shifts the meaning of those after it.
enum BatchOption : std::size_t {
  kFormat,
  kJunit,
  kFailuresOnly,
  kExplain,
  kQuiet,
  kDelimiter,
  kDecimalComma,
  kDecisionRule,
  kGuardFactor,
  kCombine
};
// An empty second string makes the option a flag; otherwise the text completes the usage error, as
// in "--junit needs a FILE to write the report to".
constexpr OptionSpec kOptions[] = {
    {"--format", "csv, jsonl or junit"},
    {"--junit", "a FILE to write the report to"},
    {"--failures-only", ""},
    {"--explain", ""},
    {"--quiet", ""},
    {"--delimiter", "',', ';' or tab"},
    {"--decimal-comma", ""},
    {"--decision-rule", "a RULE: simple, guarded-acceptance, guarded-rejection or non-binary"},
    {"--guard-factor", "a number"},
    {"--combine", "sum or max"},
};

bool standardInputIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stdin)) != 0;
#else
  return isatty(fileno(stdin)) != 0;
#endif
}

// "" when name is a form, else the usage error.
std::string readFormat(std::string_view name, ReportFormat &format) {
  std::string names;
  constexpr std::size_t kFormats = std::size(kReportFormatNames);
  for (std::size_t i = 0; i < kFormats; ++i) {
    const ReportFormatName &form = kReportFormatNames[i];
    if (name == form.name) {
      format = form.format;
      return std::string();
    }
    // names is complete only when no form matched. With three forms, the second is preceded by ",
    // " and the last by " and ", giving "a, b and c".
    if (i > 0) names += i + 1 == kFormats ? " and " : ", ";
    names += form.name;
  }
  return "--format " + quotedInput(name) + " is none of " + names;
}

// The delimiter itself, or "tab", which a shell passes more easily.
std::string readDelimiter(std::string_view name, char &delimiter) {
  if (name == "tab") name = "\t";
  // The size is tested first, so name[0] is not read from an empty view.
  if (name.size() != 1 || !isDelimiter(name[0]))
    return "--delimiter " + quotedInput(name) + " is none of ',', ';' and tab";
  delimiter = name[0];
  return std::string();
}

// "" when the option is taken, else the usage error.
std::string applyOption(const OptionUse &use, BatchOptions &options) {
  switch (use.option) {
    case kFormat:
      return readFormat(use.value, options.format);
    case kJunit:
      options.junitPath = std::string(use.value);
      break;
    case kFailuresOnly:
      options.failuresOnly = true;
      break;
    case kExplain:
      options.explain = true;
      break;
    case kQuiet:
      options.quiet = true;
      break;
    case kDelimiter:
      // Set before the value is read, which does no harm: a refused value ends the command, so
      // runBatch does not see the flag without a delimiter.
      options.delimiterGiven = true;
      return readDelimiter(use.value, options.delimiter);
    case kDecimalComma:
      options.decimalMark = DecimalMark::kComma;
      break;
    case kDecisionRule:
      return readDecisionRuleOption(use.value, options.decisions);
    case kGuardFactor:
      return readGuardFactorOption(use.value, options.decisions);
    case kCombine:
      return readCombinationOption(use.value, options.decisions);
    default:
      break;
  }
  return std::string();
}

// A report that would replace the input, or the output it is written
// beside, is refused before anything is opened: after the run, the rename
// would put it in their place.
std::string junitPathProblem(const std::string &junit, bool fromStandardInput, const std::string &input) {
  if (junit.empty()) return std::string();
  // Equal path text settles a named input at once; isSameFile is asked about other spellings.
  // Standard input has no path, so it is compared by descriptor.
  const bool isInput = fromStandardInput ? isSameFile(junit.c_str(), fileno(stdin))
                                         : junit == input || isSameFile(junit.c_str(), input.c_str());
  if (isInput) return "--junit " + quotedInput(junit) + " is the input: name another FILE for the report";
  if (isSameFile(junit.c_str(), fileno(stdout))) {
    return "--junit " + quotedInput(junit) + " is the standard output: name another FILE for the report";
  }
  return std::string();
}

int runFromStandardInput(Streams &streams, const BatchOptions &options) {
  if (standardInputIsTerminal()) {
    streams.diagnostics.report(std::string("reading CSV from standard input; end it with ") + kEndOfInputKeys);
  }
  // runBatch reads the descriptor itself, so nothing may read stdin through stdio before this:
  // bytes already buffered there would be lost to it.
  return runBatch(fileno(stdin), "<stdin>", stdout, stderr, options);
}

int runBatchCommand(Streams &streams, const CommandWords &words) {
  BatchOptions options;
  // Options apply in the order given, so a repeated one takes its last value: "--format csv
  // --format junit" gives junit.
  for (const OptionUse &use : words.options) {
    const std::string problem = applyOption(use, options);
    if (!problem.empty()) return usageError(streams, "batch", "batch: " + problem);
  }
  if (words.operands.size() > 1) return usageError(streams, "batch", "batch takes at most one FILE");
  // Standard input for "-", or no FILE.
  const bool fromStandardInput = words.operands.empty() || words.operands[0] == "-";
  const std::string path = fromStandardInput ? std::string() : std::string(words.operands[0]);
  const std::string problem = junitPathProblem(options.junitPath, fromStandardInput, path);
  if (!problem.empty()) return usageError(streams, "batch", "batch: " + problem);
  if (fromStandardInput) return runFromStandardInput(streams, options);
  // Binary mode keeps Windows from translating line ends or stopping at a Ctrl-Z byte.
  std::FILE *input = std::fopen(path.c_str(), "rb");
  if (input == nullptr) {
    streams.diagnostics.report("cannot open " + escaped(path) + ": " + std::strerror(errno));
    return kExitError;
  }
  const int status = runBatch(fileno(input), path.c_str(), stdout, stderr, options);
  // input owns the descriptor that runBatch reads, so it is closed only after the run.
  std::fclose(input);
  return status;
}

}  // namespace

const Command &batchCommand() {
  static const Command command{"batch", kBatchHelp, kOptions, sizeof kOptions / sizeof kOptions[0], runBatchCommand};
  return command;
}

}  // namespace tavrel8_check
