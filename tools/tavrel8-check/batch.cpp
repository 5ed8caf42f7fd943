#include "batch.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "byte_source.h"
#include "check_decision.h"
#include "checks.h"
#include "csv.h"
#include "decision.h"
#include "decision_options.h"
#include "messages.h"
#include "numbers.h"
#include "output.h"
#include "pass_window.h"
#include "record_reader.h"
#include "record_text.h"
#include "report_file.h"
#include "reports.h"
#include "utf8.h"
#include "window_memo.h"

namespace tavrel8_check {

namespace {

enum Column : std::size_t {
  kCheck,
  kScale,
  kReference,
  kValue,
  kLimit,
  // Optional, and any of them makes the run state decisions: the reading's
  // uncertainty, and the terms of an accuracy specification.
  kUncertainty,
  kPercentOfReference,
  kPercentOfRange,
  kRange,
  kOffset,
  kColumnCount
};
constexpr const char *kColumnNames[kColumnCount] = {
    "check", "scale", "reference", "value", "limit", "uncertainty", "percent_of_reference", "percent_of_range",
    "range", "offset"};
constexpr Column kFirstDecisionColumn = kUncertainty;
// The terms, in the order of AccuracySpecification's.
constexpr Column kSpecificationColumns[] = {kPercentOfReference, kPercentOfRange, kRange, kOffset};
constexpr std::size_t kAbsentColumn = static_cast<std::size_t>(-1);

// The byte order marks of UTF-16, little- and big-endian.
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
// "sep=;": the line before the header by which a spreadsheet sets the
// delimiter of the file.
constexpr std::string_view kSeparatorLineStart = "sep=";

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

bool isSeparatorLine(std::string_view text) {
  return text.size() == kSeparatorLineStart.size() + 1 &&
         equalsIgnoringCase(text.substr(0, kSeparatorLineStart.size()), kSeparatorLineStart);
}

// Blank lines and the empty records spreadsheets write (",,,,,") carry no
// check: one rule for both, as a blank line is one empty field.
bool allEmpty(const std::vector<Field> &fields) {
  return std::all_of(fields.begin(), fields.end(), [](const Field &field) { return field.text.empty(); });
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

// A header without the delimiter cannot name the columns; one with another
// of the delimiters was written with that one, which the option reads.
std::string otherDelimiter(std::string_view header, char delimiter) {
  if (header.find(delimiter) != std::string_view::npos) return std::string();
  static constexpr struct {
    char delimiter;
    const char *name;
  } kNames[] = {{';', "semicolons"}, {'\t', "tabs"}, {',', "commas"}};
  for (const auto &other : kNames) {
    if (header.find(other.delimiter) == std::string_view::npos) continue;
    return std::string("the header's fields are separated by ") + other.name + ": use --delimiter " +
           delimiterName(other.delimiter);
  }
  return std::string();
}

// "lines 2 to 9" of a record that took more than its first line with it.
std::string withLines(const char *problem, const Record &record) {
  std::string message = problem;
  if (record.lastLine > record.line) {
    message += " (lines " + std::to_string(record.line) + " to " + std::to_string(record.lastLine) + ")";
  }
  return message;
}

struct CheckInputs {
  bool absolute = false;
  double scale = 0.0;
  double reference = 0.0;
  double value = 0.0;
  double limit = 0.0;
};

// What a run that states decisions reads of a record beside CheckInputs.
struct DecisionCells {
  double uncertainty = 0.0;
  bool fromSpecification = false;
  tavrel8_explain::AccuracySpecification specification;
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
        const std::vector<Destination> &destinations, const BatchOptions &options)
      : source_(sourceName), input_(input), diagnostics_(diagnostics), destinations_(destinations) {
    form_.delimiter = options.delimiter;
    form_.mark = options.decimalMark;
    delimiterGiven_ = options.delimiterGiven;
    decisionOptions_ = options.decisions;
  }

  int run(RecordReader &reader, bool quiet);

 private:
  bool readHeader(RecordReader &reader);
  bool takeSeparatorLine(const Record &record, std::string_view text);
  bool headerProblem(const Record &record, std::string_view text);
  bool mapColumns(unsigned long long line);
  bool beginReports(std::string_view headerText, unsigned long long line);
  void processRecord(const Record &record);
  void decideRecord(CheckedRecord &checked, const CheckInputs &inputs);
  RecordWindow windowOf(const CheckInputs &inputs);
  RecordWindow decisionWindowOf(const CheckInputs &inputs, const tavrel8_explain::DecisionLimits &limits);
  void splitProblem(CheckedRecord &record, FieldProblem problem);
  bool readInputs(CheckInputs &inputs);
  bool readDecisionCells(CheckInputs &inputs);
  std::string_view cell(Column column) const {
    return columns_[column] == kAbsentColumn ? std::string_view() : fields_[columns_[column]].text;
  }
  bool number(Column column, double &value);
  void fieldProblem(const char *column, std::string_view text, const char *problem);
  void reportError(CheckedRecord &record, std::string_view message, std::string_view terminalMessage = {});
  void hand(const CheckedRecord &record);
  void runError(unsigned long long line, const std::string &message);
  bool anyWriteFailed() const;
  bool finishReports();
  void reportReadError();
  void writeSummary();

  const char *source_;
  DecisionOptions decisionOptions_;
  // Whether the rows state decisions: a rule was asked for, or the header
  // has a column of one.
  bool decisions_ = false;
  bool specificationColumns_ = false;
  DecisionCells cells_;
  const ByteSource &input_;
  Diagnostics &diagnostics_;
  const std::vector<Destination> &destinations_;
  CsvForm form_;
  bool delimiterGiven_ = false;
  std::string separatorLine_;
  std::vector<Field> fields_;
  std::size_t columns_[kColumnCount] = {};
  std::size_t columnCount_ = 0;
  // Each header column's name as messages give it.
  std::vector<std::string> columnNames_;
  std::string message_;
  // Whether some report writes the pass window of PASS rows, and of FAIL
  // rows.
  bool passWindows_ = false;
  bool failWindows_ = false;
  tavrel8_explain::WindowMemo windows_;
  BatchSummary summary_;
  bool anyBad_ = false;
};

int Batch::run(RecordReader &reader, bool quiet) {
  reader.setDelimiter(form_.delimiter);
  if (!readHeader(reader)) {
    reportReadError();
    finishReports();
    return kExitError;
  }
  Record record;
  // Output that cannot be written ends the run: its rows would be lost.
  while (!anyWriteFailed() && reader.next(record)) processRecord(record);
  if (input_.failed()) {
    reportReadError();
  } else if (summary_.passed + summary_.failed + summary_.errors == 0 && !anyWriteFailed()) {
    runError(0, "no record to check after the header");
  }
  if (!finishReports()) anyBad_ = true;
  if (!quiet) writeSummary();
  if (anyBad_ || summary_.errors > 0) return kExitError;
  return summary_.failed > 0 ? kExitFail : kExitPass;
}

void Batch::reportReadError() {
  if (!input_.failed()) return;
  runError(0, std::string("cannot read: ") + std::strerror(input_.error()));
}

// What ends the run, on standard error and in the reports that list what
// was checked.
void Batch::runError(unsigned long long line, const std::string &message) {
  if (line != 0) {
    diagnostics_.report(source_, line, message);
  } else {
    diagnostics_.report(escaped(source_) + ": " + message);
  }
  for (const Destination &destination : destinations_) destination.writer->runError(line, message);
  anyBad_ = true;
}

// The first record that is not empty names the columns; a first line
// "sep=;" before it sets the delimiter.
bool Batch::readHeader(RecordReader &reader) {
  Record record;
  while (reader.next(record)) {
    std::string_view text = record.text;
    if (record.line == 1 && startsWith(text, kUtf8ByteOrderMark)) {
      text.remove_prefix(kUtf8ByteOrderMark.size());
      form_.byteOrderMark = true;
    }
    if (record.line == 1 && record.problem == RecordProblem::kNone && isSeparatorLine(text)) {
      if (!takeSeparatorLine(record, text)) return false;
      reader.setDelimiter(form_.delimiter);
      continue;
    }
    if (headerProblem(record, text)) return false;
    if (allEmpty(fields_)) continue;
    return mapColumns(record.line) && beginReports(text, record.line);
  }
  if (!input_.failed()) runError(0, "no header row naming the columns check,scale,reference,value,limit");
  return false;
}

bool Batch::takeSeparatorLine(const Record &record, std::string_view text) {
  const char delimiter = text.back();
  if (!isDelimiter(delimiter)) {
    runError(record.line,
             quotedInput(text) + " sets a delimiter that is not read: the delimiters are ',', ';' and tab");
    return false;
  }
  if (delimiterGiven_ && delimiter != form_.delimiter) {
    runError(record.line, quotedInput(text) + " sets another delimiter than --delimiter " +
                              delimiterName(form_.delimiter) + ": which one is meant is not guessed");
    return false;
  }
  form_.delimiter = delimiter;
  separatorLine_ = std::string(text);
  form_.separatorLine = separatorLine_;
  return true;
}

// What keeps a header from naming columns, said once and the way to mend it
// with it; the fields split on the way.
bool Batch::headerProblem(const Record &record, std::string_view text) {
  std::string problem;
  if (looksUtf16(text, record.line == 1)) {
    problem = "the input is UTF-16 text: save it as UTF-8";
  } else if (hasLoneCarriageReturn(text)) {
    problem = "the lines end in CR alone: end them in LF or CRLF";
  } else if (record.problem != RecordProblem::kNone) {
    problem = withLines(describe(record.problem), record);
  } else {
    problem = otherDelimiter(text, form_.delimiter);
  }
  if (problem.empty()) {
    const FieldProblem split = splitFields(text, fields_, form_.delimiter);
    if (split == FieldProblem::kNone) return false;
    problem = describe(split);
  }
  runError(record.line, problem);
  return true;
}

// Every column but scale must be there, once; scale only for percent rows.
bool Batch::mapColumns(unsigned long long line) {
  columnCount_ = fields_.size();
  columnNames_.clear();
  std::string storage;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string_view name = fieldContent(fields_[i], storage);
    columnNames_.push_back(name.empty() ? "column " + std::to_string(i + 1) : escaped(name));
  }
  bool complete = true;
  for (std::size_t column = 0; column < kColumnCount; ++column) {
    columns_[column] = kAbsentColumn;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!equalsIgnoringCase(fields_[i].text, kColumnNames[column])) continue;
      if (columns_[column] != kAbsentColumn) {
        runError(line, std::string(kColumnNames[column]) + " appears twice in the header");
        complete = false;
      }
      columns_[column] = i;
    }
    if (columns_[column] == kAbsentColumn && column != kScale && column < kFirstDecisionColumn) {
      runError(line, std::string(kColumnNames[column]) + " is missing from the header");
      complete = false;
    }
  }
  for (const Column column : kSpecificationColumns) {
    specificationColumns_ = specificationColumns_ || columns_[column] != kAbsentColumn;
  }
  decisions_ = decisionOptions_.ruleGiven || specificationColumns_ || columns_[kUncertainty] != kAbsentColumn;
  return complete;
}

