// The default report: each record as read, followed by its results, one row
// a record, so that the output is again a regular CSV table, in the input's
// delimiter and decimal mark.
#include <cmath>
#include <cstring>

#include "numbers.h"
#include "reports.h"
#include "utf8.h"

namespace tavrel8_check {

namespace {

constexpr const char *kResultColumns[] = {"verdict",    "deviation",  "limit_text", "deviation_text",
                                          "difference", "percentage", "message"};
constexpr std::size_t kResultColumnCount = sizeof kResultColumns / sizeof kResultColumns[0];
// With the window's columns, they come before the message, which stays
// last: the one free text of a row.
constexpr const char *kWindowColumns[] = {"low", "high", "margin"};
constexpr std::size_t kWindowColumnCount = sizeof kWindowColumns / sizeof kWindowColumns[0];
// A run that states decisions has these after the percentage, before the
// window's: the decision, the limits it was judged at, and an absolute
// check's limit.
constexpr const char *kDecisionColumns[] = {"decision", "acceptance_limit", "rejection_limit", "limit_used"};
constexpr std::size_t kDecisionColumnCount = sizeof kDecisionColumns / sizeof kDecisionColumns[0];
// The longest decision's name, "conditional pass": the room a row keeps for
// it, and the most of a name it takes.
constexpr std::size_t kLongestDecisionName = 16;

// The most the results add to a row besides the message: seven
// delimiters, the verdict, three numbers in round-trip form (the
// difference with a sign before it), each in quotes, the library's two
// texts in theirs, and the line end.
constexpr std::size_t kMaxResultsLength =
    kResultColumnCount + 5 + 3 * (kRoundTripCapacity + 2) + 1 + std::size_t{2} * (TAVREL8_MATH_TEXT_CAPACITY + 2) + 1;
// And the window's: a delimiter and a number in quotes each.
constexpr std::size_t kMaxWindowLength = kWindowColumnCount * (1 + kRoundTripCapacity + 2);
// And the decision's: a delimiter each, the name and three numbers.
constexpr std::size_t kMaxDecisionLength =
    kDecisionColumnCount + kLongestDecisionName + (kDecisionColumnCount - 1) * (kRoundTripCapacity + 2);

char *copied(char *to, std::string_view text) {
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
}

// A piece of every row of its kind, the delimiters in place: copied with
// its length known when compiling, as a few moves rather than a call to
// memcpy (20 instructions a row less than pieces built as strings,
// measured with callgrind).
template <std::size_t kLength>
struct Piece {
  char bytes[kLength];
};

template <std::size_t kLength>
char *copied(char *to, const Piece<kLength> &piece) {
  std::memcpy(to, piece.bytes, kLength);
  return to + kLength;
}

// text with each '#' made the delimiter, less its terminator.
template <std::size_t kSize>
Piece<kSize - 1> withDelimiter(const char (&text)[kSize], char delimiter) {
  Piece<kSize - 1> piece{};
  for (std::size_t i = 0; i + 1 < kSize; ++i) piece.bytes[i] = text[i] == '#' ? delimiter : text[i];
  return piece;
}

// Text as one quoted CSV field, its quotes doubled.
char *quoted(char *to, std::string_view text) {
  *to++ = '"';
  for (const char c : text) {
    if (c == '"') *to++ = '"';
    *to++ = c;
  }
  *to++ = '"';
  return to;
}

// The difference is ±deviation (checks.h), whose text differs from the
// deviation's by the sign at most: one conversion saved on every abs row.
char *differenceText(char *to, const CheckResult &result, std::string_view deviationText) {
  if (result.difference == result.deviation && std::signbit(result.difference) == std::signbit(result.deviation)) {
    return copied(to, deviationText);
  }
  if (result.difference == -result.deviation && !std::signbit(result.deviation)) {
    *to++ = '-';
    return copied(to, deviationText);
  }
  char buffer[kRoundTripCapacity];
  return copied(to, formatRoundTrip(result.difference, buffer));
}

class CsvReport : public ReportWriter {
 public:
  CsvReport(Output &out, WindowColumns windows) : out_(out), windows_(windows == WindowColumns::kYes) {}

  std::string begin(const Header &header) override;
  void record(const CheckedRecord &record) override;
  bool writesWindow(Verdict /*verdict*/) const override { return windows_; }
  bool finish(const BatchSummary & /*summary*/) override { return out_.flush(); }
  int error() const override { return out_.error(); }

