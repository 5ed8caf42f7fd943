// The fields of a record as the reports that name columns write them.
#ifndef TAVREL8_CHECK_RECORD_TEXT_H
#define TAVREL8_CHECK_RECORD_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "csv.h"

namespace tavrel8_check {

constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// The field's text with the doubled quotes of a quoted field undone: what
// the field says. A quote inside a field that is not quoted stays as it is.
// The text itself when there is nothing to undo, else a copy in storage.
std::string_view fieldContent(const Field &field, std::string &storage);

// Whether text and name are the same, ASCII letter case ignored: how column
// names and the words of the check column are matched.
bool equalsIgnoringCase(std::string_view text, std::string_view name);

// The first column whose content is name, letter case ignored, or kNoColumn.
std::size_t findColumn(const std::vector<Field> &columns, std::string_view name);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_RECORD_TEXT_H
