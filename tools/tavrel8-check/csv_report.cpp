// The default report: each record as read, followed by its results, one row
// a record, so that the output is again a regular CSV table.
#include <cmath>
#include <cstring>

#include "numbers.h"
#include "reports.h"

namespace tavrel8_check {

namespace {

constexpr std::string_view kResultColumns = ",verdict,deviation,limit_text,deviation_text,difference,percentage";
constexpr std::string_view kErrorResults = ",ERROR,,\"\",\"\",,\n";

// The most the results add to a row: six commas, the verdict, three numbers
// in round-trip form (the difference with a sign before it), the library's
// two texts in their quotes, and the line end.
constexpr std::size_t kMaxResultsLength = 6 + 5 + 3 * kRoundTripCapacity + 1 + 2 * (TAVREL8_MATH_TEXT_CAPACITY + 2) + 1;

char *copied(char *to, std::string_view text) {
  std::memcpy(to, text.data(), text.size());
  return to + text.size();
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
  explicit CsvReport(Output &out) : out_(out) {}

  std::string begin(std::string_view headerText, const std::vector<Field> &columns) override {
    columnCount_ = columns.size();
    out_.write(headerText);
    out_.write(kResultColumns);
    out_.put('\n');
    return std::string();
  }

  void record(const CheckedRecord &record) override;
  bool finish(const BatchSummary &) override { return out_.flush(); }
  int error() const override { return out_.error(); }

 private:
  char *echo(char *to, const CheckedRecord &record) const;
  static char *results(char *to, const CheckedRecord &record);

  Output &out_;
  std::size_t columnCount_ = 0;
};

void CsvReport::record(const CheckedRecord &record) {
  // A quoted first line at most doubles, and padding adds a comma a column.
  const std::size_t echoLength = (record.fields == nullptr ? 2 * record.text.size() + 2 : record.text.size());
  char *const start = out_.reserve(echoLength + columnCount_ + kMaxResultsLength);
  out_.commit(results(echo(start, record), record));
}

// The record as read. One that has not the header's number of fields is cut
// or padded to it, and one that could not be split at all is its first line
// in the first column: the table stays regular.
char *CsvReport::echo(char *to, const CheckedRecord &record) const {
  if (record.fields == nullptr) {
    to = quoted(to, record.text);
    for (std::size_t i = 1; i < columnCount_; ++i) *to++ = ',';
    return to;
  }
  const std::vector<Field> &fields = *record.fields;
  if (fields.size() == columnCount_) return copied(to, record.text);
  for (std::size_t i = 0; i < columnCount_; ++i) {
    if (i > 0) *to++ = ',';
    if (i < fields.size()) to = copied(to, fields[i].raw);
  }
  return to;
}

char *CsvReport::results(char *to, const CheckedRecord &record) {
  if (record.verdict == Verdict::kError || record.result == nullptr) return copied(to, kErrorResults);
  const CheckResult &result = *record.result;
  to = copied(to, record.verdict == Verdict::kFail ? ",FAIL," : ",PASS,");
  char buffer[kRoundTripCapacity];
  if (result.kind == CheckKind::kAbsolute) {
    const std::string_view deviation = formatRoundTrip(result.deviation, buffer);
    to = copied(to, deviation);
    to = copied(to, ",\"\",\"\",");
    to = differenceText(to, result, deviation);
    *to++ = ',';
  } else {
    to = copied(to, ",\"");
    to = copied(to, result.limitText);
    to = copied(to, "\",\"");
    to = copied(to, result.deviationText);
    to = copied(to, "\",,");
    to = copied(to, formatRoundTrip(result.percentage, buffer));
  }
  *to++ = '\n';
  return to;
}

}  // namespace

std::unique_ptr<ReportWriter> makeCsvReport(Output &out) {
  return std::make_unique<CsvReport>(out);
}

}  // namespace tavrel8_check
