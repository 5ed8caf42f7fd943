/*
 * Splits a command's arguments into options, operands and a help request, then decides what
 * answers them. readCommandWords drives a WordReader along the arguments, each step saying how
 * many it used. A problem does not stop the reading; runCommand looks at it afterwards, before
 * help and before the command runs. The words are views into the arguments and must not outlive
 * them.
 */
#include "command_line.h"

#include <utility>

#include "checks.h"
#include "numbers.h"

namespace tavrel8_check {

namespace {

// The index of the option named name, or specCount.
std::size_t findOption(std::string_view name, const OptionSpec *specs, std::size_t specCount) {
  std::size_t index = 0;
  while (index < specCount && specs[index].name != name) ++index;
  return index;
}

// Holds what must last from one argument to the next: whether "--" was seen, and the words
// gathered so far.
class WordReader {
 public:
  WordReader(std::string_view command, const OptionSpec *specs, std::size_t specCount)
      : command_(command), specs_(specs), specCount_(specCount) {}

  // Takes arguments[index], and the value after it if it needs one; returns
  // how many arguments it took.
  int take(int index, int count, char **arguments);
  CommandWords &words() { return words_; }

 private:
  int takeOption(std::string_view argument, const char *next);
  void problem(const std::string &text) {
    // Later problems are dropped, so the user is told of the first one.
    if (words_.problem.empty()) words_.problem = std::string(command_) + ": " + text;
  }

  std::string_view command_;
  const OptionSpec *specs_;
  std::size_t specCount_;
  bool optionsEnded_ = false;
  CommandWords words_;
};

int WordReader::take(int index, int count, char **arguments) {
  const std::string_view argument = arguments[index];
  // After "--" even "--help" is an operand. Before it, "--" and "--help" both pass isOption, so
  // they are told apart below.
  if (optionsEnded_ || !isOption(argument)) {
    words_.operands.push_back(argument);
  } else if (argument == "--") {
    optionsEnded_ = true;
  } else if (argument == "--help" || argument == "-h") {
    words_.help = true;
  } else {
    // The last argument has no next one; null says so.
    return takeOption(argument, index + 1 < count ? arguments[index + 1] : nullptr);
  }
  return 1;
}

int WordReader::takeOption(std::string_view argument, const char *next) {
  const std::size_t equals = argument.find('=');
  // Without '=', equals is npos and the name is the whole argument. "--format=csv" has it at 8:
  // the name is "--format" and the value "csv".
  const std::string_view name = argument.substr(0, equals);
  const std::size_t option = findOption(name, specs_, specCount_);
  if (option == specCount_) {
    problem("unknown option " + quotedInput(argument));
    return 1;
  }
  const OptionSpec &spec = specs_[option];
  if (spec.value.empty()) {
    if (equals != std::string_view::npos) problem(std::string(name) + " takes no value");
    words_.options.push_back({option, std::string_view()});
    return 1;
  }
  int taken = 1;
  std::string_view value;
  if (equals != std::string_view::npos) {
    value = argument.substr(equals + 1);
  } else if (next != nullptr) {
    // Taken even if it looks like an option: "--junit --quiet" names a report "--quiet".
    value = next;
    taken = 2;
  }
  // Covers a missing next argument, an empty one and "--format=" alike.
  if (value.empty()) problem(std::string(name) + " needs " + std::string(spec.value));
  words_.options.push_back({option, value});
  return taken;
}

}  // namespace

int usageError(Streams &streams, std::string_view command, const std::string &problem) {
  std::string hint = "tavrel8-check ";
  if (!command.empty()) hint.append(command).append(" ");
  hint += "--help";
  streams.diagnostics.report(problem + "\nTry '" + hint + "'.");
  return kExitError;
}

int runCommand(Streams &streams, const Command &command, int count, char **arguments) {
  const CommandWords words = readCommandWords(command.name, command.options, command.optionCount, count, arguments);
  // Tested before help, so "--bogus --help" is a usage error.
  if (!words.problem.empty()) return usageError(streams, command.name, words.problem);
  if (words.help) {
    streams.out.write(command.help);
    return kExitPass;
  }
  return command.run(streams, words);
}

bool isOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char second = argument[1];
  const bool letter = (second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z');
  // "-5" fails on its second character, "-inf" has a letter but parses as a number, and "-x" is an
  // option.
  return (second == '-' || letter) && parseNumber(argument).problem != NumberProblem::kNone;
}

CommandWords readCommandWords(std::string_view command, const OptionSpec *specs, std::size_t specCount, int count,
                              char **arguments) {
  WordReader reader(command, specs, specCount);
  // take returns 2 only when a next argument exists, so index ends exactly at count.
  for (int index = 0; index < count;) index += reader.take(index, count, arguments);
  // words() returns a reference to a member, which would be copied without the move; the reader is
  // not used again.
  return std::move(reader.words());
}

}  // namespace tavrel8_check
