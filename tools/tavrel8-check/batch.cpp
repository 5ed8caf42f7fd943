#include "batch.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "checks.h"
#include "csv.h"
#include "messages.h"
#include "numbers.h"
#include "output.h"
#include "record_reader.h"
#include "record_text.h"
#include "reports.h"

namespace tavrel8_check {

namespace {

enum Column : std::size_t { kCheck, kScale, kReference, kValue, kLimit, kColumnCount };
constexpr const char *kColumnNames[kColumnCount] = {"check", "scale", "reference", "value", "limit"};
constexpr std::size_t kAbsentColumn = static_cast<std::size_t>(-1);

// Written by some spreadsheets at the start of a UTF-8 file.
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// The byte order marks of UTF-16, little- and big-endian.
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Blank lines and the empty records spreadsheets write (",,,,,") carry no
// check: one rule for both, as a blank line is one empty field.
bool allEmpty(const std::vector<Field> &fields) {
  for (const Field &field : fields) {
    if (!field.text.empty()) return false;
  }
  return true;
}

// UTF-16 text read as bytes: its byte order mark, or the zero byte beside
// every ASCII character.
bool looksUtf16(std::string_view text, bool atInputStart) {
  if (atInputStart && (startsWith(text, kUtf16LittleEndianMark) || startsWith(text, kUtf16BigEndianMark))) {
    return true;
  }
  return text.find('\0') != std::string_view::npos;
}

// A CR that is not the start of a CRLF: the lines end in CR alone, and the
// whole input reads as one line.
bool hasLoneCarriageReturn(std::string_view text) {
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1)) {
    if (cr + 1 == text.size() || text[cr + 1] != '\n') return true;
  }
  return false;
}

// A header with no comma cannot name five columns; one with semicolons or
// tabs instead was written with another separator.
const char *otherSeparator(std::string_view header) {
  if (header.find(',') != std::string_view::npos) return nullptr;
  if (header.find(';') != std::string_view::npos) {
    return "the header's fields are separated by semicolons (;): separate them by commas";
  }
  if (header.find('\t') != std::string_view::npos) {
    return "the header's fields are separated by tabs: separate them by commas";
  }
  return nullptr;
}

struct CheckInputs {
  bool absolute = false;
  double scale = 0.0;
  double reference = 0.0;
  double value = 0.0;
  double limit = 0.0;
};

// One report and the output it writes to, named as messages name it.
struct Destination {
  ReportWriter *writer;
  Output *out;
  const char *name;
  // Takes the PASS records too (the --failures-only output does not).
  bool everyRecord;
};

class Batch {
 public:
  Batch(const char *sourceName, const ByteSource &input, Diagnostics &diagnostics,
        const std::vector<Destination> &destinations)
      : source_(sourceName), input_(input), diagnostics_(diagnostics), destinations_(destinations) {}

  int run(RecordReader &reader, bool quiet);

 private:
  bool readHeader(RecordReader &reader);
  bool headerProblem(const Record &record, std::string_view text);
  bool mapColumns(unsigned long long line);
  bool beginReports(std::string_view headerText, unsigned long long line);
  void processRecord(const Record &record);
  bool readInputs(CheckInputs &inputs);
  bool number(Column column, double &value);
  void fieldProblem(const char *column, std::string_view text, const char *problem);
  void reportError(CheckedRecord &record, std::string_view message);
  void hand(const CheckedRecord &record);
  bool anyWriteFailed() const;
  bool finishReports();
  void reportReadError();
  void writeSummary();

  const char *source_;
  const ByteSource &input_;
  Diagnostics &diagnostics_;
  const std::vector<Destination> &destinations_;
  std::vector<Field> fields_;
  std::size_t columns_[kColumnCount] = {};
  std::size_t columnCount_ = 0;
  std::string message_;
  BatchSummary summary_;
  bool anyBad_ = false;
};

int Batch::run(RecordReader &reader, bool quiet) {
  if (!readHeader(reader)) {
    reportReadError();
    return kExitError;
  }
  Record record;
  // Output that cannot be written ends the run: its rows would be lost.
  while (!anyWriteFailed() && reader.next(record)) processRecord(record);
  if (input_.failed()) {
    reportReadError();
  } else if (summary_.passed + summary_.failed + summary_.errors == 0) {
    diagnostics_.report(escaped(source_) + ": no record to check after the header");
    anyBad_ = true;
  }
  if (!finishReports()) anyBad_ = true;
  if (!quiet) writeSummary();
  if (anyBad_ || summary_.errors > 0) return kExitError;
  return summary_.failed > 0 ? kExitFail : kExitPass;
}

void Batch::reportReadError() {
  if (!input_.failed()) return;
  diagnostics_.report(escaped(source_) + ": cannot read: " + std::strerror(input_.error()));
  anyBad_ = true;
}

