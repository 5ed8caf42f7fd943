/*
 * Undoes the doubled quotes of a CSV field only where there are some, and finds a header column by
 * comparing that content with a name, ASCII case folded.
 */
#include "record_text.h"

namespace tavrel8_check {

namespace {

char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Blanks before the opening quote are passed over; an empty or all-blank field is not quoted.
bool isQuoted(std::string_view raw) {
  const std::size_t first = raw.find_first_not_of(" \t");
  return first != std::string_view::npos && raw[first] == '"';
}

}  // namespace

std::string_view fieldContent(const Field &field, std::string &storage) {
  const std::string_view text = field.text;
  if (text.find('"') == std::string_view::npos || !isQuoted(field.raw)) return text;
  storage.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    storage += text[i];
    // Keeps the first quote of a pair and skips the second: a""b gives a"b, and four quotes in a
    // row give two.
    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') ++i;
  }
  return storage;
}

bool equalsIgnoringCase(std::string_view text, std::string_view name) {
  if (text.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (lowerCase(text[i]) != lowerCase(name[i])) return false;
  }
  return true;
}

std::size_t findColumn(const std::vector<Field> &columns, std::string_view name) {
  for (std::size_t column = 0; column < columns.size(); ++column) {
    std::string storage;
    const std::string_view content = fieldContent(columns[column], storage);
    if (equalsIgnoringCase(content, name)) return column;
  }
  return kNoColumn;
}

}  // namespace tavrel8_check