// The header's text and fields live in the reader's buffer: every report
// takes them before the next record is read.
bool Batch::beginReports(std::string_view headerText, unsigned long long line) {
  const Header header{headerText, fields_, form_, decisions_, decisionOptions_.rule};
  for (const Destination &destination : destinations_) {
    const std::string refusal = destination.writer->begin(header);
    if (!refusal.empty()) {
      runError(line, refusal);
      return false;
    }
    passWindows_ = passWindows_ || (destination.everyRecord && destination.writer->writesWindow(Verdict::kPass));
    failWindows_ = failWindows_ || destination.writer->writesWindow(Verdict::kFail);
  }
  return true;
}

void Batch::processRecord(const Record &record) {
  CheckedRecord checked{record.line, record.text, nullptr, Verdict::kError, nullptr, nullptr, std::string_view()};
  if (record.problem != RecordProblem::kNone) {
    reportError(checked, withLines(describe(record.problem), record));
    return;
  }
  const FieldProblem problem = splitFields(record.text, fields_, form_.delimiter);
  if (problem == FieldProblem::kNone && allEmpty(fields_)) {
    ++summary_.skipped;
    return;
  }
  checked.fields = &fields_;
  if (problem != FieldProblem::kNone || fields_.size() != columnCount_) {
    splitProblem(checked, problem);
    return;
  }
  CheckInputs inputs;
  if (!readInputs(inputs)) {
    reportError(checked, message_);
    return;
  }
  if (decisions_) {
    decideRecord(checked, inputs);
    return;
  }
  // Built in place: the result is too large to copy on every record.
  const CheckResult result = inputs.absolute
                                 ? checkAbsolute(inputs.value, inputs.reference, inputs.limit)
                                 : checkPercentage(inputs.scale, inputs.reference, inputs.value, inputs.limit);
  checked.verdict = result.exceeds ? Verdict::kFail : Verdict::kPass;
  checked.result = &result;
  // Set only when a report writes it: most runs never read it.
  RecordWindow window;
  if (result.exceeds ? failWindows_ : passWindows_) {
    window = windowOf(inputs);
    checked.window = &window;
  }
  hand(checked);
}

