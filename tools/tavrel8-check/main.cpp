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
#include "check_decision.h"
#include "check_options.h"
#include "checks.h"
#include "command_line.h"
#include "explanation.h"
#include "explanation_text.h"
#include "help.h"
#include "messages.h"
#include "numbers.h"
#include "output.h"
#include "pass_window.h"
#include "reports.h"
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

// Reads the operands, named by names in order, into numbers; false after
// the first that is not a number.
bool operandNumbers(Streams &streams, const char *const *names, const std::vector<std::string_view> &operands,
                    double *numbers) {
  for (std::size_t index = 0; index < operands.size(); ++index) {
    if (!operandNumber(streams, names[index], operands[index], numbers[index])) return false;
  }
  return true;
}

int verdictStatus(bool passed) {
  return passed ? kExitPass : kExitFail;
}

// The options of a check command, or the usage error's status; an accuracy
// specification only for the absolute check, whose limit it gives.
int readOptions(Streams &streams, std::string_view command, const CommandWords &words, bool absolute,
                CheckOptions &options) {
  std::string problem = readCheckOptions(words, options);
  if (problem.empty() && !absolute && !options.specificationOption.empty()) {
    problem = std::string(options.specificationOption) +
              " is for abs checks only: an accuracy specification gives an absolute limit";
  }
  if (problem.empty()) return kExitPass;
  return usageError(streams, command, std::string(command) + ": " + problem);
}

// The absolute limit the check takes: the LIMIT operand, or with an
// accuracy specification its limit for the reference, the LIMIT operand
// (0 without one) added to it.
double absoluteLimit(CheckOptions &options, double reference, double limitOperand) {
  if (options.specificationOption.empty()) return limitOperand;
  options.specification.givenLimit = limitOperand;
  return tavrel8_explain::accuracyLimit(reference, options.specification).limit;
}

// ' decision="conditional pass" acceptance_limit=0.046
// rejection_limit=0.054000000000000006 limit_used=0.05', each limit the
// shortest number that reads back as it, an absolute check's own limit
// last; acceptance_limit=none when the guard band leaves no acceptance
// limit.
void writeDecision(Streams &streams, const RecordDecision &decision, bool absolute) {
  char number[kRoundTripCapacity];
  streams.out.write(" decision=\"");
  streams.out.write(tavrel8_explain::decisionName(decision.verdict.decision));
  streams.out.write("\" acceptance_limit=");
  streams.out.write(decision.limits.acceptsAny ? formatShortest(decision.limits.acceptance, number) : "none");
  streams.out.write(" rejection_limit=");
  streams.out.write(formatShortest(decision.limits.rejection, number));
  if (absolute) {
    streams.out.write(" limit_used=");
    streams.out.write(formatShortest(decision.limitUsed, number));
  }
}

int runAbsolute(Streams &streams, const CommandWords &words) {
  CheckOptions options;
  if (readOptions(streams, "abs", words, true, options) != kExitPass) return kExitError;
  const bool specification = !options.specificationOption.empty();
  const std::vector<std::string_view> &operands = words.operands;
  static const char *const kNames[] = {"VALUE", "REFERENCE", "LIMIT"};
  double numbers[3] = {0.0, 0.0, 0.0};
  if (operands.size() != 3 && !(specification && operands.size() == 2)) {
    return usageError(streams, "abs",
                      specification ? "abs takes VALUE REFERENCE [LIMIT] with an accuracy specification"
                                    : "abs takes VALUE REFERENCE LIMIT");
  }
  if (!operandNumbers(streams, kNames, operands, numbers)) return kExitError;
  const double limit = absoluteLimit(options, numbers[1], numbers[2]);
  const CheckResult result = checkAbsolute(numbers[0], numbers[1], limit);
  bool passed = !result.exceeds;
  RecordDecision decision{};
  if (options.decides()) {
    decision = decideAbsoluteCheck(numbers[0], numbers[1], limit, specification, options.uncertainty, options.decision);
    passed = decision.verdict.passed;
  }
  char deviation[kRoundTripCapacity];
  streams.out.write(verdictWord(!passed));
  streams.out.write(" deviation=");
  streams.out.write(formatRoundTrip(result.deviation, deviation));
  if (options.decides()) writeDecision(streams, decision, true);
  streams.out.put('\n');
  return verdictStatus(passed);
}

int runPercentage(Streams &streams, const CommandWords &words) {
  CheckOptions options;
  if (readOptions(streams, "percent", words, false, options) != kExitPass) return kExitError;
  const std::vector<std::string_view> &operands = words.operands;
  static const char *const kNames[] = {"SCALE", "REFERENCE", "VALUE", "LIMIT"};
  double numbers[4];
  if (operands.size() != 4) return usageError(streams, "percent", "percent takes SCALE REFERENCE VALUE LIMIT");
  if (!operandNumbers(streams, kNames, operands, numbers)) return kExitError;
  const CheckResult result = checkPercentage(numbers[0], numbers[1], numbers[2], numbers[3]);
  bool passed = !result.exceeds;
  RecordDecision decision{};
  if (options.decides()) {
    decision =
        decidePercentageCheck(numbers[0], numbers[1], numbers[2], numbers[3], options.uncertainty, options.decision);
    passed = decision.verdict.passed;
  }
  streams.out.write(verdictWord(!passed));
  streams.out.write(" limit=\"");
  streams.out.write(result.limitText);
  streams.out.write("\" deviation=\"");
  streams.out.write(result.deviationText);
  streams.out.put('"');
  if (options.decides()) writeDecision(streams, decision, false);
  streams.out.put('\n');
  return verdictStatus(passed);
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
// check's numbers, named by absoluteNames or percentageNames; an absolute
// check's last, its LIMIT, may be left out with an accuracy specification.
struct NamedCheckOperands {
  std::vector<const char *> absoluteNames;
  std::vector<const char *> percentageNames;
};

std::string joined(const std::vector<const char *> &names, bool lastOptional = false) {
  std::string words;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const bool optional = lastOptional && i + 1 == names.size();
    words += std::string(words.empty() ? "" : " ") + (optional ? "[" : "") + names[i] + (optional ? "]" : "");
  }
  return words;
}

