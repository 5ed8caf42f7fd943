// CSV records as RFC 4180 has them, read through one fixed buffer: a quoted
// field may hold line breaks, so a record may span lines. Memory stays the
// same however many records pass.
#ifndef TAVREL8_CHECK_RECORD_READER_H
#define TAVREL8_CHECK_RECORD_READER_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"

namespace tavrel8_check {

// The longest record read whole, its line end not counted. Far beyond any
// row of five numbers and a few notes, and small enough that the buffer is
// no burden.
constexpr std::size_t kMaxRecordLength = std::size_t{1} << 20;

enum class RecordProblem {
  kNone,
  // Longer than kMaxRecordLength with its quotes closed.
  kTooLong,
  // A quoted field still open at kMaxRecordLength: a legal field that long
  // and a stray quote look alike, so reading skips to the quote that closes
  // the field and on to the end of its record (the record's lines tell the
  // user how far).
  kQuoteOpenAtLimit,
  // A quoted field still open at the end of the input. Within the limit,
  // most likely a stray quote: the next line is read as the start of a new
  // record rather than the rest of the input lost in this one.
  kQuoteOpenAtEnd,
};

// What a message says of the problem: "the record is longer than 1 MiB".
const char *describe(RecordProblem problem);

struct Record {
  // Without a problem: the record without its line end ("\n" or "\r\n"),
  // the line breaks in its quoted fields as read. With one: its first line,
  // cut after kMaxRecordLength bytes.
  std::string_view text;
  // Its first line, the input's first being 1. A line break inside a quoted
  // field (LF, CRLF or CR alone) starts a line, as an editor shows it.
  unsigned long long line;
  // Its last line: the first but for a record that goes on beyond its
  // first line and was not read again from the next (a good one, and one
  // longer than the limit).
  unsigned long long lastLine;
  RecordProblem problem;
};

// Finds where records end: at an LF outside quoted fields. A quote opens a
// quoted field only where the field starts (after blanks), and in one a
// doubled quote ("") stands for a quote; this is how splitFields (csv.h)
// takes them, so that the two agree on every record.
class RecordReader {
 public:
  explicit RecordReader(ByteSource &source);

  // The next record; false at the end of the input, and when a read failed
  // (see the source). The record's text stays valid until the next call.
  bool next(Record &record);

  // The delimiter of the records after the one last read (',' at first):
  // where quoted fields may start.
  void setDelimiter(char delimiter) { delimiter_ = delimiter; }

 private:
  enum class State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };

  bool fill();
  void startRecord();
  bool findEnd();
  bool scanQuoted();
  State outsideQuotes(State state, char c) const;
  void lineBreakAt(std::size_t offset, char c);
  bool accept(Record &record, std::size_t lineEnd, std::size_t resume);
  bool finishAtEnd(Record &record);
  bool cutShort(Record &record, RecordProblem problem, std::size_t resumeWithoutBreak);
  bool overLong(Record &record, RecordProblem problem, std::size_t resume);
  bool skipToRecordEnd();
  const char *recordStart() const { return buffer_.data() + begin_; }

  ByteSource &source_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // the current record's first byte
  std::size_t end_ = 0;    // the end of the bytes read
  bool atEnd_ = false;
  char delimiter_ = ',';
  unsigned long long nextLine_ = 1;
  // The first line of a record longer than the buffer, kept while the rest
  // of the record is read past.
  std::string cutText_;

  // The current record, offsets counted from its first byte. Records
  // without a quote are found with memchr alone; the first quote switches
  // to the byte-wise scan of the quoted state.
  std::size_t scanned_ = 0;
  std::size_t lineFeed_ = 0;  // the offset of the LF that ends it, once found
  bool byteWise_ = false;
  State state_ = State::kFieldStart;
  unsigned long long lineBreaks_ = 0;  // inside quoted fields
  std::size_t firstBreak_ = 0;         // where the first of them starts and ends
  std::size_t firstBreakEnd_ = 0;
  std::size_t afterCarriageReturn_ = 0;  // just after the last CR inside quotes
};

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_RECORD_READER_H
