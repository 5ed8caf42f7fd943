// tavrel8-check: the library's two checks from a shell, one at a time, the
// window of values that pass one, why one passed or failed, or a CSV file of
// them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch_command.h"
#include "checks.h"
#include "command_line.h"
#include "explanation.h"
#include "explanation_text.h"
#include "help.h"
#include "messages.h"
#include "numbers.h"
#include "output.h"
#include "pass_window.h"
#include "standard_streams.h"

namespace {

using namespace tavrel8_check;
using tavrel8_explain::PassWindow;

// The operand named name as a number; false, with a message, if it is not.
bool operandNumber(Streams &streams, const char *name, std::string_view text, double &number) {
  const ParsedNumber parsed = parseNumber(text);
  if (parsed.problem == NumberProblem::kNone) {
    number = parsed.value;
    return true;
  }
  std::string message = name;
  if (parsed.problem != NumberProblem::kMissing) message += " " + quotedInput(text);
  message += " ";
  message += describe(parsed.problem);
  streams.diagnostics.report(message);
  return false;
}

// Reads every operand, named by names in order, into numbers; false after
// the first that is not a number.
template <std::size_t kCount>
bool operandNumbers(Streams &streams, const char *const (&names)[kCount], const std::string_view *texts,
                    double (&numbers)[kCount]) {
  for (std::size_t index = 0; index < kCount; ++index) {
    if (!operandNumber(streams, names[index], texts[index], numbers[index])) return false;
  }
  return true;
}

int verdictStatus(const CheckResult &result) {
  return result.exceeds ? kExitFail : kExitPass;
}

int runAbsolute(Streams &streams, const CommandWords &words) {
  const std::vector<std::string_view> &operands = words.operands;
  static const char *const kNames[] = {"VALUE", "REFERENCE", "LIMIT"};
  double numbers[3];
  if (operands.size() != 3) return usageError(streams, "abs", "abs takes VALUE REFERENCE LIMIT");
  if (!operandNumbers(streams, kNames, operands.data(), numbers)) return kExitError;
  const CheckResult result = checkAbsolute(numbers[0], numbers[1], numbers[2]);
  char deviation[kRoundTripCapacity];
  streams.out.write(verdictWord(result.exceeds));
  streams.out.write(" deviation=");
  streams.out.write(formatRoundTrip(result.deviation, deviation));
  streams.out.put('\n');
  return verdictStatus(result);
}

int runPercentage(Streams &streams, const CommandWords &words) {
  const std::vector<std::string_view> &operands = words.operands;
  static const char *const kNames[] = {"SCALE", "REFERENCE", "VALUE", "LIMIT"};
  double numbers[4];
  if (operands.size() != 4) return usageError(streams, "percent", "percent takes SCALE REFERENCE VALUE LIMIT");
  if (!operandNumbers(streams, kNames, operands.data(), numbers)) return kExitError;
  const CheckResult result = checkPercentage(numbers[0], numbers[1], numbers[2], numbers[3]);
  streams.out.write(verdictWord(result.exceeds));
  streams.out.write(" limit=\"");
  streams.out.write(result.limitText);
  streams.out.write("\" deviation=\"");
  streams.out.write(result.deviationText);
  streams.out.write("\"\n");
  return verdictStatus(result);
}

// "low=1.2343995 high=1.2346005", or "none" when no value passes.
int printWindow(Streams &streams, const PassWindow &window) {
  if (!window.any) {
    streams.out.write("none\n");
    return kExitFail;
  }
  char low[kRoundTripCapacity];
  char high[kRoundTripCapacity];
  streams.out.write("low=");
  streams.out.write(formatShortest(window.low, low));
  streams.out.write(" high=");
  streams.out.write(formatShortest(window.high, high));
  streams.out.put('\n');
  return kExitPass;
}

// The operands of a command that names a check: abs or percent, then that
// check's numbers, named by absoluteNames or percentageNames.
struct NamedCheckOperands {
  std::vector<const char *> absoluteNames;
  std::vector<const char *> percentageNames;
};

std::string joined(const std::vector<const char *> &names) {
  std::string words;
  for (const char *name : names) words += std::string(words.empty() ? "" : " ") + name;
  return words;
}

// Reads "abs NUMBER..." or "percent NUMBER..." into kind and numbers (in
// their order); else reports the usage or number error and returns its
// status. kExitPass when every operand was read.
int readCheckOperands(Streams &streams, const char *command, const CommandWords &words, const NamedCheckOperands &named,
                      CheckKind &kind, std::vector<double> &numbers) {
  const std::vector<std::string_view> &operands = words.operands;
  const std::string name = command;
  if (operands.empty()) {
    return usageError(
        streams, command,
        name + " takes abs " + joined(named.absoluteNames) + " or percent " + joined(named.percentageNames));
  }
  const std::string_view check = operands[0];
  if (check != "abs" && check != "percent") {
    return usageError(streams, command,
                      name + ": unknown check " + quotedInput(check) + "; the checks are abs and percent");
  }
  kind = check == "abs" ? CheckKind::kAbsolute : CheckKind::kPercentage;
  const std::vector<const char *> &names = kind == CheckKind::kAbsolute ? named.absoluteNames : named.percentageNames;
  if (operands.size() - 1 != names.size()) {
    return usageError(streams, command, name + " " + std::string(check) + " takes " + joined(names));
  }
  numbers.resize(names.size());
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (!operandNumber(streams, names[index], operands[index + 1], numbers[index])) return kExitError;
  }
  return kExitPass;
}

