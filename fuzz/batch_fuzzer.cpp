// Fuzz target: the fuzzer's bytes as the rows of a CSV file after a valid
// header, through the batch command as a host runs it, the input arriving
// through a descriptor. The report is read back with a plain CSV reader of
// its own (plain_csv.h), and the run aborts, with the input printed, when
// - the header row does not come back first with the result columns added;
// - the rows out are not the records in, one each and in order, blank
//   lines and empty records aside;
// - a row does not echo its record: its text exactly, or its fields cut or
//   padded to the header's count, or its first line as one quoted field
//   when a quote left open kept it from being split;
// - a row's message is not empty for PASS and FAIL, or empty for ERROR; an
//   ERROR row with fewer fields than the header does not say which are
//   missing, and one with more does not hold the rest of its record whole,
//   so that a byte of the record is lost;
// - a record that cannot be split, or has the wrong number of fields, is not
//   an ERROR row;
// - the exit status does not follow the verdicts (2 for any ERROR or no row
//   at all, else 1 for any FAIL, else 0), a message does not name the line
//   of its ERROR row, or the summary miscounts;
// - with --failures-only, the output is not the same less its PASS rows;
// - with --explain, the output is not the same with low, high and margin
//   before each row's message (and the header's), the exit status and
//   standard error unchanged; they are not empty, all three, for an ERROR
//   row; or are not numbers with low <= high, empty all three (no value
//   passes) only for a FAIL, and a margin of 0 or more for a PASS, below 0
//   or nan for a FAIL;
// - under a decision rule (the selector's piece bits choose it), with the
//   name column read as an offset and the free note as an uncertainty, so
//   that the fuzzer's bytes reach both: the output is not the plain run's
//   with the renamed header and decision, acceptance_limit, rejection_limit
//   and limit_used before each message; a row is ERROR that the plain run
//   checked, but not for its offset, uncertainty or missing limit; a
//   decision is not one of the four, or its verdict is not whether the rule
//   counts it as passed, or the decision of a row whose limit stayed its
//   own is not on the side of the plain verdict (under simple: not that
//   verdict); the exit status or the summary does not follow the verdicts.
//
// The first byte chooses the header, whether --failures-only runs too, the
// size of the pieces the input arrives in, the delimiter (a comma, a
// semicolon, a tab, or a semicolon set by a first line "sep=;") and whether
// numbers have a decimal comma; the rest is the body.
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch.h"
#include "checks.h"
#include "decision.h"
#include "numbers.h"
#include "plain_csv.h"

namespace {

constexpr const char *kSourceName = "input.csv";

// Headers of every form the batch takes: extra columns, another order,
// quoted and blank-padded names in other cases, CRLF, and a line break
// inside a quoted name (the rows then start on line 3). Their commas become
// the delimiter chosen.
constexpr std::string_view kHeaders[] = {
    "name,check,scale,reference,value,limit\n",
    "limit,value,reference,scale,check\n",
    " \"Check\" , Scale,REFERENCE,value,limit,\"note, free\"\r\n",
    "check,scale,reference,value,limit,\"remark\r\n(free text)\"\n",
};
constexpr unsigned kHeaderBits = 0x03;
constexpr unsigned kFailuresOnlyBit = 0x04;
constexpr unsigned kPieceShift = 3;
constexpr unsigned kPieceBits = 0x03;
constexpr unsigned kDelimiterShift = 5;
constexpr unsigned kDelimiterBits = 0x03;
constexpr unsigned kDecimalCommaBit = 0x80;
constexpr char kDelimiters[] = {',', ';', '\t', ';'};
constexpr unsigned kSeparatorLineChoice = 3;
constexpr std::string_view kSeparatorLine = "sep=;\n";
// The column each header's decision run reads in place of a pass-through
// one, by the header's index: none for the headers without one.
struct Rename {
  std::string_view from;
  std::string_view to;
  const char *column;  // as the messages name it
};
constexpr Rename kDecisionRenames[] = {
    {"name,", "offset,", "offset"},
    {"", "", nullptr},
    {"\"note, free\"", "uncertainty", "uncertainty"},
    {"", "", nullptr},
};
constexpr tavrel8_explain::DecisionRule kRules[] = {
    tavrel8_explain::DecisionRule::kSimple, tavrel8_explain::DecisionRule::kGuardedAcceptance,
    tavrel8_explain::DecisionRule::kGuardedRejection, tavrel8_explain::DecisionRule::kNonBinary};
constexpr const char *kDecisionColumns[] = {"decision", "acceptance_limit", "rejection_limit", "limit_used"};
constexpr std::size_t kDecisionFieldCount = sizeof kDecisionColumns / sizeof kDecisionColumns[0];

// Whole, then byte by byte, and pieces that split records and their line
// ends anywhere.
constexpr std::size_t kPieceSizes[] = {0, 1, 3, 64};

// What the CSV report adds to the header (csv_report.cpp), and to each row.
constexpr const char *kResultColumns[] = {"verdict",    "deviation",  "limit_text", "deviation_text",
                                          "difference", "percentage", "message"};
constexpr std::size_t kResultFieldCount = sizeof kResultColumns / sizeof kResultColumns[0];
// What --explain adds before the message.
constexpr const char *kWindowColumns[] = {"low", "high", "margin"};
constexpr std::size_t kWindowFieldCount = sizeof kWindowColumns / sizeof kWindowColumns[0];

const std::string kMessagePrefix = std::string("tavrel8-check: ") + kSourceName + ":";
const std::string kNoRecordMessage = kMessagePrefix + " no record to check after the header";

struct Run {
  int status;
  std::string output;
  std::string errors;
};

// A stream that gathers what is written to it in memory.
class CapturedStream {
 public:
  CapturedStream() : file_(open_memstream(&data_, &size_)) {
    if (file_ == nullptr) std::abort();
  }
  CapturedStream(const CapturedStream &) = delete;
  CapturedStream &operator=(const CapturedStream &) = delete;
  ~CapturedStream() {
    std::fclose(file_);
    std::free(data_);
  }
  std::FILE *file() const { return file_; }
  std::string text() {
    std::fflush(file_);
    return std::string(data_, size_);
  }

