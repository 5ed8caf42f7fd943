#include "batch.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

#include "checks.h"
#include "csv.h"
#include "numbers.h"
#include "output.h"

namespace tavrel8_check {

namespace {

enum Column : std::size_t { kCheck, kScale, kReference, kValue, kLimit, kColumnCount };
constexpr const char *kColumnNames[kColumnCount] = {"check", "scale", "reference", "value", "limit"};
constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

constexpr std::string_view kResultHeader = ",verdict,deviation,limit_text,deviation_text";
constexpr std::string_view kErrorResult = ",ERROR,,\"\",\"\"";
// Written by some spreadsheets at the start of a UTF-8 file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
bool isBlankLine(std::string_view line) {
  return line.find_first_not_of(" \t") == std::string_view::npos;
}

bool equalsIgnoringCase(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = (text[i] >= 'A' && text[i] <= 'Z') ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != name[i]) return false;
  }
  return true;
}

class Batch {
 public:
  Batch(const char *sourceName, std::FILE *output, std::FILE *errors)
      : source_(sourceName), out_(output), errors_(errors) {}
  int run(int input);

 private:
  bool readHeader(LineReader &reader);
  bool mapColumns(std::string_view line);
  void processRow(std::string_view line, bool tooLong);
  bool checkRow(std::string_view line);
  bool checkAbsoluteRow(std::string_view line);
  bool checkPercentageRow(std::string_view line);
  bool number(Column column, double &value);
  void writeErrorRow(bool echoFields);
  void report(const char *message);
  void reportField(const char *column, std::string_view text, const char *problem);

  const char *source_;
  Output out_;
  std::FILE *errors_;
  std::vector<Field> fields_;
  std::size_t columns_[kColumnCount] = {};
  std::size_t columnCount_ = 0;
  unsigned long long lineNumber_ = 0;
  bool anyBad_ = false;
  bool anyFailed_ = false;
};

int Batch::run(int input) {
  LineReader reader(input, out_);
  if (readHeader(reader)) {
    std::string_view line;
    // Output that cannot be written ends the run: its rows would be lost.
    while (!out_.failed() && reader.next(line)) {
      ++lineNumber_;
      if (reader.tooLong() || !isBlankLine(line)) processRow(line, reader.tooLong());
    }
  }
  if (reader.failed()) {
    std::fprintf(errors_, "tavrel8-check: %s: cannot read: %s\n", source_, std::strerror(reader.error()));
    anyBad_ = true;
  }
  if (!out_.flush()) {
    std::fprintf(errors_, "tavrel8-check: cannot write the output: %s\n", std::strerror(out_.error()));
    anyBad_ = true;
  }
  if (anyBad_) return kExitError;
  return anyFailed_ ? kExitFail : kExitPass;
}

// The first line that is not blank names the columns.
bool Batch::readHeader(LineReader &reader) {
  std::string_view line;
  while (reader.next(line)) {
    ++lineNumber_;
    if (lineNumber_ == 1 && line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      line.remove_prefix(kByteOrderMark.size());
    }
    if (reader.tooLong()) {
      report("the header row is too long");
      return false;
    }
    if (isBlankLine(line)) continue;
    if (!mapColumns(line)) return false;
    out_.write(line);
    out_.write(kResultHeader);
    out_.put('\n');
    return true;
  }
  if (!reader.failed()) {
    std::fprintf(errors_, "tavrel8-check: %s: no header row naming the columns check,scale,reference,value,limit\n",
                 source_);
    anyBad_ = true;
  }
  return false;
}

bool Batch::mapColumns(std::string_view line) {
  const FieldProblem problem = splitFields(line, fields_);
  if (problem != FieldProblem::kNone) {
    report(describe(problem));
    return false;
  }
  columnCount_ = fields_.size();
  bool complete = true;
  for (std::size_t column = 0; column < kColumnCount; ++column) {
    columns_[column] = kNoColumn;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      if (!equalsIgnoringCase(fields_[i].text, kColumnNames[column])) continue;
      if (columns_[column] != kNoColumn) {
        reportField(kColumnNames[column], "", "appears twice in the header");
        complete = false;
      }
      columns_[column] = i;
    }
    if (columns_[column] == kNoColumn) {
      reportField(kColumnNames[column], "", "is missing from the header");
      complete = false;
    }
  }
  return complete;
}