int runWindow(Streams &streams, const CommandWords &words) {
  static const NamedCheckOperands kOperands = {{"REFERENCE", "LIMIT"}, {"SCALE", "REFERENCE", "LIMIT"}};
  CheckKind kind{};
  std::vector<double> numbers;
  const int status = readCheckOperands(streams, "window", words, kOperands, kind, numbers);
  if (status != kExitPass) return status;
  return printWindow(streams, kind == CheckKind::kAbsolute
                                  ? tavrel8_explain::absolutePassWindow(numbers[0], numbers[1])
                                  : tavrel8_explain::percentagePassWindow(numbers[0], numbers[1], numbers[2]));
}

// The explanation, written into one buffer that holds the longest (the
// companion's capacity, which a test holds it to).
template <typename Explanation>
int printExplanation(Streams &streams, const Explanation &explanation) {
  char text[tavrel8_explain::kExplanationCapacity];
  tavrel8_explain::TextWriter writer(text, sizeof text);
  tavrel8_explain::writeExplanation(explanation, writer);
  streams.out.write(text);
  return explanation.exceeds ? kExitFail : kExitPass;
}

int runExplain(Streams &streams, const CommandWords &words) {
  static const NamedCheckOperands kOperands = {{"VALUE", "REFERENCE", "LIMIT"},
                                               {"SCALE", "REFERENCE", "VALUE", "LIMIT"}};
  CheckKind kind{};
  std::vector<double> numbers;
  const int status = readCheckOperands(streams, "explain", words, kOperands, kind, numbers);
  if (status != kExitPass) return status;
  if (kind == CheckKind::kAbsolute)
    return printExplanation(streams, tavrel8_explain::explainAbsolute(numbers[0], numbers[1], numbers[2]));
  return printExplanation(streams, tavrel8_explain::explainPercentage(numbers[0], numbers[1], numbers[2], numbers[3]));
}

// abs, percent, window and explain take no option but their help and "--".
const Command kCommands[] = {
    {"abs", kAbsoluteHelp, nullptr, 0, runAbsolute},
    {"percent", kPercentageHelp, nullptr, 0, runPercentage},
    {"window", kWindowHelp, nullptr, 0, runWindow},
    {"explain", kExplainHelp, nullptr, 0, runExplain},
};

int dispatch(Streams &streams, int argc, char **argv) {
  if (argc < 2) return usageError(streams, {}, "a command is missing: abs, percent, window, explain or batch");
  const std::string_view command = argv[1];
  const int count = argc - 2;
  char **arguments = argv + 2;
  if (command == "--help" || command == "-h") {
    streams.out.write(kGeneralHelp);
    return kExitPass;
  }
  if (command == "--version") {
    streams.out.write("tavrel8-check (tavrel8_math) " TAVREL8_CHECK_VERSION "\n");
    return kExitPass;
  }
  for (const Command &known : kCommands) {
    if (command == known.name) return runCommand(streams, known, count, arguments);
  }
  if (command == batchCommand().name) return runCommand(streams, batchCommand(), count, arguments);
  if (isOption(command)) return usageError(streams, {}, "unknown option " + quotedInput(command));
  return usageError(streams, {},
                    "unknown command " + quotedInput(command) + "; the commands are abs, percent, window and batch");
}

// Whatever a command wrote has to reach standard output, or the run fails:
// a full disk or a closed descriptor must not pass for a verdict. A command
// that failed already has said why (the batch reports its own lost writes).
int finish(Streams &streams, int status) {
  const bool written = streams.out.flush() && std::ferror(stdout) == 0;
  if (written) return status;
  if (status != kExitError) {
    const int error = streams.out.error() != 0 ? streams.out.error() : EIO;
    streams.diagnostics.report(std::string("cannot write the output: ") + std::strerror(error));
  }
  return kExitError;
}

}  // namespace

int main(int argc, char **argv) {
  holdClosedStandardDescriptors();
  useBinaryStreams();
  Streams streams;
  const int status = dispatch(streams, argc, argv);
  return finish(streams, status);
}