// The decision of the explain layer, and the check's figures at the limit
// as a plain run states them.
void Batch::decideRecord(CheckedRecord &checked, const CheckInputs &inputs) {
  const RecordDecision decision =
      inputs.absolute ? decideAbsoluteCheck(inputs.value, inputs.reference, inputs.limit, cells_.fromSpecification,
                                            cells_.uncertainty, decisionOptions_)
                      : decidePercentageCheck(inputs.scale, inputs.reference, inputs.value, inputs.limit,
                                              cells_.uncertainty, decisionOptions_);
  const CheckResult result = inputs.absolute
                                 ? checkAbsolute(inputs.value, inputs.reference, inputs.limit)
                                 : checkPercentage(inputs.scale, inputs.reference, inputs.value, inputs.limit);
  checked.verdict = decision.verdict.passed ? Verdict::kPass : Verdict::kFail;
  checked.result = &result;
  checked.decision = &decision;
  RecordWindow window;
  if (checked.verdict == Verdict::kFail ? failWindows_ : passWindows_) {
    window = decisionWindowOf(inputs, decision.limits);
    checked.window = &window;
  }
  hand(checked);
}

// The values the rule counts as passed are those that pass at the limit
// passedWindowLimit names: that limit's window, from the memo.
RecordWindow Batch::decisionWindowOf(const CheckInputs &inputs, const tavrel8_explain::DecisionLimits &limits) {
  CheckInputs atLimit = inputs;
  if (!tavrel8_explain::passedWindowLimit(limits, atLimit.limit)) {
    const tavrel8_explain::PassWindow none{false, 0.0, 0.0};
    return {none, tavrel8_explain::passMargin(inputs.value, none)};
  }
  return windowOf(atLimit);
}

