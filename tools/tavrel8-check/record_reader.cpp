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
  startRecord();
  for (;;) {
    if (findEnd()) return accept(record, lineFeed_, lineFeed_ + 1);
    if (atEnd_) return finishAtEnd(record);
    if (begin_ == 0 && end_ == buffer_.size()) {
      // Full, and no end in sight: the quoted state at the limit tells an
      // open quote from a long line.
      if (!byteWise_) {
        byteWise_ = true;
        scanned_ = 0;
        scanQuoted();
      }
      return overLong(record, state_ == State::kQuoted ? RecordProblem::kQuoteOpenAtLimit : RecordProblem::kTooLong,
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
  afterCarriageReturn_ = kNoOffset;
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

// Inside a quoted field only a quote matters (and line breaks, which are
// counted); outside, an LF ends the record.
bool RecordReader::scanQuoted() {
  const char *start = recordStart();
  const std::size_t length = end_ - begin_;
  State state = state_;
  for (std::size_t i = scanned_; i < length; ++i) {
    const char c = start[i];
    if (state == State::kQuoted) {
      if (c == '"') {
        state = State::kQuoteInQuoted;
      } else if (c == '\n' || c == '\r') {
        lineBreakAt(i, c);
      }
    } else if (c == '\n') {
      state_ = state;
      scanned_ = i;
      lineFeed_ = i;
      return true;
    } else {
      state = outsideQuotes(state, c);
    }
  }
  state_ = state;
  scanned_ = length;
  return false;
}

// After a quote in a quoted field comes a doubled quote, or the field has
// closed; text after it up to the delimiter is the splitter's to report.
RecordReader::State RecordReader::outsideQuotes(State state, char c) const {
  if (c == delimiter_) return State::kFieldStart;
  const bool fieldStart = state == State::kFieldStart;
  if (c == '"' && (fieldStart || state == State::kQuoteInQuoted)) return State::kQuoted;
  if (fieldStart && (c == ' ' || c == '\t')) return State::kFieldStart;
  return State::kUnquoted;
}

void RecordReader::lineBreakAt(std::size_t offset, char c) {
  if (c == '\n' && afterCarriageReturn_ == offset) {
    // The LF of a CRLF: one break with its CR.
    if (firstBreak_ + 1 == offset) firstBreakEnd_ = offset + 1;
    return;
  }
  if (c == '\r') afterCarriageReturn_ = offset + 1;
  ++lineBreaks_;
  if (firstBreak_ == kNoOffset) {
    firstBreak_ = offset;
    firstBreakEnd_ = offset + 1;
  }
}

bool RecordReader::accept(Record &record, std::size_t lineEnd, std::size_t resume) {
  std::size_t textEnd = lineEnd;
  if (textEnd > 0 && recordStart()[textEnd - 1] == '\r') --textEnd;
  if (textEnd > kMaxRecordLength) return overLong(record, RecordProblem::kTooLong, resume);
  record = Record{std::string_view(recordStart(), textEnd), nextLine_, nextLine_ + lineBreaks_, RecordProblem::kNone};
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
// has none.
bool RecordReader::cutShort(Record &record, RecordProblem problem, std::size_t resumeWithoutBreak) {
  const std::size_t firstLine = firstBreak_ != kNoOffset ? firstBreak_ : end_ - begin_;
  record =
      Record{std::string_view(recordStart(), std::min(firstLine, kMaxRecordLength)), nextLine_, nextLine_, problem};
  nextLine_ += 1;
  begin_ += firstBreak_ != kNoOffset ? firstBreakEnd_ : resumeWithoutBreak;
  return true;
}

// A record longer than the limit: its first line, cut at the limit, stands
// for it, and reading goes on after its end, resume bytes on when it is in
// the buffer, else where the reading past it finds it.
bool RecordReader::overLong(Record &record, RecordProblem problem, std::size_t resume) {
  const std::size_t firstLine = firstBreak_ != kNoOffset ? firstBreak_ : end_ - begin_;
  cutText_.assign(recordStart(), std::min(firstLine, kMaxRecordLength));
  if (resume != kNoOffset) {
    begin_ += resume;
  } else if (!skipToRecordEnd()) {
    if (source_.failed()) return false;
    if (state_ == State::kQuoted) problem = RecordProblem::kQuoteOpenAtEnd;
  }
  record = Record{cutText_, nextLine_, nextLine_ + lineBreaks_, problem};
  nextLine_ += 1 + lineBreaks_;
  return true;
}

// Reads on past the rest of a record that fills the buffer, counting its
// line breaks, to the LF that ends it: true there, false at the end of the
// input or a failed read.
bool RecordReader::skipToRecordEnd() {
  for (;;) {
    // The whole buffer is scanned: it starts anew, a CRLF across the two
    // still one break.
    const std::size_t length = end_ - begin_;
    afterCarriageReturn_ = afterCarriageReturn_ == length ? 0 : kNoOffset;
    begin_ = end_ = 0;
    scanned_ = 0;
    if (!fill()) return false;
    if (scanQuoted()) {
      begin_ = lineFeed_ + 1;
      return true;
    }
  }
}

}  // namespace tavrel8_check