 private:
  char *data_ = nullptr;
  std::size_t size_ = 0;
  std::FILE *file_;
};

// Bytes handed to a descriptor in pieces of a given size (0: all at once):
// a sequenced-packet socket returns one piece to each read, so the batch
// sees exactly these pieces whatever the timing.
class PiecewiseInput {
 public:
  PiecewiseInput(std::string_view bytes, std::size_t piece) {
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends_) != 0) std::abort();
    writer_ = std::thread([this, bytes, piece] {
      const std::size_t size = piece == 0 ? bytes.size() : piece;
      for (std::size_t at = 0; at < bytes.size(); at += size) {
        const std::string_view slice = bytes.substr(at, size);
        // Fails only once the batch has stopped reading and closed its end.
        if (send(ends_[1], slice.data(), slice.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(slice.size())) break;
      }
      close(ends_[1]);
    });
  }
  PiecewiseInput(const PiecewiseInput &) = delete;
  PiecewiseInput &operator=(const PiecewiseInput &) = delete;
  ~PiecewiseInput() {
    close(ends_[0]);
    writer_.join();
  }
  int descriptor() const { return ends_[0]; }

 private:
  int ends_[2] = {-1, -1};
  std::thread writer_;
};

Run runBatchOn(std::string_view input, std::size_t piece, bool failuresOnly, tavrel8_check::BatchOptions options,
               bool explain = false) {
  CapturedStream output, errors;
  options.failuresOnly = failuresOnly;
  options.explain = explain;
  int status = 0;
  {
    PiecewiseInput source(input, piece);
    status = tavrel8_check::runBatch(source.descriptor(), kSourceName, output.file(), errors.file(), options);
  }
  return {status, output.text(), errors.text()};
}

// Bytes as a C string literal, readable whatever they hold.
std::string literal(std::string_view bytes) {
  std::string text = "\"";
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      text += "\\n";
    } else if (c == '\r') {
      text += "\\r";
    } else if (c == '\t') {
      text += "\\t";
    } else if (c == '"' || c == '\\') {
      text += '\\';
      text += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char octal[5];
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      text += octal;
    } else {
      text += c;
    }
  }
  return text + "\"";
}

struct Context {
  std::string_view input;
  const Run *run;
  char delimiter;
};

[[noreturn]] void fail(const Context &context, const std::string &what) {
  std::fprintf(stderr, "batch property broken: %s\ninput:  %s\nstatus: %d\noutput: %s\nerrors: %s\n", what.c_str(),
               literal(context.input).c_str(), context.run->status, literal(context.run->output).c_str(),
               literal(context.run->errors).c_str());
  std::abort();
}