RecordWindow Batch::windowOf(const CheckInputs &inputs) {
  const tavrel8_explain::PassWindow window = inputs.absolute
                                                 ? windows_.absolute(inputs.reference, inputs.limit)
                                                 : windows_.percentage(inputs.scale, inputs.reference, inputs.limit);
  return {window, tavrel8_explain::passMargin(inputs.value, window)};
}

// A field that does not split, and "the row has 4 fields, the header 6;
// missing: value, limit", and for a row that has more, what it has beyond
// the header's columns: whole in the reports, which keep every byte of the
// record, and cut on standard error.
void Batch::splitProblem(CheckedRecord &record, FieldProblem problem) {
  std::string message = problem != FieldProblem::kNone ? describe(problem) : "";
  if (fields_.size() == columnCount_) {
    reportError(record, message);
    return;
  }
  if (!message.empty()) message += "; ";
  message += "the row has " + std::to_string(fields_.size()) + " fields, the header " + std::to_string(columnCount_);
  if (fields_.size() < columnCount_) {
    message += "; missing: ";
    for (std::size_t i = fields_.size(); i < columnCount_; ++i) {
      if (i > fields_.size()) message += ", ";
      message += columnNames_[i];
    }
    reportError(record, message);
    return;
  }
  const std::string_view text = record.text;
  const std::string_view beyond = text.substr(static_cast<std::size_t>(fields_[columnCount_].raw.data() - text.data()));
  message += "; beyond them: ";
  reportError(record, message + "'" + std::string(beyond) + "'", message + quotedInput(beyond));
}

