// An explanation's text as its tests read it back.
#ifndef TAVREL8_TESTS_EXPLAIN_PRINTED_TEXT_H
#define TAVREL8_TESTS_EXPLAIN_PRINTED_TEXT_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <string>

#include "explanation_text.h"
#include "text_writer.h"

namespace tavrel8_explain {

// The text, which must fit the capacity.
template <typename Explanation>
std::string printed(const Explanation &explanation) {
  char text[kExplanationCapacity];
  TextWriter writer(text, sizeof text);
  writeExplanation(explanation, writer);
  EXPECT_LT(writer.length(), kExplanationCapacity);
  return text;
}

// The number after the first (or the last) marker in text, read back as a
// double; NaN if absent.
inline double numberAfter(const std::string &text, const std::string &marker, bool last = false) {
  const std::size_t at = last ? text.rfind(marker) : text.find(marker);
  if (at == std::string::npos) return std::numeric_limits<double>::quiet_NaN();
  return std::strtod(text.c_str() + at + marker.size(), nullptr);
}

inline bool has(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

}  // namespace tavrel8_explain

#endif  // TAVREL8_TESTS_EXPLAIN_PRINTED_TEXT_H