// The first record that is not empty names the columns.
bool Batch::readHeader(RecordReader &reader) {
  Record record;
  while (reader.next(record)) {
    std::string_view text = record.text;
    if (record.line == 1 && startsWith(text, kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
    if (headerProblem(record, text)) return false;
    if (allEmpty(fields_)) continue;
    return mapColumns(record.line) && beginReports(text, record.line);
  }
  if (!input_.failed()) {
    diagnostics_.report(escaped(source_) + ": no header row naming the columns check,scale,reference,value,limit");
  }
  return false;
}

// What keeps a header from naming columns, said once and the way to mend it
// with it; the fields split on the way.
bool Batch::headerProblem(const Record &record, std::string_view text) {
  const char *problem = nullptr;
  if (looksUtf16(text, record.line == 1)) {
    problem = "the input is UTF-16 text: save it as UTF-8";
  } else if (hasLoneCarriageReturn(text)) {
    problem = "the lines end in CR alone: end them in LF or CRLF";
  } else if (record.problem != RecordProblem::kNone) {
    problem = describe(record.problem);
  } else {
    problem = otherSeparator(text);
  }
  if (problem == nullptr) {
    const FieldProblem split = splitFields(text, fields_);
    if (split == FieldProblem::kNone) return false;
    problem = describe(split);
  }
  diagnostics_.report(source_, record.line, problem);
  return true;
}

bool Batch::mapColumns(unsigned long long line) {
  columnCount_ = fields_.size();
  bool complete = true;
  for (std::size_t column = 0; column < kColumnCount; ++column) {
    columns_[column] = kAbsentColumn;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!equalsIgnoringCase(fields_[i].text, kColumnNames[column])) continue;
      if (columns_[column] != kAbsentColumn) {
        diagnostics_.report(source_, line, std::string(kColumnNames[column]) + " appears twice in the header");
        complete = false;
      }
      columns_[column] = i;
    }
    if (columns_[column] == kAbsentColumn) {
      diagnostics_.report(source_, line, std::string(kColumnNames[column]) + " is missing from the header");
      complete = false;
    }
  }
  return complete;
}

// The header's text and fields live in the reader's buffer: every report
// takes them before the next record is read.
bool Batch::beginReports(std::string_view headerText, unsigned long long line) {
  for (const Destination &destination : destinations_) {
    const std::string refusal = destination.writer->begin(headerText, fields_);
    if (!refusal.empty()) {
      diagnostics_.report(source_, line, refusal);
      return false;
    }
  }
  return true;
}

void Batch::processRecord(const Record &record) {
  CheckedRecord checked{record.line, record.text, nullptr, Verdict::kError, nullptr, std::string_view()};
  if (record.problem != RecordProblem::kNone) {
    reportError(checked, describe(record.problem));
    return;
  }
  const FieldProblem problem = splitFields(record.text, fields_);
  if (problem == FieldProblem::kNone && allEmpty(fields_)) {
    ++summary_.skipped;
    return;
  }
  checked.fields = &fields_;
  if (problem != FieldProblem::kNone) {
    reportError(checked, describe(problem));
    return;
  }
  if (fields_.size() != columnCount_) {
    reportError(checked, "the row has " + std::to_string(fields_.size()) + " fields, the header " +
                             std::to_string(columnCount_));
    return;
  }
  CheckInputs inputs;
  if (!readInputs(inputs)) {
    reportError(checked, message_);
    return;
  }
  // Built in place: the result is too large to copy on every record.
  const CheckResult result = inputs.absolute
                                 ? checkAbsolute(inputs.value, inputs.reference, inputs.limit)
                                 : checkPercentage(inputs.scale, inputs.reference, inputs.value, inputs.limit);
  checked.verdict = result.exceeds ? Verdict::kFail : Verdict::kPass;
  checked.result = &result;
  hand(checked);
}

// The check the record asks for and its numbers; false, with the message
// set, when it is not one of the checks or a number does not read.
bool Batch::readInputs(CheckInputs &inputs) {
  const std::string_view check = fields_[columns_[kCheck]].text;
  inputs.absolute = equalsIgnoringCase(check, "abs");
  if (!inputs.absolute && !equalsIgnoringCase(check, "percent")) {
    fieldProblem("check", check, "is neither abs nor percent");
    return false;
  }
  if (inputs.absolute) {
    const std::string_view scale = fields_[columns_[kScale]].text;
    if (!scale.empty()) {
      fieldProblem("scale", scale, "must be empty for an abs check");
      return false;
    }
  } else if (!number(kScale, inputs.scale)) {
    return false;
  }
  return number(kReference, inputs.reference) && number(kValue, inputs.value) && number(kLimit, inputs.limit);
}

