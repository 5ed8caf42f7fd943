// JSON Lines: one object a row, the record's columns by name and the check's
// results under fixed keys, for programs that read reports.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "numbers.h"
#include "record_text.h"
#include "reports.h"
#include "utf8.h"

namespace tavrel8_check {

namespace {

constexpr std::string_view kNotUtf8Warning = "warning: bytes that are not UTF-8 are written as U+FFFD";

const char *verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::kPass:
      return "PASS";
    case Verdict::kFail:
      return "FAIL";
    case Verdict::kError:
      break;
  }
  return "ERROR";
}

// One JSON text built up in place; notUtf8 tells whether input bytes had to
// be replaced on the way.
class JsonText {
 public:
  void clear() {
    text_.clear();
    notUtf8_ = false;
  }
  void raw(std::string_view text) { text_ += text; }
  void string(std::string_view content);
  void number(double number);
  const std::string &text() const { return text_; }
  bool notUtf8() const { return notUtf8_; }

 private:
  void escapedByte(char c);

  std::string text_;
  bool notUtf8_ = false;
};

// Printable ASCII other than the two that JSON escapes: most of any report,
// appended a run at a time.
bool isPlainJson(char c) {
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

void JsonText::string(std::string_view content) {
  text_ += '"';
  while (!content.empty()) {
    std::size_t plain = 0;
    while (plain < content.size() && isPlainJson(content[plain])) ++plain;
    if (plain > 0) {
      text_ += content.substr(0, plain);
      content.remove_prefix(plain);
      continue;
    }
    const Utf8Sequence sequence = nextUtf8Sequence(content);
    if (!sequence.valid) {
      text_ += kReplacementCharacter;
      notUtf8_ = true;
    } else if (sequence.length == 1) {
      escapedByte(content[0]);
    } else {
      text_ += content.substr(0, sequence.length);
    }
    content.remove_prefix(sequence.length);
  }
  text_ += '"';
}

void JsonText::escapedByte(char c) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(c);
  switch (c) {
    case '"':
      text_ += "\\\"";
      return;
    case '\\':
      text_ += "\\\\";
      return;
    case '\n':
      text_ += "\\n";
      return;
    case '\r':
      text_ += "\\r";
      return;
    case '\t':
      text_ += "\\t";
      return;
    default:
      break;
  }
  // JSON forbids the bytes below 0x20 in a string; DEL it allows, but a
  // report shown on a terminal should not carry it either.
  if (byte < 0x20 || byte == 0x7F) {
    text_ += "\\u00";
    text_ += kHexDigits[byte >> 4];
    text_ += kHexDigits[byte & 0xF];
  } else {
    text_ += c;
  }
}

// A JSON number that reads back to the same double; NaN and the infinities,
// which JSON has no number for, as strings. A whole number keeps a ".0" so
// that readers which tell integers from reals take every result as a double
// and keep the sign of -0.0.
void JsonText::number(double number) {
  if (std::isnan(number)) {
    text_ += "\"nan\"";
  } else if (std::isinf(number)) {
    text_ += number < 0 ? "\"-inf\"" : "\"inf\"";
  } else {
    char buffer[kRoundTripCapacity];
    const std::string_view digits = formatRoundTrip(number, buffer);
    text_ += digits;
    if (digits.find_first_of(".e") == std::string_view::npos) text_ += ".0";
  }
}

class JsonLinesReport : public ReportWriter {
 public:
  JsonLinesReport(Output &out, Diagnostics &diagnostics, std::string sourceName, WindowColumns windows)
      : out_(out),
        diagnostics_(diagnostics),
        source_(std::move(sourceName)),
        windows_(windows == WindowColumns::kYes) {}

  std::string begin(const Header &header) override;
  bool writesWindow(Verdict /*verdict*/) const override { return windows_; }
  void record(const CheckedRecord &record) override;
  bool finish(const BatchSummary &summary) override;
  int error() const override { return out_.error(); }

 private:
  void writeColumns(const std::vector<Field> &fields);
  void writeResult(const CheckResult &result);
  void writeWindow(const RecordWindow &window);
  void writeDecision(const RecordDecision &decision, CheckKind kind);

  Output &out_;
  Diagnostics &diagnostics_;
  std::string source_;
  bool windows_;
  // Each column's name as a JSON key, its colon included.
  std::vector<std::string> keys_;
  JsonText line_;
  std::string content_;
};