 private:
  char *echo(char *to, const CheckedRecord &record) const;
  char *results(char *to, const CheckedRecord &record) const;
  char *windowResults(char *to, const CheckedRecord &record) const;
  char *decisionResults(char *to, const CheckedRecord &record) const;
  char *number(char *to, std::string_view text) const {
    return decimalComma_ ? withDecimalComma(to, text) : copied(to, text);
  }
  char *withDecimalComma(char *to, std::string_view text) const;

  Output &out_;
  bool windows_;
  bool decisions_ = false;
  std::size_t columnCount_ = 0;
  char delimiter_ = ',';
  bool decimalComma_ = false;
  // The pieces of each kind of row that do not change.
  Piece<6> pass_{}, fail_{};
  Piece<16> error_{};
  Piece<7> emptyTexts_{};
  Piece<3> absEnd_{}, textsBetween_{}, textsEnd_{};
  Piece<2> textsStart_{};
  Piece<2> percentEnd_{};
};

std::string CsvReport::begin(const Header &header) {
  columnCount_ = header.columns.size();
  decisions_ = header.decisions;
  delimiter_ = header.form.delimiter;
  decimalComma_ = header.form.mark == DecimalMark::kComma;
  pass_ = withDelimiter("#PASS#", delimiter_);
  fail_ = withDelimiter("#FAIL#", delimiter_);
  error_ = withDelimiter("#ERROR##\"\"#\"\"###", delimiter_);
  emptyTexts_ = withDelimiter("#\"\"#\"\"#", delimiter_);
  absEnd_ = withDelimiter("##\n", delimiter_);
  textsStart_ = withDelimiter("#\"", delimiter_);
  textsBetween_ = withDelimiter("\"#\"", delimiter_);
  textsEnd_ = withDelimiter("\"##", delimiter_);
  percentEnd_ = withDelimiter("#\n", delimiter_);
  if (header.form.byteOrderMark) out_.write(kUtf8ByteOrderMark);
  if (!header.form.separatorLine.empty()) {
    out_.write(header.form.separatorLine);
    out_.put('\n');
  }
  out_.write(header.text);
  const auto writeColumn = [&](const char *name) {
    out_.put(delimiter_);
    out_.write(name);
  };
  // Every result column but the message, last.
  for (std::size_t i = 0; i + 1 < kResultColumnCount; ++i) writeColumn(kResultColumns[i]);
  if (decisions_) {
    for (const char *column : kDecisionColumns) writeColumn(column);
  }
  if (windows_) {
    for (const char *column : kWindowColumns) writeColumn(column);
  }
  writeColumn(kResultColumns[kResultColumnCount - 1]);
  out_.put('\n');
  return std::string();
}

void CsvReport::record(const CheckedRecord &record) {
  // A quoted first line at most doubles, and padding adds a delimiter a
  // column; so does the quoted message.
  const std::size_t echoLength = (record.fields == nullptr ? 2 * record.text.size() + 2 : record.text.size());
  const std::size_t messageLength = 2 * record.message.size() + 2;
  // Room for the window's and the decision's columns whether or not they
  // are written: no branch.
  char *const start = out_.reserve(echoLength + columnCount_ + kMaxResultsLength + kMaxWindowLength +
                                   kMaxDecisionLength + messageLength);
  out_.commit(results(echo(start, record), record));
}

// The record as read. One with fewer fields than the header is padded to
// its columns (the message names the missing ones), one with more is cut
// after them (the message holds the rest), and one that could not be split
// at all is its first line in the first column: the table stays regular.
char *CsvReport::echo(char *to, const CheckedRecord &record) const {
  if (record.fields == nullptr) {
    to = quoted(to, record.text);
    for (std::size_t i = 1; i < columnCount_; ++i) *to++ = delimiter_;
    return to;
  }
  const std::vector<Field> &fields = *record.fields;
  if (fields.size() > columnCount_) {
    const std::string_view last = fields[columnCount_ - 1].raw;
    return copied(to, record.text.substr(0, static_cast<std::size_t>(last.data() + last.size() - record.text.data())));
  }
  to = copied(to, record.text);
  for (std::size_t i = fields.size(); i < columnCount_; ++i) *to++ = delimiter_;
  return to;
}

// A number the checker writes, with the input's decimal mark, quoted when
// that is the delimiter.
char *CsvReport::withDecimalComma(char *to, std::string_view text) const {
  const bool quote = delimiter_ == ',';
  if (quote) *to++ = '"';
  for (const char c : text) *to++ = c == '.' ? ',' : c;
  if (quote) *to++ = '"';
  return to;
}

char *CsvReport::results(char *to, const CheckedRecord &record) const {
  if (record.verdict == Verdict::kError || record.result == nullptr) {
    to = copied(to, error_);
    if (decisions_) {
      for (std::size_t i = 0; i < kDecisionColumnCount; ++i) *to++ = delimiter_;
    }
    if (windows_) {
      for (std::size_t i = 0; i < kWindowColumnCount; ++i) *to++ = delimiter_;
    }
    to = quoted(to, record.message);
    *to++ = '\n';
    return to;
  }
  const CheckResult &result = *record.result;
  to = copied(to, record.verdict == Verdict::kFail ? fail_ : pass_);
  char buffer[kRoundTripCapacity];
  if (result.kind == CheckKind::kAbsolute) {
    const std::string_view deviation = formatRoundTrip(result.deviation, buffer);
    to = number(to, deviation);
    to = copied(to, emptyTexts_);
    if (decimalComma_) {
      char difference[kRoundTripCapacity + 1];  // and a sign
      const char *end = differenceText(difference, result, deviation);
      to = withDecimalComma(to, std::string_view(difference, static_cast<std::size_t>(end - difference)));
    } else {
      to = differenceText(to, result, deviation);
    }
    if (!windows_ && !decisions_) return copied(to, absEnd_);
    *to++ = delimiter_;  // no percentage
    if (decisions_) to = decisionResults(to, record);
    if (windows_) to = windowResults(to, record);
    return copied(to, percentEnd_);
  }
  to = copied(to, textsStart_);
  to = copied(to, result.limitText);
  to = copied(to, textsBetween_);
  to = copied(to, result.deviationText);
  to = copied(to, textsEnd_);
  to = number(to, formatRoundTrip(result.percentage, buffer));
  if (decisions_) to = decisionResults(to, record);
  if (windows_) to = windowResults(to, record);
  return copied(to, percentEnd_);
}

// The decision, acceptance_limit, rejection_limit and limit_used columns,
// each after its delimiter: the acceptance limit empty when the guard band
// leaves none, the limit used empty for a percent check, whose limit is the
// row's own.
char *CsvReport::decisionResults(char *to, const CheckedRecord &record) const {
  const RecordDecision *decision = record.decision;
  if (decision == nullptr) {
    for (std::size_t i = 0; i < kDecisionColumnCount; ++i) *to++ = delimiter_;
    return to;
  }
  *to++ = delimiter_;
  to = copied(to, tavrel8_explain::decisionName(decision->verdict.decision).substr(0, kLongestDecisionName));
  char buffer[kRoundTripCapacity];
  *to++ = delimiter_;
  if (decision->limits.acceptsAny) to = number(to, formatRoundTrip(decision->limits.acceptance, buffer));
  *to++ = delimiter_;
  to = number(to, formatRoundTrip(decision->limits.rejection, buffer));
  *to++ = delimiter_;
  if (record.result->kind == CheckKind::kAbsolute) to = number(to, formatRoundTrip(decision->limitUsed, buffer));
  return to;
}

// The low, high and margin columns, each after its delimiter: empty, all
// three, when no value passes, as there are then no such numbers; a NaN
// margin (of a NaN value) is nan, as every NaN result.
char *CsvReport::windowResults(char *to, const CheckedRecord &record) const {
  const RecordWindow *window = record.window;
  if (window == nullptr || !window->window.any) {
    for (std::size_t i = 0; i < kWindowColumnCount; ++i) *to++ = delimiter_;
    return to;
  }
  char buffer[kRoundTripCapacity];
  for (const double figure : {window->window.low, window->window.high, window->margin}) {
    *to++ = delimiter_;
    to = number(to, formatRoundTrip(figure, buffer));
  }
  return to;
}

}  // namespace

std::unique_ptr<ReportWriter> makeCsvReport(Output &out, WindowColumns windows) {
  return std::make_unique<CsvReport>(out, windows);
}

}  // namespace tavrel8_check
