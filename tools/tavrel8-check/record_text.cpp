#include "record_text.h"

namespace tavrel8_check {

namespace {

char lowerCase(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isQuoted(std::string_view raw) {
  const std::size_t first = raw.find_first_not_of(" \t");
  return first != std::string_view::npos && raw[first] == '"';
}

}  // namespace

std::string fieldContent(const Field &field) {
  std::string content(field.text);
  if (!isQuoted(field.raw)) return content;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < content.size(); ++i) {
    content[kept++] = content[i];
    if (content[i] == '"' && i + 1 < content.size() && content[i + 1] == '"') ++i;
  }
  content.resize(kept);
  return content;
}

std::size_t findColumn(const std::vector<Field> &columns, std::string_view name) {
  for (std::size_t column = 0; column < columns.size(); ++column) {
    const std::string content = fieldContent(columns[column]);
    if (content.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = lowerCase(content[i]) == lowerCase(name[i]);
    if (same) return column;
  }
  return kNoColumn;
}

}  // namespace tavrel8_check
