#include "record_reader.h"

#include <algorithm>
#include <cstring>

namespace tavrel8_check {

namespace {

constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

}  // namespace

static_assert(kMaxRecordLength == std::size_t{1} << 20, "the messages name the limit");

const char *describe(RecordProblem problem) {
  switch (problem) {
    case RecordProblem::kNone:
      break;
    case RecordProblem::kTooLong:
      return "the record is longer than 1 MiB";
    case RecordProblem::kQuoteOpenAtLimit:
      return "a quoted field is still open after 1 MiB";
    case RecordProblem::kQuoteOpenAtEnd:
      return "a quoted field has no closing quote before the end of the input";
  }
  return "no problem";
}

// Room for the longest record and its "\r\n".
RecordReader::RecordReader(ByteSource &source) : source_(source), buffer_(kMaxRecordLength + 2) {}

bool RecordReader::next(Record &record) {
  if (skipLine_) {
    skipLine_ = false;
    skipRestOfLine();
  }
  startRecord();
  for (;;) {
    if (findEnd()) return accept(record, lineFeed_, lineFeed_ + 1);
    if (atEnd_) return finishAtEnd(record);
    if (begin_ == 0 && end_ == buffer_.size()) {
      // Full, and no end in sight: the quoted state at the limit tells a
      // stray quote from a long line.
      if (!byteWise_) {
        byteWise_ = true;
        scanned_ = 0;
        scanQuoted();
      }
      return cutShort(record, state_ == State::kQuoted ? RecordProblem::kQuoteOpenAtLimit : RecordProblem::kTooLong,
                      kNoOffset);
    }
    fill();
  }
}

bool RecordReader::fill() {
  if (atEnd_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  end_ += got;
  return true;
}

void RecordReader::startRecord() {
  scanned_ = 0;
  byteWise_ = false;
  state_ = State::kFieldStart;
  lineBreaks_ = 0;
  firstBreak_ = kNoOffset;
  firstBreakEnd_ = kNoOffset;
  lastCarriageReturn_ = kNoOffset;
}

bool RecordReader::findEnd() {
  if (!byteWise_) {
    const char *start = recordStart();
    const std::size_t length = end_ - begin_;
    const void *found = std::memchr(start + scanned_, '\n', length - scanned_);
    if (found == nullptr) {
      scanned_ = length;
      return false;
    }
    const auto lineFeed = static_cast<std::size_t>(static_cast<const char *>(found) - start);
    if (std::memchr(start, '"', lineFeed) == nullptr) {
      lineFeed_ = lineFeed;
      return true;
    }
    byteWise_ = true;
    scanned_ = 0;
  }
  return scanQuoted();
}

bool RecordReader::scanQuoted() {
  const char *start = recordStart();
  const std::size_t length = end_ - begin_;
  State state = state_;
  for (std::size_t i = scanned_; i < length; ++i) {
    const char c = start[i];
    bool ends = false;
    switch (state) {
      case State::kFieldStart:
        if (c == '"') {
          state = State::kQuoted;
        } else if (c == '\n') {
          ends = true;
        } else if (c != ' ' && c != '\t' && c != ',') {
          state = State::kUnquoted;
        }
        break;
      case State::kUnquoted:
        if (c == ',') {
          state = State::kFieldStart;
        } else if (c == '\n') {
          ends = true;
        }
        break;
      case State::kQuoted:
        if (c == '"') {
          state = State::kQuoteInQuoted;
        } else if (c == '\n' || c == '\r') {
          lineBreakAt(i, c);
        }
        break;
      case State::kQuoteInQuoted:
        // A doubled quote, or the quote that closed the field; text after
        // it up to the comma is the splitter's to report.
        if (c == '"') {
          state = State::kQuoted;
        } else if (c == ',') {
          state = State::kFieldStart;
        } else if (c == '\n') {
          ends = true;
        } else {
          state = State::kUnquoted;
        }
        break;
    }
    if (ends) {
      state_ = state;
      scanned_ = i;
      lineFeed_ = i;
      return true;
    }
  }
  state_ = state;
  scanned_ = length;
  return false;
}

void RecordReader::lineBreakAt(std::size_t offset, char c) {
  if (c == '\n' && lastCarriageReturn_ != kNoOffset && lastCarriageReturn_ + 1 == offset) {
    // The LF of a CRLF: one break with its CR.
    if (firstBreak_ == lastCarriageReturn_) firstBreakEnd_ = offset + 1;
    return;
  }
  if (c == '\r') lastCarriageReturn_ = offset;
  ++lineBreaks_;
  if (firstBreak_ == kNoOffset) {
    firstBreak_ = offset;
    firstBreakEnd_ = offset + 1;
  }
}

bool RecordReader::accept(Record &record, std::size_t lineEnd, std::size_t resume) {
  std::size_t textEnd = lineEnd;
  if (textEnd > 0 && recordStart()[textEnd - 1] == '\r') --textEnd;
  if (textEnd > kMaxRecordLength) return cutShort(record, RecordProblem::kTooLong, resume);
  record = Record{std::string_view(recordStart(), textEnd), nextLine_, RecordProblem::kNone};
  nextLine_ += 1 + lineBreaks_;
  begin_ += resume;
  return true;
}

bool RecordReader::finishAtEnd(Record &record) {
  // What a failed read left is not a record: the message about the read
  // stands for it.
  if (source_.failed() || begin_ == end_) return false;
  const std::size_t length = end_ - begin_;
  if (!byteWise_ && std::memchr(recordStart(), '"', length) != nullptr) {
    byteWise_ = true;
    scanned_ = 0;
    scanQuoted();
  }
  if (state_ == State::kQuoted) return cutShort(record, RecordProblem::kQuoteOpenAtEnd, length);
  // The last record, without a line end of its own.
  return accept(record, length, length);
}

// The record's first line stands for it, and reading goes on after that
// line: after its first line break, or resumeWithoutBreak bytes on when it
// has none, or after the next LF when that is kNoOffset.
bool RecordReader::cutShort(Record &record, RecordProblem problem, std::size_t resumeWithoutBreak) {
  const std::size_t firstLine = firstBreak_ != kNoOffset ? firstBreak_ : end_ - begin_;
  record = Record{std::string_view(recordStart(), std::min(firstLine, kMaxRecordLength)), nextLine_, problem};
  nextLine_ += 1;
  if (firstBreak_ != kNoOffset) {
    begin_ += firstBreakEnd_;
  } else if (resumeWithoutBreak != kNoOffset) {
    begin_ += resumeWithoutBreak;
  } else {
    // The record's text lies in the buffer the skip would overwrite: it
    // waits for the next call.
    skipLine_ = true;
  }
  return true;
}

void RecordReader::skipRestOfLine() {
  for (;;) {
    const void *found = std::memchr(recordStart(), '\n', end_ - begin_);
    if (found != nullptr) {
      begin_ = static_cast<std::size_t>(static_cast<const char *>(found) - buffer_.data()) + 1;
      return;
    }
    begin_ = end_ = 0;
    if (!fill()) return;
  }
}

}  // namespace tavrel8_check
