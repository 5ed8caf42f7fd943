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

// Splits a record at the commas outside double quotes. A quote opens a
// quoted field only where the field starts (after blanks); a quoted field
// may hold commas, line breaks and doubled quotes (""), which text keeps as
// they are: no column the checker reads can contain a quote. The first
// problem is returned; the fields are split as far as they go.
FieldProblem splitFields(std::string_view record, std::vector<Field> &fields);

const char *describe(FieldProblem problem);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_CSV_H
