// The fields of one CSV record, split in place.
#ifndef TAVREL8_CHECK_CSV_H
#define TAVREL8_CHECK_CSV_H

#include <string_view>
#include <vector>

namespace tavrel8_check {

struct Field {
  std::string_view raw;   // as written, separators excluded: what is echoed
  std::string_view text;  // blanks around it and its quotes removed
};

enum class FieldProblem { kNone, kUnterminatedQuote, kTextAfterQuote };

// The delimiters a record's fields may be separated by: the comma, and
// the semicolon and tab that spreadsheets write where the comma is the
// decimal mark.
constexpr char kDelimiters[] = {',', ';', '\t'};

// Splits a record at the delimiters outside double quotes. A quote opens a
// quoted field only where the field starts (after blanks: spaces, and tabs
// unless they are the delimiter); a quoted field may hold delimiters, line
// breaks and doubled quotes (""), which text keeps as they are: no column
// the checker reads can contain a quote. The first problem is returned; the
// fields are split as far as they go.
FieldProblem splitFields(std::string_view record, std::vector<Field> &fields, char delimiter = ',');

// Whether c is one of kDelimiters.
bool isDelimiter(char c);

// The delimiter as messages and the command line name it: "','", "';'",
// "tab".
const char *delimiterName(char delimiter);

const char *describe(FieldProblem problem);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_CSV_H