// Reads "abs NUMBER..." or "percent NUMBER..." into kind and numbers (in
// their order, a LIMIT left out 0) and the options; else reports the usage
// or number error and returns its status. kExitPass when every operand was
// read.
int readCheckOperands(Streams &streams, const char *command, const CommandWords &words, const NamedCheckOperands &named,
                      CheckKind &kind, std::vector<double> &numbers, CheckOptions &options) {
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
  if (readOptions(streams, command, words, kind == CheckKind::kAbsolute, options) != kExitPass) return kExitError;
  const bool limitOptional = kind == CheckKind::kAbsolute && !options.specificationOption.empty();
  const std::vector<const char *> &names = kind == CheckKind::kAbsolute ? named.absoluteNames : named.percentageNames;
  const std::size_t given = operands.size() - 1;
  if (given != names.size() && !(limitOptional && given + 1 == names.size())) {
    return usageError(streams, command,
                      name + " " + std::string(check) + " takes " + joined(names, limitOptional) +
                          (limitOptional ? " with an accuracy specification" : ""));
  }
  numbers.assign(names.size(), 0.0);
  for (std::size_t index = 0; index < given; ++index) {
    if (!operandNumber(streams, names[index], operands[index + 1], numbers[index])) return kExitError;
  }
  return kExitPass;
}

int runWindow(Streams &streams, const CommandWords &words) {
  static const NamedCheckOperands kOperands = {{"REFERENCE", "LIMIT"}, {"SCALE", "REFERENCE", "LIMIT"}};
  CheckKind kind{};
  std::vector<double> numbers;
  CheckOptions options;
  const int status = readCheckOperands(streams, "window", words, kOperands, kind, numbers, options);
  if (status != kExitPass) return status;
  if (kind == CheckKind::kAbsolute) {
    const double reference = numbers[0];
    const double limit = absoluteLimit(options, reference, numbers[1]);
    if (!options.decides()) return printWindow(streams, tavrel8_explain::absolutePassWindow(reference, limit));
    return printWindow(streams, tavrel8_explain::absoluteDecisionWindow(
                                    absoluteCheckLimits(limit, options.uncertainty, options.decision), reference));
  }
  if (!options.decides()) {
    return printWindow(streams, tavrel8_explain::percentagePassWindow(numbers[0], numbers[1], numbers[2]));
  }
  return printWindow(streams, tavrel8_explain::percentageDecisionWindow(
                                  percentageCheckLimits(numbers[0], numbers[2], options.uncertainty, options.decision),
                                  numbers[0], numbers[1]));
}

// The explanation, written into one buffer that holds the longest (the
// companion's capacity, which a test holds it to); the exit status is
// whether it passed.
template <typename Explanation>
int printExplanation(Streams &streams, const Explanation &explanation, bool passed) {
  char text[tavrel8_explain::kExplanationCapacity];
  tavrel8_explain::TextWriter writer(text, sizeof text);
  tavrel8_explain::writeExplanation(explanation, writer);
  streams.out.write(text);
  return verdictStatus(passed);
}

int runExplain(Streams &streams, const CommandWords &words) {
  static const NamedCheckOperands kOperands = {{"VALUE", "REFERENCE", "LIMIT"},
                                               {"SCALE", "REFERENCE", "VALUE", "LIMIT"}};
  CheckKind kind{};
  std::vector<double> numbers;
  CheckOptions options;
  const int status = readCheckOperands(streams, "explain", words, kOperands, kind, numbers, options);
  if (status != kExitPass) return status;
  if (!options.decides()) {
    if (kind == CheckKind::kAbsolute) {
      const auto explanation = tavrel8_explain::explainAbsolute(numbers[0], numbers[1], numbers[2]);
      return printExplanation(streams, explanation, !explanation.exceeds);
    }
    const auto explanation = tavrel8_explain::explainPercentage(numbers[0], numbers[1], numbers[2], numbers[3]);
    return printExplanation(streams, explanation, !explanation.exceeds);
  }
  const tavrel8_explain::DecisionInputs inputs{options.decision.rule, options.uncertainty,
                                               options.decision.guardFactor};
  if (kind == CheckKind::kAbsolute) {
    options.specification.givenLimit = numbers[2];
    const bool specification = !options.specificationOption.empty();
    const auto explanation = tavrel8_explain::explainAbsoluteDecision(
        numbers[0], numbers[1], numbers[2], specification ? &options.specification : nullptr, inputs);
    return printExplanation(streams, explanation, explanation.verdict.passed);
  }
  const auto explanation =
      tavrel8_explain::explainPercentageDecision(numbers[0], numbers[1], numbers[2], numbers[3], inputs);
  return printExplanation(streams, explanation, explanation.verdict.passed);
}

// abs, percent, window and explain take a decision's options, their help
// and "--".
const Command kCommands[] = {
    {"abs", kAbsoluteHelp, kCheckOptions, kCheckOptionCount, runAbsolute},
    {"percent", kPercentageHelp, kCheckOptions, kCheckOptionCount, runPercentage},
    {"window", kWindowHelp, kCheckOptions, kCheckOptionCount, runWindow},
    {"explain", kExplainHelp, kCheckOptions, kCheckOptionCount, runExplain},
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