std::string JsonLinesReport::begin(const Header &header) {
  keys_.clear();
  bool notUtf8 = false;
  std::set<std::string> seen;
  for (const Field &column : header.columns) {
    line_.clear();
    std::string storage;
    const std::string_view name = fieldContent(column, storage);
    line_.string(name);
    line_.raw(":");
    notUtf8 = notUtf8 || line_.notUtf8();
    // Compared as written, so that names which differ only in bytes that
    // became U+FFFD count as the same.
    if (!seen.insert(line_.text()).second) {
      return "column " + quotedInput(name) + " appears twice in the header, which a JSON object cannot hold";
    }
    keys_.push_back(line_.text());
  }
  if (notUtf8) {
    diagnostics_.report(escaped(source_) + ": warning: the header has bytes that are not UTF-8, written as U+FFFD");
  }
  return std::string();
}

void JsonLinesReport::record(const CheckedRecord &record) {
  line_.clear();
  line_.raw("{\"line\":");
  line_.raw(std::to_string(record.line));
  line_.raw(",\"record\":");
  if (record.fields != nullptr) {
    writeColumns(*record.fields);
  } else {
    line_.raw("null");
  }
  line_.raw(",\"verdict\":\"");
  line_.raw(verdictName(record.verdict));
  line_.raw("\"");
  if (record.verdict == Verdict::kError) {
    line_.raw(",\"message\":");
    line_.string(record.message);
    line_.raw(",\"text\":");
    line_.string(record.text);
  } else if (record.result != nullptr) {
    writeResult(*record.result);
    if (record.decision != nullptr) writeDecision(*record.decision, record.result->kind);
    if (windows_ && record.window != nullptr) writeWindow(*record.window);
  }
  line_.raw("}\n");
  if (line_.notUtf8()) diagnostics_.report(source_, record.line, kNotUtf8Warning);
  out_.write(line_.text());
}

// The columns the record has, as far as the header names them; fields
// beyond the header stay visible in the record's text.
void JsonLinesReport::writeColumns(const std::vector<Field> &fields) {
  line_.raw("{");
  const std::size_t count = std::min(fields.size(), keys_.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) line_.raw(",");
    line_.raw(keys_[i]);
    line_.string(fieldContent(fields[i], content_));
  }
  line_.raw("}");
}

void JsonLinesReport::writeResult(const CheckResult &result) {
  if (result.kind == CheckKind::kAbsolute) {
    line_.raw(",\"deviation\":");
    line_.number(result.deviation);
    line_.raw(",\"difference\":");
    line_.number(result.difference);
  } else {
    line_.raw(",\"percentage\":");
    line_.number(result.percentage);
    line_.raw(",\"limit_text\":");
    line_.string(result.limitText);
    line_.raw(",\"deviation_text\":");
    line_.string(result.deviationText);
  }
}

// "decision", "acceptance_limit" (null when the guard band leaves none),
// "rejection_limit", and for an absolute check "limit_used".
void JsonLinesReport::writeDecision(const RecordDecision &decision, CheckKind kind) {
  line_.raw(",\"decision\":");
  line_.string(tavrel8_explain::decisionName(decision.verdict.decision));
  line_.raw(",\"acceptance_limit\":");
  if (decision.limits.acceptsAny) {
    line_.number(decision.limits.acceptance);
  } else {
    line_.raw("null");
  }
  line_.raw(",\"rejection_limit\":");
  line_.number(decision.limits.rejection);
  if (kind == CheckKind::kAbsolute) {
    line_.raw(",\"limit_used\":");
    line_.number(decision.limitUsed);
  }
}

// null for the edges and the margin when no value passes, as there are
// then no such numbers; a NaN margin (of a NaN value) is "nan", as every NaN
// result.
void JsonLinesReport::writeWindow(const RecordWindow &window) {
  if (!window.window.any) {
    line_.raw(",\"low\":null,\"high\":null,\"margin\":null");
    return;
  }
  line_.raw(",\"low\":");
  line_.number(window.window.low);
  line_.raw(",\"high\":");
  line_.number(window.window.high);
  line_.raw(",\"margin\":");
  line_.number(window.margin);
}

bool JsonLinesReport::finish(const BatchSummary & /*summary*/) {
  return out_.flush();
}

}  // namespace

std::unique_ptr<ReportWriter> makeJsonLinesReport(Output &out, Diagnostics &diagnostics, std::string sourceName,
                                                  WindowColumns windows) {
  return std::make_unique<JsonLinesReport>(out, diagnostics, std::move(sourceName), windows);
}

}  // namespace tavrel8_check
