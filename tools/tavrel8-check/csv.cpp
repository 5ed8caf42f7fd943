#include "csv.h"

#include <algorithm>
#include <cstddef>

namespace tavrel8_check {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t skipBlanks(std::string_view record, std::size_t position) {
  while (position < record.size() && isBlank(record[position])) ++position;
  return position;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = skipBlanks(text, 0);
  std::size_t last = text.size();
  while (last > first && isBlank(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// The index of the quote closing the field whose opening quote is at open,
// or npos.
std::size_t closingQuote(std::string_view record, std::size_t open) {
  std::size_t quote = record.find('"', open + 1);
  while (quote != std::string_view::npos && quote + 1 < record.size() && record[quote + 1] == '"') {
    quote = record.find('"', quote + 2);
  }
  return quote;
}

// Splits the quoted field that opens at open; position moves to its end.
FieldProblem quotedField(std::string_view record, std::size_t open, std::size_t &position, std::string_view &text) {
  const std::size_t close = closingQuote(record, open);
  if (close == std::string_view::npos) {
    text = record.substr(open + 1);
    position = record.size();
    return FieldProblem::kUnterminatedQuote;
  }
  text = record.substr(open + 1, close - open - 1);
  position = skipBlanks(record, close + 1);
  if (position == record.size() || record[position] == ',') return FieldProblem::kNone;
  position = std::min(record.find(',', position), record.size());
  return FieldProblem::kTextAfterQuote;
}

FieldProblem splitQuoted(std::string_view record, std::vector<Field> &fields) {
  fields.clear();
  FieldProblem problem = FieldProblem::kNone;
  std::size_t position = 0;
  for (;;) {
    const std::size_t start = position;
    const std::size_t first = skipBlanks(record, position);
    std::string_view text;
    if (first < record.size() && record[first] == '"') {
      const FieldProblem found = quotedField(record, first, position, text);
      if (problem == FieldProblem::kNone) problem = found;
    } else {
      position = std::min(record.find(',', first), record.size());
      text = trimmed(record.substr(first, position - first));
    }
    fields.push_back({record.substr(start, position - start), text});
    if (position >= record.size()) return problem;
    ++position;  // the comma
  }
}

}  // namespace

// Most records hold no quote and no blank: one pass over their bytes finds
// the commas; a quote hands the record to the full split, a blank trims the
// fields afterwards.
FieldProblem splitFields(std::string_view record, std::vector<Field> &fields) {
  fields.clear();
  const char *const data = record.data();
  const std::size_t size = record.size();
  std::size_t start = 0;
  bool anyBlank = false;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == ',') {
      const std::string_view field(data + start, i - start);
      fields.push_back({field, field});
      start = i + 1;
    } else if (c == '"') {
      return splitQuoted(record, fields);
    } else if (isBlank(c)) {
      anyBlank = true;
    }
  }
  const std::string_view last(data + start, size - start);
  fields.push_back({last, last});
  if (anyBlank) {
    for (Field &field : fields) field.text = trimmed(field.raw);
  }
  return FieldProblem::kNone;
}

const char *describe(FieldProblem problem) {
  switch (problem) {
    case FieldProblem::kNone:
      break;
    case FieldProblem::kUnterminatedQuote:
      return "a quoted field has no closing quote";
    case FieldProblem::kTextAfterQuote:
      return "text follows the closing quote of a field";
  }
  return "no problem";
}

}  // namespace tavrel8_check
