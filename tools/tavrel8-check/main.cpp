// tavrel8-check: the library's two checks from a shell, one at a time, the
// window of values that pass one, or a CSV file of them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch_command.h"
#include "checks.h"
#include "help.h"
#include "messages.h"
#include "numbers.h"
#include "output.h"
#include "pass_window.h"
#include "standard_streams.h"

namespace {

using namespace tavrel8_check;

// Everything a command writes: its answer to standard output, gathered so
// that a write that fails is known and reported, and its messages.
struct Streams {
  Output out{stdout};
  Diagnostics diagnostics{stderr, &out};
};

// A usage error: what is wrong, and where help is, "tavrel8-check abs --help"
// for a command's words.
int usageError(Streams &streams, std::string_view command, const std::string &problem) {
  std::string hint = "tavrel8-check ";
  if (!command.empty()) hint.append(command).append(" ");
  hint += "--help";
  streams.diagnostics.report(problem + "\nTry '" + hint + "'.");
  return kExitError;
}

// An argument that starts with '-' and a letter or a second '-' is an
// option, unless it reads as a number: -inf and -nan are arguments, so that
// negative numbers need no "--".
bool isOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char second = argument[1];
  const bool letter = (second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z');
  return (second == '-' || letter) && parseNumber(argument).problem != NumberProblem::kNone;
}

// A command's words after its name: the options it knows, and the operands.
struct CommandWords {
  std::vector<std::string_view> operands;
  bool help = false;
  std::string_view unknownOption;  // the first, empty if none
};

CommandWords readCommandWords(int count, char **arguments) {
  CommandWords words;
  bool optionsEnded = false;
  for (int index = 0; index < count; ++index) {
    const std::string_view argument = arguments[index];
    if (optionsEnded) {
      words.operands.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      words.help = true;
    } else if (isOption(argument)) {
      if (words.unknownOption.empty()) words.unknownOption = argument;
    } else {
      words.operands.push_back(argument);
    }
  }
  return words;
}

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

int runAbsolute(Streams &streams, const std::vector<std::string_view> &operands) {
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

int runPercentage(Streams &streams, const std::vector<std::string_view> &operands) {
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
  char low[kRoundTripCapacity], high[kRoundTripCapacity];
  streams.out.write("low=");
  streams.out.write(formatShortest(window.low, low));
  streams.out.write(" high=");
  streams.out.write(formatShortest(window.high, high));
  streams.out.put('\n');
  return kExitPass;
}

int runWindow(Streams &streams, const std::vector<std::string_view> &operands) {
  if (operands.empty()) {
    return usageError(streams, "window", "window takes abs REFERENCE LIMIT or percent SCALE REFERENCE LIMIT");
  }
  const std::string_view check = operands[0];
  const std::string_view *numberTexts = operands.data() + 1;
  const std::size_t numberCount = operands.size() - 1;
  if (check == "abs") {
    static const char *const kNames[] = {"REFERENCE", "LIMIT"};
    double numbers[2];
    if (numberCount != 2) return usageError(streams, "window", "window abs takes REFERENCE LIMIT");
    if (!operandNumbers(streams, kNames, numberTexts, numbers)) return kExitError;
    return printWindow(streams, absolutePassWindow(numbers[0], numbers[1]));
  }
  if (check == "percent") {
    static const char *const kNames[] = {"SCALE", "REFERENCE", "LIMIT"};
    double numbers[3];
    if (numberCount != 3) return usageError(streams, "window", "window percent takes SCALE REFERENCE LIMIT");
    if (!operandNumbers(streams, kNames, numberTexts, numbers)) return kExitError;
    return printWindow(streams, percentagePassWindow(numbers[0], numbers[1], numbers[2]));
  }
  return usageError(streams, "window",
                    "window: unknown check " + quotedInput(check) + "; the checks are abs and percent");
}

using CommandRunner = int (*)(Streams &, const std::vector<std::string_view> &);

// abs, percent and window: their help, their options, then the command.
int runCommand(Streams &streams, std::string_view command, const char *help, CommandRunner runner, int count,
               char **arguments) {
  const CommandWords words = readCommandWords(count, arguments);
  if (!words.unknownOption.empty()) {
    return usageError(streams, command, std::string(command) + ": unknown option " + quotedInput(words.unknownOption));
  }
  if (words.help) {
    streams.out.write(help);
    return kExitPass;
  }
  return runner(streams, words.operands);
}

int dispatch(Streams &streams, int argc, char **argv) {
  if (argc < 2) return usageError(streams, {}, "a command is missing: abs, percent, window or batch");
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
  if (command == "abs") return runCommand(streams, command, kAbsoluteHelp, runAbsolute, count, arguments);
  if (command == "percent") return runCommand(streams, command, kPercentageHelp, runPercentage, count, arguments);
  if (command == "window") return runCommand(streams, command, kWindowHelp, runWindow, count, arguments);
  if (command == "batch") return runBatchCommand(count, arguments);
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