// The check the record asks for and its numbers; false, with the message
// set, when it is not one of the checks or a number does not read.
bool Batch::readInputs(CheckInputs &inputs) {
  const std::string_view check = fields_[columns_[kCheck]].text;
  // The words as most files spell them compare at once; other letter cases
  // take the full comparison (60 instructions a row less, measured with
  // callgrind).
  inputs.absolute = check == "abs" || (check != "percent" && equalsIgnoringCase(check, "abs"));
  if (!inputs.absolute && check != "percent" && !equalsIgnoringCase(check, "percent")) {
    fieldProblem("check", check, "is neither abs nor percent");
    return false;
  }
  if (columns_[kScale] == kAbsentColumn) {
    if (!inputs.absolute) {
      message_ = "the header has no scale column, which a percent check needs";
      return false;
    }
  } else if (inputs.absolute) {
    const std::string_view scale = fields_[columns_[kScale]].text;
    if (!scale.empty()) {
      fieldProblem("scale", scale, "must be empty for an abs check");
      return false;
    }
  } else if (!number(kScale, inputs.scale)) {
    return false;
  }
  if (!number(kReference, inputs.reference) || !number(kValue, inputs.value)) return false;
  if (decisions_) return readDecisionCells(inputs);
  return number(kLimit, inputs.limit);
}

// The record's uncertainty (empty: 0) and its limit: an accuracy
// specification's when it has a term (its empty terms 0), the limit cell,
// if any, added to it; else the limit cell. False, with the message set,
// for a bad cell, and for a specification on a percent check, whose limit
// is a percentage.
bool Batch::readDecisionCells(CheckInputs &inputs) {
  cells_.uncertainty = 0.0;
  const std::string_view uncertainty = cell(kUncertainty);
  if (!uncertainty.empty()) {
    if (!number(kUncertainty, cells_.uncertainty)) return false;
    if (tavrel8_explain::guardBandFault(cells_.uncertainty, 0.0) != tavrel8_explain::GuardBandFault::kNone) {
      fieldProblem("uncertainty", uncertainty, kUncertaintyProblem);
      return false;
    }
  }
  tavrel8_explain::AccuracySpecification &specification = cells_.specification;
  specification = tavrel8_explain::AccuracySpecification{};
  specification.combination = decisionOptions_.combination;
  double *const terms[] = {&specification.percentOfReference, &specification.percentOfRange, &specification.range,
                           &specification.offset};
  static_assert(std::size(terms) == std::size(kSpecificationColumns));
  bool &fromSpecification = cells_.fromSpecification;
  fromSpecification = false;
  for (std::size_t i = 0; i < std::size(kSpecificationColumns); ++i) {
    const Column column = kSpecificationColumns[i];
    const std::string_view text = cell(column);
    if (text.empty()) continue;
    if (!inputs.absolute) {
      fieldProblem(kColumnNames[column], text, "must be empty for a percent check, whose limit is a percentage");
      return false;
    }
    if (!number(column, *terms[i])) return false;
    fromSpecification = true;
  }
  const std::string_view limit = cell(kLimit);
  if (!fromSpecification) {
    if (limit.empty() && inputs.absolute && specificationColumns_) {
      message_ =
          "limit is missing, and no term of an accuracy specification (percent_of_reference, "
          "percent_of_range, range, offset) gives one";
      return false;
    }
    return number(kLimit, inputs.limit);
  }
  if (!limit.empty() && !number(kLimit, specification.givenLimit)) return false;
  inputs.limit = tavrel8_explain::accuracyLimit(inputs.reference, specification).limit;
  return true;
}

