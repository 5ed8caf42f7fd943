/*
 * Checks how input is made fit for messages: escaped rewrites control bytes as visible text, and
 * quotedInput puts quotes around a text and shortens a long one.
 */
#include "messages.h"

#include <gtest/gtest.h>

#include <string>

namespace tavrel8_check {
namespace {

TEST(Messages, ControlBytesAreEscapedAndTheRestPasses) {
  struct Case {
    std::string input;
    std::string escaped;
  };
  // The NUL case gives its length, as the string would otherwise end at "a".
  const Case cases[] = {
      {"\x1B[31mX", "\\x1B[31mX"},          // a terminal's colour sequence
      {std::string("a\0b", 3), "a\\x00b"},  // NUL inside a field
      {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
      {"\x7F", "\\x7F"},                               // DEL
      {"Widerstand \xC3\xA4", "Widerstand \xC3\xA4"},  // UTF-8 passes as it is
  };
  for (const Case &c : cases) EXPECT_EQ(escaped(c.input), c.escaped);
}

TEST(Messages, QuotedInputIsCutAfterItsLimit) {
  EXPECT_EQ(quotedInput("1.5x"), "'1.5x'");
  EXPECT_EQ(quotedInput(std::string(kMaxQuotedLength, 'a')), "'" + std::string(kMaxQuotedLength, 'a') + "'");
  // One character over the limit is replaced by three dots inside the quotes.
  EXPECT_EQ(quotedInput(std::string(kMaxQuotedLength + 1, 'a')), "'" + std::string(kMaxQuotedLength, 'a') + "...'");
}

}  // namespace
}  // namespace tavrel8_check
