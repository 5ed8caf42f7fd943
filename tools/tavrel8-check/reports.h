// The forms a batch run's report takes: the CSV of the rows with their
// results (the default), JSON Lines, and a JUnit XML report. The batch reads
// and checks the records; a report writer only writes what it is handed.
#ifndef TAVREL8_CHECK_REPORTS_H
#define TAVREL8_CHECK_REPORTS_H

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checks.h"
#include "csv.h"
#include "decision.h"
#include "messages.h"
#include "numbers.h"
#include "output.h"
#include "pass_window.h"

namespace tavrel8_check {

enum class ReportFormat { kCsv, kJsonLines, kJunit };

// The name of each form, as --format takes it.
struct ReportFormatName {
  std::string_view name;
  ReportFormat format;
};
constexpr ReportFormatName kReportFormatNames[] = {
    {"csv", ReportFormat::kCsv}, {"jsonl", ReportFormat::kJsonLines}, {"junit", ReportFormat::kJunit}};

// The form of the input's CSV, which the CSV report writes in too: its
// delimiter and decimal mark, whether it began with a UTF-8 byte order mark
// (by which a spreadsheet knows the file is UTF-8), and the "sep=;" line
// that set the delimiter, if the input began with one.
struct CsvForm {
  char delimiter = ',';
  DecimalMark mark = DecimalMark::kPoint;
  std::string_view separatorLine;
  bool byteOrderMark = false;
};

// The header record: its text as read, its byte order mark removed, its
// fields (the column names being their text) and the input's form; and
// whether the run states decisions under measurement uncertainty (a rule
// was asked for, or the input has a column of one), under which rule.
struct Header {
  std::string_view text;
  const std::vector<Field> &columns;
  const CsvForm &form;
  bool decisions = false;
  tavrel8_explain::DecisionRule rule = tavrel8_explain::DecisionRule::kSimple;
};

enum class Verdict { kPass, kFail, kError };

// The values that pass for a record's reference and limit (and scale), and
// how far its value may move toward the nearer edge before the verdict
// flips: negative, how far outside, for a value that fails; NaN for a NaN
// value, and when no value passes.
struct RecordWindow {
  tavrel8_explain::PassWindow window;
  double margin;
};

// A record's decision under measurement uncertainty (decision.h): the
// limits it was judged at, the outcome, and for an absolute check the limit
// the check took, an accuracy specification's when the record has one.
struct RecordDecision {
  tavrel8_explain::DecisionLimits limits;
  tavrel8_explain::DecisionVerdict verdict;
  double limitUsed;
  bool fromSpecification;
};

// One record of the input, checked or found bad.
struct CheckedRecord {
  // The record's first line in the input, the header's being line 1 when it
  // is the first.
  unsigned long long line;
  // The record as read, line breaks inside quoted fields included, its own
  // line end excluded. For a record that could not be split (fields is
  // null), its first line, cut at the record limit.
  std::string_view text;
  // Its fields as split, or null when a quote left open or the record limit
  // kept it from being split.
  const std::vector<Field> *fields;
  Verdict verdict;
  // The check's answer: set for PASS and FAIL rows only.
  const CheckResult *result;
  // Its pass window: set for the PASS and FAIL rows of a verdict that a
  // report asks it for (ReportWriter::writesWindow), else null.
  const RecordWindow *window;
  // ERROR rows: what was wrong, as standard error says it after the line
  // number ("value '1.5x' is not a number"), but with the fields a record
  // has beyond the header's quoted whole and as read, so that the report
  // keeps every byte of the record.
  std::string_view message;
  // Its decision: set for the PASS and FAIL rows of a run that states
  // decisions (Header::decisions), whose verdict is then whether the rule
  // counts the decision as passed; else null.
  const RecordDecision *decision = nullptr;
};

// The outcomes a decision has: pass, conditional pass, conditional fail and
// fail.
constexpr int kDecisionCount = 4;

struct BatchSummary {
  unsigned long long passed = 0;
  unsigned long long failed = 0;
  unsigned long long errors = 0;
  // Blank lines and records whose every field is empty: no check, no row.
  unsigned long long skipped = 0;
  // The decisions of the PASS and FAIL rows, by Decision, when the run
  // states them.
  unsigned long long decisions[kDecisionCount] = {};
};

class ReportWriter {
 public:
  virtual ~ReportWriter() = default;
  // Returns an empty string, or why this form cannot take that header (the
  // batch reports it as a header error). Its text and fields stay valid
  // only during the call.
  virtual std::string begin(const Header &header) = 0;
  // Whether this report writes the pass window of records of this verdict
  // (PASS or FAIL), which the batch then hands with them: it costs up to
  // 128 checks a record, so it is found only for a report that writes it.
  // Asked once, after begin().
  virtual bool writesWindow(Verdict verdict) const {
    static_cast<void>(verdict);
    return false;
  }
  // Each record handed on, in input order.
  virtual void record(const CheckedRecord &record) = 0;
  // What kept the run from checking its input whole: a header that names
  // no columns (the report is then never begun), no record after the
  // header, input that could not be read, output that could not be
  // written. line is the input's line it concerns, 0 for none. A report
  // that lists what was checked says so; the others leave it to standard
  // error.
  virtual void runError(unsigned long long line, std::string_view message) {
    static_cast<void>(line);
    static_cast<void>(message);
  }
  // After the last record. False when the report could not be written
  // whole; error() is then the errno of the first failure.
  virtual bool finish(const BatchSummary &summary) = 0;
  virtual int error() const = 0;
};

// Whether the CSV and JSON Lines reports add each PASS and FAIL row's pass
// window and margin (low, high, margin) to its results.
enum class WindowColumns : bool { kNo, kYes };

// Each writes to out (standard output, or a file); diagnostics takes the
// warnings a writer has (a byte that is not UTF-8 in a report that must be
// UTF-8), naming sourceName and the line. The JUnit report states the
// window and the margin in every failure's message.
std::unique_ptr<ReportWriter> makeCsvReport(Output &out, WindowColumns windows);
std::unique_ptr<ReportWriter> makeJsonLinesReport(Output &out, Diagnostics &diagnostics, std::string sourceName,
                                                  WindowColumns windows);
std::unique_ptr<ReportWriter> makeJunitReport(Output &out, Diagnostics &diagnostics, std::string sourceName);

// "3 pass, 1 conditional pass, 0 conditional fail, 2 fail": the summary's
// decisions, as the summary line and the JUnit report state them under the
// non-binary rule.
std::string decisionCounts(const BatchSummary &summary);

std::unique_ptr<ReportWriter> makeReport(ReportFormat format, Output &out, Diagnostics &diagnostics,
                                         std::string sourceName, WindowColumns windows);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_REPORTS_H
