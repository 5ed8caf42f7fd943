// Streaming CSV: lines from a stream through one fixed buffer, fields split
// in place. Memory stays the same however many rows pass.
#ifndef TAVREL8_CHECK_CSV_H
#define TAVREL8_CHECK_CSV_H

#include <cstddef>
#include <cstdio>
#include <string_view>
#include <vector>

#include "output.h"

namespace tavrel8_check {

// The longest line read whole, its line ending not counted. Far beyond any row of five numbers and a few
// notes, and small enough that the buffer is no burden.
constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;

// Reads with whatever the descriptor has ready rather than waiting for a
// full buffer, and flushes flushBeforeWaiting before it waits: a host that
// writes one row at a time into a pipe gets each row's answer at once.
class LineReader {
 public:
  LineReader(int input, Output &flushBeforeWaiting);

  // The next line without its "\n" or "\r\n"; false at the end of the input
  // or on a read error (see failed()). A line longer than kMaxLineLength
  // is skipped and comes back empty, with tooLong() true.
  bool next(std::string_view &line);
  bool tooLong() const { return tooLong_; }
  bool failed() const { return error_ != 0; }
  int error() const { return error_; }  // the errno of the failed read

 private:
  bool fill();
  void skipRestOfLine();
  bool accept(std::string_view &line);

  int input_;
  Output &output_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool atEnd_ = false;
  bool tooLong_ = false;
  int error_ = 0;
};

struct Field {
  std::string_view raw;   // as written, separators excluded: what is echoed
  std::string_view text;  // blanks around it and its quotes removed
};

enum class FieldProblem { kNone, kUnterminatedQuote, kTextAfterQuote };

// Splits a line at the commas outside double quotes. A quoted field may hold
// commas and doubled quotes (""), which text keeps as they are: no column the
// checker reads can contain a quote. The first problem is returned; the
// fields are split as far as they go.
FieldProblem splitFields(std::string_view line, std::vector<Field> &fields);

const char *describe(FieldProblem problem);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_CSV_H
