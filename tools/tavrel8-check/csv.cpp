#include "csv.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#ifdef _WIN32
#  include <io.h>
#else
#  include <unistd.h>
#endif

namespace tavrel8_check {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view line, std::size_t position) {
  while (position < line.size() && isBlank(line[position])) ++position;
  return position;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = skipBlanks(text, 0);
  std::size_t last = text.size();
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Up to size bytes, as many as the descriptor has: 0 at the end, -1 on an
// error.
long readSome(int input, char *destination, std::size_t size) {
  for (;;) {
#ifdef _WIN32
    // _read takes an unsigned count; the buffer is far smaller.
    const long got = _read(input, destination, static_cast<unsigned>(size));
#else
    const long got = static_cast<long>(read(input, destination, size));
#endif
    if (got >= 0 || errno != EINTR) return got;
  }
}

std::string_view withoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The index of the quote closing the field whose opening quote is at open,
// or npos.
std::size_t closingQuote(std::string_view line, std::size_t open) {
  std::size_t quote = line.find('"', open + 1);
  while (quote != std::string_view::npos && quote + 1 < line.size() && line[quote + 1] == '"') {
    quote = line.find('"', quote + 2);
  }
  return quote;
}

// Splits the quoted field that opens at open; position moves to its end.
FieldProblem quotedField(std::string_view line, std::size_t open, std::size_t &position, std::string_view &text) {
  const std::size_t close = closingQuote(line, open);
  if (close == std::string_view::npos) {
    text = line.substr(open + 1);
    position = line.size();
    return FieldProblem::kUnterminatedQuote;
  }
  text = line.substr(open + 1, close - open - 1);
  position = skipBlanks(line, close + 1);
  if (position == line.size() || line[position] == ',') return FieldProblem::kNone;
  position = std::min(line.find(',', position), line.size());
  return FieldProblem::kTextAfterQuote;
}

}  // namespace

// Room for the longest line and its "\r\n".
LineReader::LineReader(int input, Output &flushBeforeWaiting)
    : input_(input), output_(flushBeforeWaiting), buffer_(kMaxLineLength + 2) {}

bool LineReader::fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  output_.flush();
  const long got = readSome(input_, buffer_.data() + end_, buffer_.size() - end_);
  if (got <= 0) {
    atEnd_ = true;
    if (got < 0) error_ = errno;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

void LineReader::skipRestOfLine() {
  begin_ = end_ = 0;
  while (fill()) {
    const void *newline = std::memchr(buffer_.data(), '\n', end_);
    if (newline != nullptr) {
      begin_ = static_cast<std::size_t>(static_cast<const char *>(newline) - buffer_.data()) + 1;
      return;
    }
    end_ = 0;
  }
}

bool LineReader::next(std::string_view &line) {
  std::size_t searched = begin_;
  for (;;) {
    const void *found = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
    if (found != nullptr) {
      const auto newline = static_cast<std::size_t>(static_cast<const char *>(found) - buffer_.data());
      line = std::string_view(buffer_.data() + begin_, newline - begin_);
      begin_ = newline + 1;
      return accept(line);
    }
    if (begin_ == 0 && end_ == buffer_.size()) {
      skipRestOfLine();
      line = std::string_view();
      tooLong_ = true;
      return true;
    }
    searched = end_ - begin_;
    if (atEnd_ || !fill()) break;
  }
  if (begin_ == end_ || failed()) return false;
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return accept(line);
}

bool LineReader::accept(std::string_view &line) {
  line = withoutCarriageReturn(line);
  tooLong_ = line.size() > kMaxLineLength;
  if (tooLong_) line = std::string_view();
  return true;
}

FieldProblem splitFields(std::string_view line, std::vector<Field> &fields) {
  fields.clear();
  FieldProblem problem = FieldProblem::kNone;
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = position;
    const std::size_t first = skipBlanks(line, position);
    std::string_view text;
    if (first < line.size() && line[first] == '"') {
      const FieldProblem found = quotedField(line, first, position, text);
      if (problem == FieldProblem::kNone) problem = found;
    } else {
      position = std::min(line.find(',', first), line.size());
      text = trimmed(line.substr(first, position - first));
    }
    fields.push_back({line.substr(start, position - start), text});
    if (position >= line.size()) return problem;
    ++position;  // the comma
  }
}

const char *describe(FieldProblem problem) {
  switch (problem) {
    case FieldProblem::kNone:
      break;
    case FieldProblem::kUnterminatedQuote:
      return "a quoted field has no closing quote on its line";
    case FieldProblem::kTextAfterQuote:
      return "text follows the closing quote of a field";
  }
  return "no problem";
}

}  // namespace tavrel8_check
