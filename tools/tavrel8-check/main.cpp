// tavrel8-check: the library's two checks from a shell, one at a time or a
// CSV file of them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "batch_command.h"
#include "checks.h"
#include "numbers.h"

#ifdef _WIN32
#  include <fcntl.h>
#  include <io.h>
#endif

namespace {

using namespace tavrel8_check;

constexpr const char kHelp[] =
    R"(Usage: tavrel8-check abs VALUE REFERENCE LIMIT
       tavrel8-check percent SCALE REFERENCE VALUE LIMIT
       tavrel8-check batch [FILE]
       tavrel8-check --help | --version

Checks measured values against their limits with the tavrel8_math library.

  abs      Is |VALUE - REFERENCE| within LIMIT, both values rounded to seven
           significant digits first? Prints the verdict and the deviation,
           exactly (read back, it gives the same double):
             PASS deviation=6.8000000000179028e-05
  percent  Is the deviation of VALUE from REFERENCE, in percent of SCALE,
           within LIMIT percent? Prints the verdict and the library's texts
           of the limit and of the deviation:
             PASS limit="   1.5" deviation="    1.0"
  batch    Checks every row of the CSV file FILE (standard input without
           FILE, or with -) and writes the rows with their results to
           standard output.

Numbers are decimal (1.5, -2e-3, +7) or inf, -inf, nan in any case, read
exactly and the same in every locale; nothing may stand before or after them,
and a finite number beyond the range of a double is an error.

Batch input: a header row naming the columns check, scale, reference, value
and limit, in any order and any letter case; other columns are passed
through. check is abs or percent, in any case; scale is empty for abs. A
field may be quoted ("a, b" or "say ""x""") but must end on its line, and
blanks around fields are ignored. Lines may end in CRLF; blank lines are
skipped.

Batch output: each row as read, followed by the columns verdict (PASS, FAIL
or ERROR), deviation (abs rows, as above), limit_text and deviation_text
(percent rows, always in double quotes to keep their leading blanks). Lines
end in LF. A bad row (the wrong number of fields, an unknown check, a number
that does not read completely) gets a message on standard error naming its
line in the file, the header being line 1, and is written with the verdict
ERROR, its fields cut or padded to the header's; the rows after it are
checked as usual. Each row is answered as soon
as it is read, so a program may feed rows one at a time through a pipe.

Exit status: 0 when every check passed, 1 when some check failed, 2 on a
usage or input error (for batch: when any row was bad).
)";

int usageError(const char *problem) {
  std::fprintf(stderr, "tavrel8-check: %s\nTry 'tavrel8-check --help'.\n", problem);
  return kExitError;
}

// The argument named name as a number; false, with a message, if it is not.
bool argumentNumber(const char *name, const char *text, double &value) {
  const ParsedNumber parsed = parseNumber(text);
  if (parsed.problem == NumberProblem::kNone) {
    value = parsed.value;
    return true;
  }
  if (parsed.problem == NumberProblem::kMissing) {
    std::fprintf(stderr, "tavrel8-check: %s %s\n", name, describe(parsed.problem));
  } else {
    std::fprintf(stderr, "tavrel8-check: %s '%s' %s\n", name, text, describe(parsed.problem));
  }
  return false;
}

int runAbsolute(char **arguments) {
  double value = 0.0, reference = 0.0, limit = 0.0;
  if (!argumentNumber("VALUE", arguments[0], value) || !argumentNumber("REFERENCE", arguments[1], reference) ||
      !argumentNumber("LIMIT", arguments[2], limit)) {
    return kExitError;
  }
  const CheckResult result = checkAbsolute(value, reference, limit);
  char deviation[kRoundTripCapacity];
  const std::string_view deviationText = formatRoundTrip(result.deviation, deviation);
  std::printf("%s deviation=%.*s\n", verdictWord(result.exceeds), static_cast<int>(deviationText.size()),
              deviationText.data());
  return result.exceeds ? kExitFail : kExitPass;
}

int runPercentage(char **arguments) {
  double scale = 0.0, reference = 0.0, value = 0.0, limit = 0.0;
  if (!argumentNumber("SCALE", arguments[0], scale) || !argumentNumber("REFERENCE", arguments[1], reference) ||
      !argumentNumber("VALUE", arguments[2], value) || !argumentNumber("LIMIT", arguments[3], limit)) {
    return kExitError;
  }
  const CheckResult result = checkPercentage(scale, reference, value, limit);
  std::printf("%s limit=\"%s\" deviation=\"%s\"\n", verdictWord(result.exceeds), result.limitText,
              result.deviationText);
  return result.exceeds ? kExitFail : kExitPass;
}

// Standard input and output are bytes: the checker handles CRLF in the CSV
// itself and ends its lines in LF on every platform, for the single checks,
// --help and --version as for the CSV (the Windows run-time's text mode
// would end theirs in CRLF).
void useBinaryStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
#endif
}

}  // namespace

int main(int argc, char **argv) {
  useBinaryStreams();
  if (argc < 2) return usageError("a command is missing: abs, percent or batch");
  const std::string_view command = argv[1];
  const int count = argc - 2;
  char **arguments = argv + 2;
  if (command == "--help" || command == "-h") {
    std::fputs(kHelp, stdout);
    return kExitPass;
  }
  if (command == "--version") {
    std::puts("tavrel8-check (tavrel8_math) " TAVREL8_CHECK_VERSION);
    return kExitPass;
  }
  if (command == "abs") return count == 3 ? runAbsolute(arguments) : usageError("abs takes VALUE REFERENCE LIMIT");
  if (command == "percent") {
    return count == 4 ? runPercentage(arguments) : usageError("percent takes SCALE REFERENCE VALUE LIMIT");
  }
  if (command == "batch") return runBatchCommand(count, arguments);
  return usageError("unknown command; the commands are abs, percent and batch");
}
