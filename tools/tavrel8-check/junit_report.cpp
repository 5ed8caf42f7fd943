// A JUnit XML report, as continuous integration servers display test
// results: one test case a row, FAIL rows as failures, ERROR rows as errors.
#include <cerrno>
#include <cstring>
#include <string>

#include "numbers.h"
#include "record_text.h"
#include "reports.h"
#include "temporary_file.h"
#include "utf8.h"

namespace tavrel8_check {

namespace {

constexpr std::string_view kNotUtf8Warning = "warning: bytes that are not UTF-8 are written as U+FFFD";
// " ≤ " in UTF-8, which the report is written in, whatever the compiler's
// own character set.
constexpr std::string_view kAtMost = " \xE2\x89\xA4 ";
// The test cases are copied from the temporary file in pieces this large.
constexpr std::size_t kCopyBufferSize = std::size_t{1} << 16;

// The library right-aligns its texts for a table; a sentence takes them
// without the padding.
std::string_view withoutPadding(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

// Printable ASCII other than the four that XML escapes: most of any report,
// appended a run at a time.
bool isPlainXml(char c) {
  return c >= 0x20 && c < 0x7F && c != '&' && c != '<' && c != '>' && c != '"';
}

// Text as XML 1.0 holds it, in attribute values and element content alike.
// Control bytes, which XML 1.0 cannot hold even as references (and tab and
// line breaks, which attribute values would turn into spaces), are written
// as visible \xNN, as the checker's messages write them; so are U+FFFE and
// U+FFFF, the only other UTF-8 that is no XML character, as \uFFFE and
// \uFFFF. Returns false when bytes that are not UTF-8 were replaced.
bool appendXml(std::string &out, std::string_view text) {
  // UTF-8 of U+FFFE and U+FFFF, told apart by their last byte.
  constexpr std::string_view kNonCharacterStart = "\xEF\xBF";
  bool utf8 = true;
  while (!text.empty()) {
    std::size_t plain = 0;
    while (plain < text.size() && isPlainXml(text[plain])) ++plain;
    if (plain > 0) {
      out += text.substr(0, plain);
      text.remove_prefix(plain);
      continue;
    }
    const Utf8Sequence sequence = nextUtf8Sequence(text);
    const std::string_view piece = text.substr(0, sequence.length);
    text.remove_prefix(sequence.length);
    if (!sequence.valid) {
      out += kReplacementCharacter;
      utf8 = false;
    } else if (piece.size() == 3 && piece.substr(0, 2) == kNonCharacterStart && piece[2] == '\xBE') {
      out += "\\uFFFE";
    } else if (piece.size() == 3 && piece.substr(0, 2) == kNonCharacterStart && piece[2] == '\xBF') {
      out += "\\uFFFF";
    } else if (piece.size() > 1) {
      out += piece;
    } else if (piece[0] == '&') {
      out += "&amp;";
    } else if (piece[0] == '<') {
      out += "&lt;";
    } else if (piece[0] == '>') {
      out += "&gt;";
    } else if (piece[0] == '"') {
      out += "&quot;";
    } else if (static_cast<unsigned char>(piece[0]) < 0x20 || piece[0] == '\x7F') {
      out += escaped(piece);
    } else {
      out += piece[0];
    }
  }
  return utf8;
}

class JunitReport : public ReportWriter {
 public:
  JunitReport(Output &out, Diagnostics &diagnostics, std::string sourceName)
      : out_(out), diagnostics_(diagnostics), source_(std::move(sourceName)) {
    sourceUtf8_ = appendXml(sourceXml_, source_);
  }

  std::string begin(const Header &header) override;
  // Every failure states the values that pass.
  bool writesWindow(Verdict verdict) const override { return verdict == Verdict::kFail; }
  void record(const CheckedRecord &record) override;
  void runError(unsigned long long line, std::string_view message) override;
  bool finish(const BatchSummary &summary) override;
  int error() const override { return error_; }

 private:
  void text(std::string_view content) { utf8_ = appendXml(case_, content) && utf8_; }
  void startCase();
  void writeName(const CheckedRecord &record);
  bool failsCase(const CheckedRecord &record) const;
  void writeFailureMessage(const CheckedRecord &record);
  void writeLimits(const RecordDecision &decision);
  void writeWindow(const RecordWindow &window);
  void warnOfSourceName();
  void writeSuite(const BatchSummary &summary);
  bool copyCases();
  void fail(int error) {
    if (error_ == 0) error_ = error != 0 ? error : EIO;
  }

  Output &out_;
  Diagnostics &diagnostics_;
  std::string source_;
  std::string sourceXml_;
  bool sourceUtf8_ = true;
  bool warnedOfSourceName_ = false;
  std::size_t nameColumn_ = kNoColumn;
  std::size_t limitColumn_ = kNoColumn;
  bool decisions_ = false;
  tavrel8_explain::DecisionRule rule_ = tavrel8_explain::DecisionRule::kSimple;
  // The test cases wait here until their counts, which the test suite's
  // element carries before them, are known.
  FileHandle cases_;
  std::unique_ptr<Output> casesOut_;
  unsigned long long tests_ = 0;
  unsigned long long failures_ = 0;
  unsigned long long errors_ = 0;
  // The test cases of the run's own errors, written after the records'.
  std::string runErrors_;
  std::string case_;
  std::string content_;
  bool utf8_ = true;
  int error_ = 0;
};

std::string JunitReport::begin(const Header &header) {
  nameColumn_ = findColumn(header.columns, "name");
  limitColumn_ = findColumn(header.columns, "limit");
  decisions_ = header.decisions;
  rule_ = header.rule;
  warnOfSourceName();
  cases_ = openTemporaryFile();
  if (!cases_) {
    return std::string("cannot create a temporary file for the JUnit report: ") + std::strerror(errno);
  }
  casesOut_ = std::make_unique<Output>(cases_.get());
  return std::string();
}

// A test case of its own, up to its name's value.
void JunitReport::startCase() {
  case_.clear();
  utf8_ = true;
  ++tests_;
  case_ += "    <testcase classname=\"";
  case_ += sourceXml_;
  case_ += "\" name=\"";
}

void JunitReport::record(const CheckedRecord &record) {
  if (!casesOut_) return;
  startCase();
  writeName(record);
  case_ += '"';
  const bool error = record.verdict == Verdict::kError;
  if (!error && !failsCase(record)) {
    using tavrel8_explain::Decision;
    const RecordDecision *decision = record.decision;
    if (decision != nullptr && (decision->verdict.decision == Decision::kConditionalPass ||
                                decision->verdict.decision == Decision::kConditionalFail)) {
      // A conditional outcome that passes says so where the test's output
      // goes.
      case_ += ">\n      <system-out>";
      writeFailureMessage(record);
      case_ += "</system-out>\n    </testcase>\n";
    } else {
      case_ += "/>\n";
    }
  } else {
    const bool failed = !error;
    if (failed) {
      ++failures_;
    } else {
      ++errors_;
    }
    case_ += failed ? ">\n      <failure message=\"" : ">\n      <error message=\"";
    if (failed) {
      writeFailureMessage(record);
    } else {
      text(record.message);
    }
    case_ += "\">";
    text(record.text);
    case_ += failed ? "</failure>\n" : "</error>\n";
    case_ += "    </testcase>\n";
  }
  if (!utf8_) diagnostics_.report(source_, record.line, kNotUtf8Warning);
  casesOut_->write(case_);
}

// A FAIL fails its test case, but under the non-binary rule a conditional
// pass passes: the rule states four outcomes, and only the two fails fail.
bool JunitReport::failsCase(const CheckedRecord &record) const {
  using tavrel8_explain::Decision;
  if (record.decision == nullptr || rule_ != tavrel8_explain::DecisionRule::kNonBinary) {
    return record.verdict == Verdict::kFail;
  }
  const Decision decision = record.decision->verdict.decision;
  return decision == Decision::kConditionalFail || decision == Decision::kFail;
}

// The row's name when it has one, and its line, so that rows of the same
// name stay apart: "supply voltage (line 2)"; else "line 2".
void JunitReport::writeName(const CheckedRecord &record) {
  const std::string line = "line " + std::to_string(record.line);
  const std::vector<Field> *fields = record.fields;
  if (fields != nullptr && nameColumn_ < fields->size()) {
    const std::string_view name = fieldContent((*fields)[nameColumn_], content_);
    if (!name.empty()) {
      text(name);
      case_ += " (" + line + ")";
      return;
    }
  }
  case_ += line;
}

// "limit 0, deviation 100, difference 100" and "limit 15 %, deviation 16 %,
// percentage 15.599999999999994": the limit as the check took it, the
// deviation as the library reports it, and the exact figure beside it; then
// the values that pass and the margin (writeWindow).
//
// A run that states decisions begins with the decision ("conditional fail:
// "), takes an accuracy specification's limit for the limit, and gives the
// limits judged at and the window of the values the rule counts as passed:
// "; acceptance limit 0.046, rejection limit 0.054000000000000006; passed
// under guarded-acceptance for 4.9539995 ≤ value ≤ 5.0460005; margin ...".
void JunitReport::writeFailureMessage(const CheckedRecord &record) {
  const CheckResult *result = record.result;
  if (result == nullptr) return;
  char number[kRoundTripCapacity];
  const RecordDecision *decision = record.decision;
  if (decision != nullptr) {
    case_ += tavrel8_explain::decisionName(decision->verdict.decision);
    case_ += ": ";
  }
  if (result->kind == CheckKind::kAbsolute) {
    const std::vector<Field> *fields = record.fields;
    if (decision != nullptr && decision->fromSpecification) {
      case_ += "limit ";
      case_ += formatRoundTrip(decision->limitUsed, number);
      case_ += " (of the accuracy specification), ";
    } else if (fields != nullptr && limitColumn_ < fields->size()) {
      case_ += "limit ";
      text(fieldContent((*fields)[limitColumn_], content_));
      case_ += ", ";
    }
    case_ += "deviation ";
    case_ += formatRoundTrip(result->deviation, number);
    case_ += ", difference ";
    case_ += formatRoundTrip(result->difference, number);
  } else {
    case_ += "limit ";
    text(withoutPadding(result->limitText));
    case_ += " %, deviation ";
    text(withoutPadding(result->deviationText));
    case_ += " %, percentage ";
    case_ += formatRoundTrip(result->percentage, number);
  }
  if (decision != nullptr) writeLimits(*decision);
  if (record.window != nullptr) writeWindow(*record.window);
}

// "; acceptance limit 1.4, rejection limit 1.6" (of a percentage check, in
// percent), "; no acceptance limit, rejection limit 0.09" when the guard
// band leaves none.
void JunitReport::writeLimits(const RecordDecision &decision) {
  char number[kRoundTripCapacity];
  if (decision.limits.acceptsAny) {
    case_ += "; acceptance limit ";
    case_ += formatRoundTrip(decision.limits.acceptance, number);
  } else {
    case_ += "; no acceptance limit";
  }
  case_ += ", rejection limit ";
  case_ += formatRoundTrip(decision.limits.rejection, number);
}

// "; passes for 4.9499995000000006 ≤ value ≤ 5.0500004999999994; margin
// -8.8817841970012523e-16", the margin negative as the value is outside by
// that much; "; no value passes" when none does, as for a negative limit.
void JunitReport::writeWindow(const RecordWindow &window) {
  if (!window.window.any) {
    case_ += "; no value passes";
    return;
  }
  char number[kRoundTripCapacity];
  if (decisions_) {
    case_ += "; passed under ";
    case_ += tavrel8_explain::decisionRuleName(rule_);
    case_ += " for ";
  } else {
    case_ += "; passes for ";
  }
  case_ += formatRoundTrip(window.window.low, number);
  case_ += kAtMost;
  case_ += "value";
  case_ += kAtMost;
  case_ += formatRoundTrip(window.window.high, number);
  case_ += "; margin ";
  case_ += formatRoundTrip(window.margin, number);
}

// "line 1" for the header's line, "input" for the run as a whole; no
// body, as there is no record to show.
void JunitReport::runError(unsigned long long line, std::string_view message) {
  startCase();
  ++errors_;
  case_ += line != 0 ? "line " + std::to_string(line) : std::string("input");
  case_ += "\">\n      <error message=\"";
  text(message);
  case_ += "\"/>\n    </testcase>\n";
  runErrors_ += case_;
}

bool JunitReport::finish(const BatchSummary &summary) {
  // Nothing begun and nothing to say: no report (the batch always says why
  // a run ended at its header).
  if (!casesOut_ && runErrors_.empty()) return true;
  if (casesOut_ && !casesOut_->flush()) fail(casesOut_->error());
  // Test cases that did not all reach the temporary file would make a report
  // that looks whole and is not: none is written instead.
  if (error_ != 0) return false;
  writeSuite(summary);
  if (!out_.flush()) fail(out_.error());
  return error_ == 0;
}

void JunitReport::warnOfSourceName() {
  if (sourceUtf8_ || warnedOfSourceName_) return;
  warnedOfSourceName_ = true;
  diagnostics_.report(escaped(source_) + ": warning: the file name has bytes that are not UTF-8, written as U+FFFD");
}

// Under the non-binary rule the suite's output counts the four outcomes,
// which the test cases' passes and failures alone do not tell apart.
void JunitReport::writeSuite(const BatchSummary &summary) {
  warnOfSourceName();
  out_.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n  <testsuite name=\"");
  out_.write(sourceXml_);
  out_.write("\" tests=\"" + std::to_string(tests_) + "\" failures=\"" + std::to_string(failures_) + "\" errors=\"" +
             std::to_string(errors_) + "\" skipped=\"0\">\n");
  if (casesOut_ && !copyCases()) return;
  out_.write(runErrors_);
  if (decisions_ && rule_ == tavrel8_explain::DecisionRule::kNonBinary) {
    out_.write("    <system-out>non-binary decisions: " + decisionCounts(summary) + "</system-out>\n");
  }
  out_.write("  </testsuite>\n</testsuites>\n");
}

bool JunitReport::copyCases() {
  std::FILE *file = cases_.get();
  if (std::fseek(file, 0, SEEK_SET) != 0) {
    fail(errno);
    return false;
  }
  std::string buffer(kCopyBufferSize, '\0');
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    out_.write(std::string_view(buffer.data(), got));
    if (got < buffer.size()) break;
  }
  if (std::ferror(file)) {
    fail(errno);
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<ReportWriter> makeJunitReport(Output &out, Diagnostics &diagnostics, std::string sourceName) {
  return std::make_unique<JunitReport>(out, diagnostics, std::move(sourceName));
}

}  // namespace tavrel8_check
