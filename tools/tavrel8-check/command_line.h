// A command's words after its name, read the one way every command reads
// them: its options, each a flag or an option with a value ("--format csv"
// or "--format=csv"), -h and --help, "--" that ends the options, and the
// operands.
#ifndef TAVREL8_CHECK_COMMAND_LINE_H
#define TAVREL8_CHECK_COMMAND_LINE_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "messages.h"
#include "numbers.h"
#include "output.h"

namespace tavrel8_check {

// Everything a command writes: its answer to standard output, gathered so
// that a write that fails is known and reported, and its messages.
struct Streams {
  Output out{stdout};
  Diagnostics diagnostics{stderr, &out};
};

struct OptionSpec {
  std::string_view name;  // "--format"
  // What its value is, as a usage error says it ("csv, jsonl or junit");
  // empty for a flag.
  std::string_view value;
};

struct OptionUse {
  std::size_t option;  // its index among the specs
  std::string_view value;
};

struct CommandWords {
  std::vector<OptionUse> options;  // in the order given
  std::vector<std::string_view> operands;
  bool help = false;
  // The first usage error ("batch: unknown option '--bogus'"), or empty.
  std::string problem;
};

// An argument that starts with '-' and a letter or a second '-' is an
// option, unless it reads as a number: -inf and -nan are operands, so that
// negative numbers need no "--". A lone "-" is an operand (standard input).
inline bool isOption(std::string_view argument);

// Reads the words of command against its options. An option with a value
// takes the next argument, whatever it is, or the text after '='; no value,
// or an empty one, is a usage error, as is a flag given "=value" and an
// option the command does not have.
inline CommandWords readCommandWords(std::string_view command, const OptionSpec *specs, std::size_t specCount,
                                     int count, char **arguments);

using CommandRunner = int (*)(Streams &streams, const CommandWords &words);

// A command: its name, its help, its options, and what runs it.
struct Command {
  std::string_view name;
  const char *help;
  const OptionSpec *options;
  std::size_t optionCount;
  CommandRunner run;
};

// Reads the count arguments after the command's name and answers them: a
// usage error, the command's help, or what the command returns.
inline int runCommand(Streams &streams, const Command &command, int count, char **arguments);

// A usage error: what is wrong, and where help is, "tavrel8-check abs
// --help" for a command's words (command empty for the general help).
// Returns kExitError.
inline int usageError(Streams &streams, std::string_view command, const std::string &problem);

// Header-only: the program and the batch command share it.
namespace command_line_detail {

// The spec named name, or specCount.
inline std::size_t findOption(std::string_view name, const OptionSpec *specs, std::size_t specCount) {
  std::size_t index = 0;
  while (index < specCount && specs[index].name != name) ++index;
  return index;
}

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
    if (words_.problem.empty()) words_.problem = std::string(command_) + ": " + text;
  }

  std::string_view command_;
  const OptionSpec *specs_;
  std::size_t specCount_;
  bool optionsEnded_ = false;
  CommandWords words_;
};

inline int WordReader::take(int index, int count, char **arguments) {
  const std::string_view argument = arguments[index];
  if (optionsEnded_ || !isOption(argument)) {
    words_.operands.push_back(argument);
  } else if (argument == "--") {
    optionsEnded_ = true;
  } else if (argument == "--help" || argument == "-h") {
    words_.help = true;
  } else {
    return takeOption(argument, index + 1 < count ? arguments[index + 1] : nullptr);
  }
  return 1;
}

inline int WordReader::takeOption(std::string_view argument, const char *next) {
  const std::size_t equals = argument.find('=');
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
    value = next;
    taken = 2;
  }
  if (value.empty()) problem(std::string(name) + " needs " + std::string(spec.value));
  words_.options.push_back({option, value});
  return taken;
}

}  // namespace command_line_detail

inline int usageError(Streams &streams, std::string_view command, const std::string &problem) {
  std::string hint = "tavrel8-check ";
  if (!command.empty()) hint.append(command).append(" ");
  hint += "--help";
  streams.diagnostics.report(problem + "\nTry '" + hint + "'.");
  return kExitError;
}

inline int runCommand(Streams &streams, const Command &command, int count, char **arguments) {
  const CommandWords words = readCommandWords(command.name, command.options, command.optionCount, count, arguments);
  if (!words.problem.empty()) return usageError(streams, command.name, words.problem);
  if (words.help) {
    streams.out.write(command.help);
    return kExitPass;
  }
  return command.run(streams, words);
}

inline bool isOption(std::string_view argument) {
  if (argument.size() < 2 || argument[0] != '-') return false;
  const char second = argument[1];
  const bool letter = (second >= 'a' && second <= 'z') || (second >= 'A' && second <= 'Z');
  return (second == '-' || letter) && parseNumber(argument).problem != NumberProblem::kNone;
}

inline CommandWords readCommandWords(std::string_view command, const OptionSpec *specs, std::size_t specCount,
                                     int count, char **arguments) {
  command_line_detail::WordReader reader(command, specs, specCount);
  for (int index = 0; index < count;) index += reader.take(index, count, arguments);
  return std::move(reader.words());
}

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_COMMAND_LINE_H