// A row the input's records call for.
struct ExpectedRow {
  const plain_csv::Record *record;
  // What a record that could be split is echoed as.
  std::string echo;
  // Cannot be split, or has not the header's number of fields: ERROR
  // whatever its numbers say.
  bool bad;
};

struct Expectation {
  plain_csv::Record header;
  std::size_t columns;
  std::vector<ExpectedRow> rows;
  unsigned long long skipped = 0;
};

std::string joinedRaw(const std::vector<plain_csv::Field> &fields, std::size_t count, char delimiter) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += delimiter;
    if (i < fields.size()) text += fields[i].raw;
  }
  return text;
}

// The records after the header (after the line "sep=;" and the header
// when firstRecord is 1).
Expectation expect(const std::vector<plain_csv::Record> &records, std::size_t firstRecord, char delimiter) {
  Expectation expected{records[firstRecord], 0, {}, 0};
  std::vector<plain_csv::Field> fields;
  plain_csv::fields(expected.header.text, fields, delimiter);
  expected.columns = fields.size();
  for (std::size_t i = firstRecord + 1; i < records.size(); ++i) {
    const plain_csv::Record &record = records[i];
    if (record.open) {
      expected.rows.push_back({&record, std::string(), true});
      continue;
    }
    const bool split = plain_csv::fields(record.text, fields, delimiter);
    if (split && plain_csv::allEmpty(fields)) {
      ++expected.skipped;
      continue;
    }
    ExpectedRow row{&record, record.text, !split || fields.size() != expected.columns};
    if (fields.size() != expected.columns) row.echo = joinedRaw(fields, expected.columns, delimiter);
    expected.rows.push_back(std::move(row));
  }
  return expected;
}

// An ERROR row's message says what the row lacks, or holds what it has
// beyond the header whole: with the echo, every byte of the record.
void checkMessage(const Context &context, const std::string &where, const ExpectedRow &wanted, std::size_t columns,
                  const std::string &message) {
  if (wanted.record->open) return;
  std::vector<plain_csv::Field> fields;
  plain_csv::fields(wanted.record->text, fields, context.delimiter);
  if (fields.size() < columns && message.find("; missing: ") == std::string::npos) {
    fail(context, where + "the message does not name the missing fields");
  }
  if (fields.size() > columns) {
    const std::string rest = "'" + wanted.record->text.substr(wanted.echo.size() + 1) + "'";
    if (message.size() < rest.size() || message.compare(message.size() - rest.size(), rest.size(), rest) != 0) {
      fail(context, where + "the message does not end with the rest of the record " + literal(rest));
    }
  }
}

struct Tally {
  unsigned long long passed = 0;
  unsigned long long failed = 0;
  unsigned long long errors = 0;
  std::vector<unsigned long long> errorLines;
  std::string failuresOnlyOutput;  // the output as --failures-only writes it
};

// Checks row against the record it stands for, and counts its verdict.
void checkRow(const Context &context, const Expectation &expected, std::size_t index, const plain_csv::Record &row,
              Tally &tally) {
  const ExpectedRow &wanted = expected.rows[index];
  const std::string where =
      "row " + std::to_string(index + 1) + " (record on line " + std::to_string(wanted.record->line) + "): ";
  std::vector<plain_csv::Field> fields;
  plain_csv::fields(row.text, fields, context.delimiter);
  if (fields.size() != expected.columns + kResultFieldCount) {
    fail(context, where + std::to_string(fields.size()) + " fields, not " +
                      std::to_string(expected.columns + kResultFieldCount));
  }
  if (wanted.record->open) {
    if (fields[0].value != wanted.record->text) {
      fail(context, where + "the first column is not the first line " + literal(wanted.record->text));
    }
    for (std::size_t column = 1; column < expected.columns; ++column) {
      if (!fields[column].raw.empty()) fail(context, where + "a column after the first line is not empty");
    }
  } else if (joinedRaw(fields, expected.columns, context.delimiter) != wanted.echo) {
    fail(context, where + "does not begin with " + literal(wanted.echo + context.delimiter));
  }
  const std::string &verdict = fields[expected.columns].raw;
  const plain_csv::Field &message = fields.back();
  if ((verdict == "ERROR") == message.raw.empty()) fail(context, where + "the message is wrong: " + message.raw);
  if (verdict == "ERROR") checkMessage(context, where, wanted, expected.columns, message.value);
  if (verdict == "PASS") {
    ++tally.passed;
  } else if (verdict == "FAIL") {
    ++tally.failed;
  } else if (verdict == "ERROR") {
    ++tally.errors;
    tally.errorLines.push_back(wanted.record->line);
  } else {
    fail(context, where + "the verdict is " + literal(verdict));
  }
  if (wanted.bad && verdict != "ERROR") fail(context, where + "a record that cannot be checked is not an ERROR");
  if (verdict != "PASS") tally.failuresOnlyOutput += row.text + "\n";
}

