#include "record_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace tavrel8_check {
namespace {

// Hands the input out in pieces of a fixed size, as a pipe may, and then
// fails if asked to.
class PiecewiseSource : public ByteSource {
 public:
  PiecewiseSource(std::string input, std::size_t piece, bool failAtEnd = false)
      : input_(std::move(input)), piece_(piece), failAtEnd_(failAtEnd) {}
  std::size_t read(char *destination, std::size_t size) override {
    const std::size_t count = std::min({size, piece_, input_.size() - position_});
    if (count == 0 && failAtEnd_) error_ = EIO;
    std::memcpy(destination, input_.data() + position_, count);
    position_ += count;
    return count;
  }

 private:
  std::string input_;
  std::size_t piece_;
  bool failAtEnd_;
  std::size_t position_ = 0;
};

struct ReadRecord {
  std::string text;
  unsigned long long line;
  RecordProblem problem;
  // The last line of a record with a problem that took more lines with it;
  // else 0.
  unsigned long long lastLine = 0;
  bool operator==(const ReadRecord &other) const {
    return text == other.text && line == other.line && problem == other.problem && lastLine == other.lastLine;
  }
};

// Long texts by their length and their start.
void PrintTo(const ReadRecord &record, std::ostream *out) {
  constexpr std::size_t kShown = 40;
  *out << "{\"" << record.text.substr(0, kShown) << (record.text.size() > kShown ? "...\" (" : "\" (")
       << record.text.size() << " bytes), " << record.line << ", " << static_cast<int>(record.problem) << ", "
       << record.lastLine << "}";
}

std::vector<ReadRecord> readAll(ByteSource &source) {
  RecordReader reader(source);
  std::vector<ReadRecord> records;
  Record record;
  while (reader.next(record)) {
    const bool tookLines = record.problem != RecordProblem::kNone && record.lastLine != record.line;
    records.push_back({std::string(record.text), record.line, record.problem, tookLines ? record.lastLine : 0});
  }
  return records;
}

constexpr RecordProblem kNone = RecordProblem::kNone;

TEST(RecordReader, RecordsAreTheSameHoweverTheInputArrives) {
  struct Case {
    std::string input;
    std::vector<ReadRecord> records;
  };
  const Case cases[] = {
      {"a,b\nc,d\n", {{"a,b", 1, kNone}, {"c,d", 2, kNone}}},
      {"a,b\r\nc,d", {{"a,b", 1, kNone}, {"c,d", 2, kNone}}},  // CRLF, and no line end at the end
      {"a\r", {{"a", 1, kNone}}},
      {"\n\nx\n", {{"", 1, kNone}, {"", 2, kNone}, {"x", 3, kNone}}},
      // Line breaks inside quotes belong to the record and count as lines.
      {"\"a\nb\",c\nd\n", {{"\"a\nb\",c", 1, kNone}, {"d", 3, kNone}}},
      {"\"a\r\nb\r\nc\"\r\nd\n", {{"\"a\r\nb\r\nc\"", 1, kNone}, {"d", 4, kNone}}},
      {"\"a\rb\"\nd\n", {{"\"a\rb\"", 1, kNone}, {"d", 3, kNone}}},
      // Doubled quotes stay inside; blanks before a quote still open it.
      {"\"say \"\"\n\"\"\",x\ny\n", {{"\"say \"\"\n\"\"\",x", 1, kNone}, {"y", 3, kNone}}},
      {" \t\"a\nb\"\n", {{" \t\"a\nb\"", 1, kNone}}},
      // A quote after the start of a field opens nothing, nor after a
      // closed one.
      {"5\" pipe,x\ny\n", {{"5\" pipe,x", 1, kNone}, {"y", 2, kNone}}},
      {"\"a\"b\"\nc\n", {{"\"a\"b\"", 1, kNone}, {"c", 2, kNone}}},
      // A CR outside quotes is a byte of the field; only LF ends a record.
      {"a\rb\n", {{"a\rb", 1, kNone}}},
      // Open at the end: the first line stands for the record, and reading
      // resumes after it.
      {"x,\"open\nb,c\n", {{"x,\"open", 1, RecordProblem::kQuoteOpenAtEnd}, {"b,c", 2, kNone}}},
      // A quote that a later line closes makes one record of them all.
      {"x,\"open\nb,c\n\"d\n", {{"x,\"open\nb,c\n\"d", 1, kNone}}},
      {"\"open\r\nb\n", {{"\"open", 1, RecordProblem::kQuoteOpenAtEnd}, {"b", 2, kNone}}},
      {"", {}},
  };
  for (const Case &c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1000}}) {
      PiecewiseSource source(c.input, piece);
      EXPECT_EQ(readAll(source), c.records) << '"' << c.input << "\" in pieces of " << piece;
    }
  }
}

// A record longer than the limit is one record whatever it holds: its first
// line stands for it, and reading resumes after its end, its lines counted.
TEST(RecordReader, TheLimitCutsARecordToItsFirstLine) {
  const std::string longest(kMaxRecordLength, 'x');
  std::string lines;
  for (int i = 0; i < 300000; ++i) lines += "line\n";
  // A CRLF across the end of the first buffer and the next read: still one
  // line break.
  std::string crlfLines;
  for (int i = 0; i < 300000; ++i) crlfLines += "ab\r\n";
  struct Case {
    const char *name;
    std::string input;
    std::vector<ReadRecord> records;
  };
  const Case cases[] = {
      {"the longest record", longest + "\r\nb\n", {{longest, 1, kNone}, {"b", 2, kNone}}},
      {"one byte more", longest + "y\r\nb\n", {{longest, 1, RecordProblem::kTooLong}, {"b", 2, kNone}}},
      {"no line end at the end", longest + "y", {{longest, 1, RecordProblem::kTooLong}}},
      {"three times more, the rest skipped",
       longest + longest + longest + "\nb\n",
       {{longest, 1, RecordProblem::kTooLong}, {"b", 2, kNone}}},
      {"a quoted field beyond the limit",
       "x,\"" + lines + "\",y\nnext\n",
       {{"x,\"line", 1, RecordProblem::kQuoteOpenAtLimit, 300001}, {"next", 300002, kNone}}},
      {"one of CRLF lines",
       "x,\"" + crlfLines + "\"\r\nnext\r\n",
       {{"x,\"ab", 1, RecordProblem::kQuoteOpenAtLimit, 300001}, {"next", 300002, kNone}}},
      // A stray quote looks the same until the end of the input.
      {"a stray quote", "a,\"b\n" + longest + "\nc\n", {{"a,\"b", 1, RecordProblem::kQuoteOpenAtEnd, 4}}},
      {"closed quotes, then too long",
       "\"a\nb\"," + longest + "\nc\n",
       {{"\"a", 1, RecordProblem::kTooLong, 2}, {"c", 3, kNone}}},
  };
  for (const Case &c : cases) {
    PiecewiseSource source(c.input, 65536);
    EXPECT_EQ(readAll(source), c.records) << c.name;
  }
}

TEST(RecordReader, AFailedReadEndsTheRecordsAndDropsThePartOfOne) {
  PiecewiseSource source("a,b\nc,d", 3, true);
  EXPECT_EQ(readAll(source), (std::vector<ReadRecord>{{"a,b", 1, kNone}}));
  EXPECT_TRUE(source.failed());
}

}  // namespace
}  // namespace tavrel8_check
