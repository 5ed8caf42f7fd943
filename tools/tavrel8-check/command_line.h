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

#include "messages.h"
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
bool isOption(std::string_view argument);

// Reads the words of command against its options. An option with a value
// takes the next argument, whatever it is, or the text after '='; no value,
// or an empty one, is a usage error, as is a flag given "=value" and an
// option the command does not have.
CommandWords readCommandWords(std::string_view command, const OptionSpec *specs, std::size_t specCount, int count,
                              char **arguments);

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
int runCommand(Streams &streams, const Command &command, int count, char **arguments);

// A usage error: what is wrong, and where help is, "tavrel8-check abs
// --help" for a command's words (command empty for the general help).
// Returns kExitError.
int usageError(Streams &streams, std::string_view command, const std::string &problem);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_COMMAND_LINE_H
