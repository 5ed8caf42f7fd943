// A report writer's output and warnings caught in temporary files, and the
// records it is handed built from CSV text as the batch splits it.
#ifndef TAVREL8_CHECKER_TESTS_CAPTURED_REPORT_H
#define TAVREL8_CHECKER_TESTS_CAPTURED_REPORT_H

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"
#include "messages.h"
#include "output.h"
#include "pass_window.h"
#include "reports.h"
#include "temporary_file.h"

namespace tavrel8_check {

inline std::string contentsOf(std::FILE *file) {
  std::string contents;
  std::rewind(file);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) contents.append(buffer, got);
  return contents;
}

// One record as the batch hands it on, its text split into fields when it
// is handed (so that copies of it stay sound).
class TestRecord {
 public:
  // split false for a record that could not be split: no fields.
  TestRecord(unsigned long long line, std::string text, Verdict verdict, const CheckResult *result = nullptr,
             std::string message = "", bool split = true, const RecordWindow *window = nullptr)
      : line_(line),
        text_(std::move(text)),
        verdict_(verdict),
        result_(result),
        window_(window),
        message_(std::move(message)),
        split_(split) {}

  CheckedRecord checked() const {
    splitFields(text_, fields_);
    return CheckedRecord{line_, text_, split_ ? &fields_ : nullptr, verdict_, result_, window_, message_};
  }

 private:
  unsigned long long line_;
  std::string text_;
  Verdict verdict_;
  const CheckResult *result_;
  const RecordWindow *window_;
  std::string message_;
  bool split_;
  mutable std::vector<Field> fields_;
};

// A record's window as the batch finds it.
inline RecordWindow absoluteWindow(double reference, double value, double limit) {
  const tavrel8_explain::PassWindow window = tavrel8_explain::absolutePassWindow(reference, limit);
  return {window, tavrel8_explain::passMargin(value, window)};
}
inline RecordWindow percentageWindow(double scale, double reference, double value, double limit) {
  const tavrel8_explain::PassWindow window = tavrel8_explain::percentagePassWindow(scale, reference, limit);
  return {window, tavrel8_explain::passMargin(value, window)};
}

using ReportFactory = std::unique_ptr<ReportWriter> (*)(Output &, Diagnostics &, std::string);

// The JSON Lines report without the window's keys, and with them.
inline std::unique_ptr<ReportWriter> makeJsonLines(Output &out, Diagnostics &diagnostics, std::string source) {
  return makeJsonLinesReport(out, diagnostics, std::move(source), WindowColumns::kNo);
}
inline std::unique_ptr<ReportWriter> makeExplainedJsonLines(Output &out, Diagnostics &diagnostics, std::string source) {
  return makeJsonLinesReport(out, diagnostics, std::move(source), WindowColumns::kYes);
}

class CapturedReport {
 public:
  explicit CapturedReport(ReportFactory factory, std::string source = "data.csv")
      : outFile_(openTemporaryFile()),
        errorFile_(openTemporaryFile()),
        out_(outFile_.get()),
        diagnostics_(errorFile_.get(), &out_),
        writer_(factory(out_, diagnostics_, std::move(source))) {}

  // The header's text split as the batch splits it; begin()'s answer.
  std::string begin(const std::string &header) {
    header_ = header;
    splitFields(header_, columns_);
    return writer_->begin(Header{header_, columns_, form_});
  }
  void record(const TestRecord &record) { writer_->record(record.checked()); }
  bool finish() { return writer_->finish(BatchSummary{}); }
  ReportWriter &writer() { return *writer_; }

  std::string output() {
    out_.flush();
    return contentsOf(outFile_.get());
  }
  std::string warnings() { return contentsOf(errorFile_.get()); }

 private:
  FileHandle outFile_;
  FileHandle errorFile_;
  Output out_;
  Diagnostics diagnostics_;
  std::unique_ptr<ReportWriter> writer_;
  std::string header_;
  std::vector<Field> columns_;
  CsvForm form_;
};

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECKER_TESTS_CAPTURED_REPORT_H