bool Batch::number(Column column, double &value) {
  const std::string_view text = fields_[columns_[column]].text;
  const ParsedNumber parsed = parseNumber(text, form_.mark);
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

// The message goes to standard error as terminalMessage when that is given.
void Batch::reportError(CheckedRecord &record, std::string_view message, std::string_view terminalMessage) {
  diagnostics_.report(source_, record.line, terminalMessage.empty() ? message : terminalMessage);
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
  if (record.decision != nullptr) ++summary_.decisions[static_cast<int>(record.decision->verdict.decision)];
  for (const Destination &destination : destinations_) {
    if (destination.everyRecord || record.verdict != Verdict::kPass) destination.writer->record(record);
  }
}

bool Batch::anyWriteFailed() const {
  return std::any_of(destinations_.begin(), destinations_.end(),
                     [](const Destination &destination) { return destination.out->failed(); });
}

// A report whose writes failed ended the run early, or lost its last rows:
// the others say so, and then each is finished.
bool Batch::finishReports() {
  for (const Destination &destination : destinations_) destination.out->flush();
  for (const Destination &failed : destinations_) {
    if (!failed.out->failed()) continue;
    const std::string message = std::string("cannot write ") + failed.name + ": " + std::strerror(failed.out->error());
    for (const Destination &other : destinations_) {
      if (&other != &failed) other.writer->runError(0, message);
    }
  }
  bool whole = true;
  for (const Destination &destination : destinations_) {
    if (destination.writer->finish(summary_)) continue;
    diagnostics_.report(std::string("cannot write ") + destination.name + ": " +
                        std::strerror(destination.writer->error()));
    whole = false;
  }
  return whole;
}

// "4 rows: 2 PASS, 1 FAIL, 1 ERROR, 3 skipped", and under the non-binary
// rule the decisions: "; 1 pass, 1 conditional pass, 0 conditional fail, 1
// fail".
void Batch::writeSummary() {
  const unsigned long long rows = summary_.passed + summary_.failed + summary_.errors;
  std::string line = std::to_string(rows) + (rows == 1 ? " row: " : " rows: ") + std::to_string(summary_.passed) +
                     " PASS, " + std::to_string(summary_.failed) + " FAIL, " + std::to_string(summary_.errors) +
                     " ERROR";
  if (summary_.skipped > 0) line += ", " + std::to_string(summary_.skipped) + " skipped";
  if (decisions_ && decisionOptions_.rule == tavrel8_explain::DecisionRule::kNonBinary) {
    line += "; " + decisionCounts(summary_);
  }
  diagnostics_.statusLine(line);
}

}  // namespace

int runBatch(int input, const char *sourceName, std::FILE *output, std::FILE *errors, const BatchOptions &options) {
  Output out(output);
  Diagnostics diagnostics(errors, &out);
  const std::unique_ptr<ReportWriter> report = makeReport(options.format, out, diagnostics, sourceName,
                                                          options.explain ? WindowColumns::kYes : WindowColumns::kNo);
  std::vector<Destination> destinations{{report.get(), &out, "the output", !options.failuresOnly}};

  // The JUnit report beside the output takes every record, as a test run's
  // report lists the tests that passed. It replaces its file only once it
  // is whole.
  ReportFile junitFile;
  std::unique_ptr<Output> junitOut;
  std::unique_ptr<ReportWriter> junitReport;
  const std::string junitName = escaped(options.junitPath);
  if (!options.junitPath.empty()) {
    if (!junitFile.open(options.junitPath)) {
      diagnostics.report("cannot create " + junitName + ": " + std::strerror(errno));
      return kExitError;
    }
    junitOut = std::make_unique<Output>(junitFile.file());
    junitReport = makeJunitReport(*junitOut, diagnostics, sourceName);
    destinations.push_back({junitReport.get(), junitOut.get(), junitName.c_str(), true});
  }

  DescriptorSource source(input, &out);
  RecordReader reader(source);
  Batch batch(sourceName, source, diagnostics, destinations, options);
  int status = batch.run(reader, options.quiet);
  if (junitReport == nullptr) return status;
  if (junitOut->failed() || junitReport->error() != 0) {
    junitFile.discard();
    return kExitError;
  }
  if (!junitFile.commit()) {
    diagnostics.report("cannot write " + junitName + ": " + std::strerror(errno));
    status = kExitError;
  }
  return status;
}

}  // namespace tavrel8_check
