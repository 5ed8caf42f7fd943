// What the checker writes to standard error: input text with its control
// bytes escaped, so that no argument, field or file name can drive the
// terminal that reads the message.
#ifndef TAVREL8_CHECK_MESSAGES_H
#define TAVREL8_CHECK_MESSAGES_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "output.h"

namespace tavrel8_check {

// Input quoted in a message is cut here: enough to recognise it, too little
// to flood a terminal.
constexpr std::size_t kMaxQuotedLength = 40;

// text with every control byte (below 0x20, and 0x7F) written as \xNN:
// "\x1B[31mX" for ESC [ 3 1 m X. Other bytes pass as they are.
std::string escaped(std::string_view text);

// 'text' as a message quotes input, escaped, cut after kMaxQuotedLength
// bytes with "..." before the closing quote.
std::string quotedInput(std::string_view text);

// Messages to standard error, "tavrel8-check: " first. What is gathered for
// standard output is written out before each message, so that rows and
// messages keep their order when both streams go to one file.
class Diagnostics {
 public:
  Diagnostics(std::FILE *errors, Output *flushFirst) : errors_(errors), flushFirst_(flushFirst) {}

  // "tavrel8-check: message".
  void report(std::string_view message);
  // "tavrel8-check: SOURCE:LINE: message", the source name escaped.
  void report(std::string_view source, unsigned long long line, std::string_view message);
  // A line as it is, without the program's name: the batch's summary.
  void statusLine(std::string_view text);

 private:
  std::FILE *errors_;
  Output *flushFirst_;
};

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_MESSAGES_H
