#include "utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel8_check {
namespace {

// The text with each sequence that is not UTF-8 replaced, as the reports do.
std::string replaced(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    const Utf8Sequence sequence = nextUtf8Sequence(text);
    result += sequence.valid ? std::string(text.substr(0, sequence.length)) : std::string(kReplacementCharacter);
    text.remove_prefix(sequence.length);
  }
  return result;
}

TEST(Utf8, EachMaximalSubpartBecomesOneReplacementCharacter) {
  const std::string r(kReplacementCharacter);
  struct Case {
    std::string input;
    std::string output;
  };
  const Case cases[] = {
      {"Widerstand \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "Widerstand \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},  // U+FFFF and U+10FFFF are UTF-8
      {"a\xFF"
       "b",
       "a" + r + "b"},                      // a byte no sequence starts with
      {"\x80\xBF", r + r},                  // continuation bytes alone
      {"\xC0\x80", r + r},                  // overlong NUL
      {"\xE0\x80\x80", r + r + r},          // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},          // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // beyond U+10FFFF
      {"\xF5\x80", r + r},                  // a lead byte beyond U+10FFFF
      {"\xE2\x82"
       "A",
       r + "A"},            // cut short, then ASCII
      {"\xF0\x9F\x98", r},  // cut short at the end
      {"\xC3", r},          // a lead byte at the end
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.input));
    EXPECT_EQ(replaced(c.input), c.output);
  }
}

}  // namespace
}  // namespace tavrel8_check