// "4 rows: 2 PASS, 1 FAIL, 1 ERROR, 3 skipped".
std::string summary(const Tally &tally, unsigned long long skipped) {
  const unsigned long long rows = tally.passed + tally.failed + tally.errors;
  std::string line = std::to_string(rows) + (rows == 1 ? " row: " : " rows: ") + std::to_string(tally.passed) +
                     " PASS, " + std::to_string(tally.failed) + " FAIL, " + std::to_string(tally.errors) + " ERROR";
  if (skipped > 0) line += ", " + std::to_string(skipped) + " skipped";
  return line;
}

// Standard error: a message naming the line of each ERROR row, in order;
// the one saying there was no record, when there was none; the summary last.
void checkErrors(const Context &context, const Tally &tally, unsigned long long skipped) {
  std::vector<std::string> lines;
  const std::string &errors = context.run->errors;
  for (std::size_t start = 0; start < errors.size();) {
    std::size_t end = errors.find('\n', start);
    if (end == std::string::npos) fail(context, "standard error does not end in a line end");
    lines.push_back(errors.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty() || lines.back() != summary(tally, skipped)) {
    fail(context, "the summary is not " + literal(summary(tally, skipped)));
  }
  lines.pop_back();
  std::vector<unsigned long long> messageLines;
  bool noRecord = false;
  for (const std::string &line : lines) {
    const std::size_t digits = kMessagePrefix.size();
    if (line == kNoRecordMessage) {
      noRecord = true;
    } else if (line.compare(0, digits, kMessagePrefix) == 0 && digits < line.size() && line[digits] >= '0' &&
               line[digits] <= '9') {
      messageLines.push_back(std::strtoull(line.c_str() + digits, nullptr, 10));
    } else {
      fail(context, "unexpected message " + literal(line));
    }
  }
  if (messageLines != tally.errorLines) fail(context, "the messages do not name the lines of the ERROR rows");
  if (noRecord != (tally.passed + tally.failed + tally.errors == 0)) {
    fail(context, "the message that no record was checked is wrong");
  }
}

// The run the fuzzer's bytes ask for: the input, its delimiter and the
// options.
struct FuzzCase {
  std::string input;
  // The same body after the header its decision run reads.
  std::string decisionInput;
  const Rename *rename;
  tavrel8_explain::DecisionRule rule;
  char delimiter;
  bool separatorLine;
  std::size_t piece;
  bool failuresOnly;
  tavrel8_check::BatchOptions options;
};

FuzzCase fuzzCase(const std::uint8_t *data, std::size_t size) {
  const unsigned selector = size > 0 ? data[0] : 0;
  const std::string_view body(reinterpret_cast<const char *>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);
  const unsigned delimiterChoice = (selector >> kDelimiterShift) & kDelimiterBits;
  FuzzCase chosen{std::string(),
                  std::string(),
                  &kDecisionRenames[selector & kHeaderBits],
                  kRules[(selector >> kPieceShift) & kPieceBits],
                  kDelimiters[delimiterChoice],
                  delimiterChoice == kSeparatorLineChoice,
                  kPieceSizes[(selector >> kPieceShift) & kPieceBits],
                  (selector & kFailuresOnlyBit) != 0,
                  tavrel8_check::BatchOptions()};
  const auto input = [&](std::string header) {
    for (char &c : header) {
      if (c == ',') c = chosen.delimiter;
    }
    return (chosen.separatorLine ? std::string(kSeparatorLine) : std::string()) + header + std::string(body);
  };
  std::string header(kHeaders[selector & kHeaderBits]);
  chosen.input = input(header);
  if (chosen.rename->column != nullptr) {
    header.replace(header.find(chosen.rename->from), chosen.rename->from.size(), chosen.rename->to);
  }
  chosen.decisionInput = input(header);
  if (!chosen.separatorLine) {
    chosen.options.delimiter = chosen.delimiter;
    chosen.options.delimiterGiven = true;
  }
  if ((selector & kDecimalCommaBit) != 0) chosen.options.decimalMark = tavrel8_check::DecimalMark::kComma;
  return chosen;
}

// The header row, then one row a record, each as its record asks; returns
// the tally of their verdicts.
Tally checkRows(const Context &context, const FuzzCase &chosen, const Expectation &expected) {
  const std::string &output = context.run->output;
  std::string headerRow = chosen.separatorLine ? std::string(kSeparatorLine) : std::string();
  headerRow += expected.header.text;
  for (const char *column : kResultColumns) headerRow += chosen.delimiter + std::string(column);
  headerRow += "\n";
  if (output.compare(0, headerRow.size(), headerRow) != 0) {
    fail(context, "the output does not begin with the header row " + literal(headerRow));
  }
  const std::vector<plain_csv::Record> report = plain_csv::records(output, chosen.delimiter);
  if (output.back() != '\n') fail(context, "the output does not end in a line end");
  for (const plain_csv::Record &row : report) {
    if (row.open) fail(context, "a quoted field in the output is not closed");
  }
  const std::size_t firstRow = chosen.separatorLine ? 2 : 1;
  if (report.size() - firstRow != expected.rows.size()) {
    fail(context, std::to_string(report.size() - firstRow) + " rows out, " + std::to_string(expected.rows.size()) +
                      " records in");
  }
  Tally tally;
  tally.failuresOnlyOutput = headerRow;
  for (std::size_t i = 0; i < expected.rows.size(); ++i) checkRow(context, expected, i, report[i + firstRow], tally);
  return tally;
}

// One of the window's fields: false when it is empty, else its number, which
// must read whole.
bool windowNumber(const Context &context, const std::string &where, const plain_csv::Field &field,
                  tavrel8_check::DecimalMark mark, double &number) {
  if (field.value.empty()) return false;
  const tavrel8_check::ParsedNumber parsed = tavrel8_check::parseNumber(field.value, mark);
  if (parsed.problem != tavrel8_check::NumberProblem::kNone) fail(context, where + "is not a number");
  number = parsed.value;
  return true;
}

// The window's fields of one row, as the verdict allows them.
void checkWindowFields(const Context &context, const std::string &where, const std::string &verdict,
                       const plain_csv::Field *window, tavrel8_check::DecimalMark mark) {
  double low = 0;
  double high = 0;
  double margin = 0;
  const bool hasLow = windowNumber(context, where + "low ", window[0], mark, low);
  const bool hasHigh = windowNumber(context, where + "high ", window[1], mark, high);
  const bool hasMargin = windowNumber(context, where + "margin ", window[2], mark, margin);
  if (verdict == "ERROR" || !hasLow) {
    if (hasLow || hasHigh || hasMargin) fail(context, where + "has a window, but no low or is an ERROR");
    if (verdict == "PASS") fail(context, where + "passes, but no value passes");
    return;
  }
  if (!hasHigh || !hasMargin) fail(context, where + "has a low but no high or margin");
  if (std::isnan(low) || std::isnan(high) || !(low <= high)) fail(context, where + "low is not at most high");
  if (verdict == "PASS" ? !(margin >= 0) : margin >= 0) fail(context, where + "the margin's sign is not the verdict's");
}

// The --explain run: the plain run's rows, each with the window's three
// fields before its message.
void checkExplained(const FuzzCase &chosen, const Run &plain, const Expectation &expected) {
  const Run explained = runBatchOn(chosen.input, chosen.piece, false, chosen.options, true);
  const Context context{chosen.input, &explained, chosen.delimiter};
  if (explained.status != plain.status || explained.errors != plain.errors) {
    fail(context, "--explain changes the exit status or standard error");
  }
  const std::vector<plain_csv::Record> rows = plain_csv::records(explained.output, chosen.delimiter);
  const std::vector<plain_csv::Record> plainRows = plain_csv::records(plain.output, chosen.delimiter);
  if (rows.size() != plainRows.size()) fail(context, "--explain changes the number of rows");
  const std::size_t header = chosen.separatorLine ? 1 : 0;
  std::vector<plain_csv::Field> fields, plainFields;
  for (std::size_t i = header; i < rows.size(); ++i) {
    const std::string where = "--explain row " + std::to_string(i + 1) + ": ";
    plain_csv::fields(rows[i].text, fields, chosen.delimiter);
    plain_csv::fields(plainRows[i].text, plainFields, chosen.delimiter);
    if (fields.size() != plainFields.size() + kWindowFieldCount) fail(context, where + "has not 3 fields more");
    const std::size_t message = plainFields.size() - 1;
    bool same = fields.back().raw == plainFields.back().raw;
    for (std::size_t field = 0; field < message; ++field) same = same && fields[field].raw == plainFields[field].raw;
    if (!same) fail(context, where + "is not the plain row with the window's fields before its message");
    if (i == header) {
      for (std::size_t column = 0; column < kWindowFieldCount; ++column) {
        if (fields[message + column].raw != kWindowColumns[column]) fail(context, where + "names other columns");
      }
      continue;
    }
    checkWindowFields(context, where, fields[expected.columns].raw, &fields[message], chosen.options.decimalMark);
  }
}

const std::string &decisionWord(const std::string &word) {
  static const std::string kWords[] = {"pass", "conditional pass", "conditional fail", "fail"};
  for (const std::string &known : kWords) {
    if (word == known) return known;
  }
  static const std::string kNone;
  return kNone;
}

// One row of the decision run against the plain run's; counts its verdict.
void checkDecidedRow(const Context &context, const FuzzCase &chosen, const Expectation &expected,
                     const std::string &where, const std::vector<plain_csv::Field> &fields,
                     const std::vector<plain_csv::Field> &plainFields, Tally &tally) {
  const std::size_t columns = expected.columns;
  const std::string &verdict = fields[columns].raw;
  const std::string &plainVerdict = plainFields[columns].raw;
  const std::size_t decisionAt = columns + kResultFieldCount - 1;
  const std::string &message = fields.back().value;
  if (verdict == "ERROR") {
    ++tally.errors;
    for (std::size_t i = 0; i < kDecisionFieldCount; ++i) {
      if (!fields[decisionAt + i].raw.empty()) fail(context, where + "an ERROR row has a decision");
    }
    if (plainVerdict == "ERROR" && message == plainFields.back().value) return;
    // Its message names the renamed column (reading it, or missing it),
    // or the limit that no offset gives.
    const char *column = chosen.rename->column;
    if (column == nullptr ||
        (message.find(column) == std::string::npos && message.compare(0, 20, "limit is missing, an") != 0)) {
      fail(context, where + "a row is an ERROR for another reason than the plain run's: " + message);
    }
    return;
  }
  // An offset gives the limit that an empty limit cell lacks.
  const bool offset = chosen.rename == &kDecisionRenames[0] && !fields[0].value.empty();
  if (!message.empty()) fail(context, where + "a decided row has a message");
  if (plainVerdict == "ERROR") {
    if (!offset || plainFields.back().value != "limit is missing") {
      fail(context, where + "a row the plain run could not check is decided");
    }
  } else {
    for (std::size_t i = 1; i + 1 < kResultFieldCount; ++i) {
      if (fields[columns + i].raw != plainFields[columns + i].raw) fail(context, where + "the results differ");
    }
  }
  const std::string &decision = decisionWord(fields[decisionAt].value);
  if (decision.empty()) fail(context, where + "the decision is " + literal(fields[decisionAt].raw));
  tavrel8_explain::Decision outcome = tavrel8_explain::Decision::kPass;
  while (tavrel8_explain::decisionName(outcome) != decision) {
    outcome = static_cast<tavrel8_explain::Decision>(static_cast<int>(outcome) + 1);
  }
  const bool passed = tavrel8_explain::passedUnder(chosen.rule, outcome);
  if (verdict != (passed ? "PASS" : "FAIL")) fail(context, where + "the verdict is not the rule's for " + decision);
  if (fields[decisionAt + 2].raw.empty()) fail(context, where + "no rejection limit");
  ++(passed ? tally.passed : tally.failed);
  // The limit stays the row's own without an offset: the decision lies on
  // the plain verdict's side, and under simple is that verdict.
  if (offset) return;
  const bool passesAtLimit = decision == "pass" || decision == "conditional pass";
  if (passesAtLimit != (plainVerdict == "PASS")) fail(context, where + "the decision is not on the verdict's side");
  if (chosen.rule == tavrel8_explain::DecisionRule::kSimple && verdict != plainVerdict) {
    fail(context, where + "simple changes the verdict");
  }
}

// The decision run: the plain run's rows with the renamed column read, and
// the decision's four fields before each message.
void checkDecided(const FuzzCase &chosen, const Run &plain, const Expectation &expected) {
  tavrel8_check::BatchOptions options = chosen.options;
  options.decisions.ruleGiven = true;
  options.decisions.rule = chosen.rule;
  const Run decided = runBatchOn(chosen.decisionInput, chosen.piece, false, options);
  const Context context{chosen.decisionInput, &decided, chosen.delimiter};
  const std::vector<plain_csv::Record> rows = plain_csv::records(decided.output, chosen.delimiter);
  const std::vector<plain_csv::Record> plainRows = plain_csv::records(plain.output, chosen.delimiter);
  if (rows.size() != plainRows.size()) fail(context, "the decision run changes the number of rows");
  const std::size_t header = chosen.separatorLine ? 1 : 0;
  std::vector<plain_csv::Field> fields, plainFields;
  Tally tally;
  for (std::size_t i = header; i < rows.size(); ++i) {
    const std::string where = "decision run row " + std::to_string(i + 1) + ": ";
    plain_csv::fields(rows[i].text, fields, chosen.delimiter);
    plain_csv::fields(plainRows[i].text, plainFields, chosen.delimiter);
    if (fields.size() != plainFields.size() + kDecisionFieldCount) fail(context, where + "has not 4 fields more");
    const std::size_t decisionAt = expected.columns + kResultFieldCount - 1;
    // The record is echoed as in the plain run, the header with its
    // renamed column; the verdict, results and message of a row are
    // checkDecidedRow's.
    const std::size_t echoed = i == header ? decisionAt : expected.columns;
    bool same = i != header || fields.back().raw == plainFields.back().raw;
    for (std::size_t field = 0; field < echoed; ++field) {
      const bool renamed =
          chosen.rename->column != nullptr && i == header && fields[field].raw == chosen.rename->column;
      same = same && (fields[field].raw == plainFields[field].raw || renamed);
    }
    if (!same) fail(context, where + "is not the plain row with the decision's fields before its message");
    if (i == header) {
      for (std::size_t column = 0; column < kDecisionFieldCount; ++column) {
        if (fields[decisionAt + column].raw != kDecisionColumns[column]) fail(context, where + "names other columns");
      }
      continue;
    }
    checkDecidedRow(context, chosen, expected, where, fields, plainFields, tally);
  }
  const int status = tally.errors > 0 || expected.rows.empty() ? tavrel8_check::kExitError
                     : tally.failed > 0                        ? tavrel8_check::kExitFail
                                                               : tavrel8_check::kExitPass;
  if (decided.status != status) fail(context, "the decision run's exit status is not " + std::to_string(status));
  const std::string line = summary(tally, expected.skipped);
  const std::size_t last = decided.errors.rfind('\n', decided.errors.size() - 2);
  const std::string summaryLine = decided.errors.substr(last == std::string::npos ? 0 : last + 1);
  if (summaryLine.compare(0, line.size(), line) != 0) fail(context, "the decision run's summary is not " + line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const FuzzCase chosen = fuzzCase(data, size);
  const Run run = runBatchOn(chosen.input, chosen.piece, false, chosen.options);
  const Context context{chosen.input, &run, chosen.delimiter};
  const std::vector<plain_csv::Record> records = plain_csv::records(chosen.input, chosen.delimiter);
  const Expectation expected = expect(records, chosen.separatorLine ? 1 : 0, chosen.delimiter);
  const Tally tally = checkRows(context, chosen, expected);

  const int status = tally.errors > 0 || expected.rows.empty() ? tavrel8_check::kExitError
                     : tally.failed > 0                        ? tavrel8_check::kExitFail
                                                               : tavrel8_check::kExitPass;
  if (run.status != status) fail(context, "the exit status is not " + std::to_string(status));
  checkErrors(context, tally, expected.skipped);

  if (chosen.failuresOnly) {
    const Run failuresOnly = runBatchOn(chosen.input, chosen.piece, true, chosen.options);
    if (failuresOnly.status != run.status || failuresOnly.errors != run.errors ||
        failuresOnly.output != tally.failuresOnlyOutput) {
      fail({chosen.input, &failuresOnly, chosen.delimiter}, "--failures-only is not the same run less its PASS rows");
    }
  }
  checkExplained(chosen, run, expected);
  checkDecided(chosen, run, expected);
  return 0;
}