bool Batch::number(Column column, double &value) {
  const std::string_view text = fields_[columns_[column]].text;
  const ParsedNumber parsed = parseNumber(text);
  if (parsed.problem != NumberProblem::kNone) {
    fieldProblem(kColumnNames[column], text, describe(parsed.problem));
    return false;
  }
  value = parsed.value;
  return true;
}

// "value '1.5x' is not a number", "limit is missing".
void Batch::fieldProblem(const char *column, std::string_view text, const char *problem) {
  message_ = column;
  message_ += ' ';
  if (!text.empty()) {
    message_ += quotedInput(text);
    message_ += ' ';
  }
  message_ += problem;
}

void Batch::reportError(CheckedRecord &record, std::string_view message) {
  diagnostics_.report(source_, record.line, message);
  record.verdict = Verdict::kError;
  record.message = message;
  hand(record);
}

void Batch::hand(const CheckedRecord &record) {
  switch (record.verdict) {
    case Verdict::kPass:
      ++summary_.passed;
      break;
    case Verdict::kFail:
      ++summary_.failed;
      break;
    case Verdict::kError:
      ++summary_.errors;
      break;
  }
  for (const Destination &destination : destinations_) {
    if (destination.everyRecord || record.verdict != Verdict::kPass) destination.writer->record(record);
  }
}

bool Batch::anyWriteFailed() const {
  for (const Destination &destination : destinations_) {
    if (destination.out->failed()) return true;
  }
  return false;
}

bool Batch::finishReports() {
  bool whole = true;
  for (const Destination &destination : destinations_) {
    if (destination.writer->finish(summary_)) continue;
    diagnostics_.report(std::string("cannot write ") + destination.name + ": " +
                        std::strerror(destination.writer->error()));
    whole = false;
  }
  return whole;
}

// "4 rows: 2 PASS, 1 FAIL, 1 ERROR, 3 skipped".
void Batch::writeSummary() {
  const unsigned long long rows = summary_.passed + summary_.failed + summary_.errors;
  std::string line = std::to_string(rows) + (rows == 1 ? " row: " : " rows: ") + std::to_string(summary_.passed) +
                     " PASS, " + std::to_string(summary_.failed) + " FAIL, " + std::to_string(summary_.errors) +
                     " ERROR";
  if (summary_.skipped > 0) line += ", " + std::to_string(summary_.skipped) + " skipped";
  diagnostics_.statusLine(line);
}

const char *formatName(ReportFormat format) {
  switch (format) {
    case ReportFormat::kCsv:
      break;
    case ReportFormat::kJsonLines:
      return "jsonl";
    case ReportFormat::kJunit:
      return "junit";
  }
  return "csv";
}

}  // namespace

int runBatch(int input, const char *sourceName, std::FILE *output, std::FILE *errors, const BatchOptions &options) {
  Output out(output);
  Diagnostics diagnostics(errors, &out);
  const std::unique_ptr<ReportWriter> report = makeReport(options.format, out, diagnostics, sourceName);
  if (report == nullptr) {
    diagnostics.report(std::string("the ") + formatName(options.format) + " report is not part of this build");
    return kExitError;
  }
  std::vector<Destination> destinations{{report.get(), &out, "the output", !options.failuresOnly}};

  // The JUnit report beside the output takes every record, as a test run's
  // report lists the tests that passed.
  std::FILE *junitFile = nullptr;
  std::unique_ptr<Output> junitOut;
  std::unique_ptr<ReportWriter> junitReport;
  const std::string junitName = options.junitPath != nullptr ? escaped(options.junitPath) : std::string();
  if (options.junitPath != nullptr) {
    junitFile = std::fopen(options.junitPath, "wb");
    if (junitFile == nullptr) {
      diagnostics.report("cannot create " + junitName + ": " + std::strerror(errno));
      return kExitError;
    }
    junitOut = std::make_unique<Output>(junitFile);
    junitReport = makeJunitReport(*junitOut, diagnostics, sourceName);
    if (junitReport == nullptr) {
      diagnostics.report("the junit report is not part of this build");
      std::fclose(junitFile);
      return kExitError;
    }
    destinations.push_back({junitReport.get(), junitOut.get(), junitName.c_str(), true});
  }

  DescriptorSource source(input, &out);
  RecordReader reader(source);
  Batch batch(sourceName, source, diagnostics, destinations);
  int status = batch.run(reader, options.quiet);
  if (junitFile != nullptr && std::fclose(junitFile) != 0) {
    diagnostics.report("cannot write " + junitName + ": " + std::strerror(errno));
    status = kExitError;
  }
  return status;
}

}  // namespace tavrel8_check