void Batch::processRow(std::string_view line, bool tooLong) {
  if (tooLong) {
    report("the line is too long");
    fields_.clear();
    writeErrorRow(false);
    return;
  }
  const FieldProblem problem = splitFields(line, fields_);
  if (problem != FieldProblem::kNone) {
    report(describe(problem));
    writeErrorRow(false);
  } else if (fields_.size() != columnCount_) {
    char message[96];
    std::snprintf(message, sizeof message, "the row has %zu fields, the header %zu", fields_.size(), columnCount_);
    report(message);
    writeErrorRow(true);
  } else if (!checkRow(line)) {
    writeErrorRow(true);
  }
}

bool Batch::checkRow(std::string_view line) {
  const std::string_view check = fields_[columns_[kCheck]].text;
  if (equalsIgnoringCase(check, "abs")) return checkAbsoluteRow(line);
  if (equalsIgnoringCase(check, "percent")) return checkPercentageRow(line);
  reportField("check", check, "is neither abs nor percent");
  return false;
}

bool Batch::checkAbsoluteRow(std::string_view line) {
  const std::string_view scale = fields_[columns_[kScale]].text;
  if (!scale.empty()) {
    reportField("scale", scale, "must be empty for an abs check");
    return false;
  }
  double reference = 0.0, value = 0.0, limit = 0.0;
  if (!number(kReference, reference) || !number(kValue, value) || !number(kLimit, limit)) return false;
  const CheckResult result = checkAbsolute(value, reference, limit);
  anyFailed_ = anyFailed_ || result.exceeds;
  char deviation[kRoundTripCapacity];
  out_.write(line);
  out_.put(',');
  out_.write(verdictWord(result.exceeds));
  out_.put(',');
  out_.write(formatRoundTrip(result.deviation, deviation));
  out_.write(",\"\",\"\"\n");
  return true;
}

bool Batch::checkPercentageRow(std::string_view line) {
  double scale = 0.0, reference = 0.0, value = 0.0, limit = 0.0;
  if (!number(kScale, scale) || !number(kReference, reference) || !number(kValue, value) || !number(kLimit, limit)) {
    return false;
  }
  const CheckResult result = checkPercentage(scale, reference, value, limit);
  anyFailed_ = anyFailed_ || result.exceeds;
  out_.write(line);
  out_.put(',');
  out_.write(verdictWord(result.exceeds));
  out_.write(",,\"");
  out_.write(result.limitText);
  out_.write("\",\"");
  out_.write(result.deviationText);
  out_.write("\"\n");
  return true;
}

bool Batch::number(Column column, double &value) {
  const std::string_view text = fields_[columns_[column]].text;
  const ParsedNumber parsed = parseNumber(text);
  if (parsed.problem != NumberProblem::kNone) {
    reportField(kColumnNames[column], text, describe(parsed.problem));
    return false;
  }
  value = parsed.value;
  return true;
}

// The row as far as it matches the header's columns, then the verdict ERROR.
void Batch::writeErrorRow(bool echoFields) {
  for (std::size_t i = 0; i < columnCount_; ++i) {
    if (i > 0) out_.put(',');
    if (echoFields && i < fields_.size()) out_.write(fields_[i].raw);
  }
  out_.write(kErrorResult);
  out_.put('\n');
}

void Batch::report(const char *message) {
  anyBad_ = true;
  std::fprintf(errors_, "tavrel8-check: %s:%llu: %s\n", source_, lineNumber_, message);
}

// "value '1.5x' is not a number", "limit is missing".
void Batch::reportField(const char *column, std::string_view text, const char *problem) {
  anyBad_ = true;
  std::fprintf(errors_, "tavrel8-check: %s:%llu: %s ", source_, lineNumber_, column);
  if (!text.empty()) {
    std::fprintf(errors_, "%s ", quotedInput(text).c_str());
  }
  std::fprintf(errors_, "%s\n", problem);
}

}  // namespace

int runBatch(int input, const char *sourceName, std::FILE *output, std::FILE *errors, const BatchOptions &) {
  Batch batch(sourceName, output, errors);
  return batch.run(input);
}

}  // namespace tavrel8_check
