/*
 * Checks how splitFields cuts one CSV record into fields and which FieldProblem it reports. A
 * table of hand-written records fixes the rules for quotes, blanks and control bytes, and 20000
 * random records without quotes are compared with a plain search for commas. Both tests go through
 * split, which copies the fields into owned strings so that a whole record can be compared and
 * printed at once.
 */
#include "csv.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tavrel8_check {
namespace {

struct SplitField {
  std::string raw;
  std::string text;
  bool operator==(const SplitField &other) const { return raw == other.raw && text == other.text; }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SplitField; failures then show both strings.
void PrintTo(const SplitField &field, std::ostream *out) {
  *out << "{\"" << field.raw << "\", \"" << field.text << "\"}";
}

std::vector<SplitField> split(const std::string &record, FieldProblem &problem) {
  std::vector<Field> fields;
  problem = splitFields(record, fields);
  std::vector<SplitField> result;
  for (const Field &field : fields) result.push_back({std::string(field.raw), std::string(field.text)});
  return result;
}

TEST(Fields, SplitAtCommasOutsideQuotes) {
  struct Case {
    std::string record;
    std::vector<SplitField> fields;
    FieldProblem problem;
  };
  const FieldProblem kNone = FieldProblem::kNone;
  // raw holds what lies between the commas, blanks and quotes included; text has the outer blanks
  // and enclosing quotes taken off, but doubled quotes stay doubled. An empty record is one empty
  // field, and a record with a problem still gives its fields.
  const Case cases[] = {
      {"", {{"", ""}}, kNone},
      {",", {{"", ""}, {"", ""}}, kNone},
      {"abs,,1,2,3", {{"abs", "abs"}, {"", ""}, {"1", "1"}, {"2", "2"}, {"3", "3"}}, kNone},
      // Past a word of eight bytes, and a comma as the last byte of one.
      {"1234567,9abcdef,", {{"1234567", "1234567"}, {"9abcdef", "9abcdef"}, {"", ""}}, kNone},
      {" a\t, b ", {{" a\t", "a"}, {" b ", "b"}}, kNone},
      {"\"1,5\", \"say \"\"x\"\"\" ,x",
       {{"\"1,5\"", "1,5"}, {" \"say \"\"x\"\"\" ", "say \"\"x\"\""}, {"x", "x"}},
       kNone},
      {"\"a\nb\",c", {{"\"a\nb\"", "a\nb"}, {"c", "c"}}, kNone},
      {"5\" pipe,x", {{"5\" pipe", "5\" pipe"}, {"x", "x"}}, kNone},
      // A CR or another control byte is part of the field it is in.
      {"a\rb,\x01", {{"a\rb", "a\rb"}, {"\x01", "\x01"}}, kNone},
      {"\"1\"x,2", {{"\"1\"x", "1"}, {"2", "2"}}, FieldProblem::kTextAfterQuote},
      {"a,\"open", {{"a", "a"}, {"\"open", "open"}}, FieldProblem::kUnterminatedQuote},
  };
  for (const Case &c : cases) {
    FieldProblem problem;
    EXPECT_EQ(split(c.record, problem), c.fields) << '"' << c.record << '"';
    EXPECT_EQ(problem, c.problem) << '"' << c.record << '"';
  }
}

// Without quotes a field is what lies between commas, blanks trimmed from
// its text: the word-wise search must find the same for every record.
TEST(Fields, RecordsWithoutQuotesSplitAsTheirCommasSay) {
  std::mt19937 generator(20240117);
  // The '-' also ends the hex escape before it, which would otherwise take in the 'e'.
  const std::string alphabet = "a1.,, \t\r\x7F\xC3\xA4-e";
  for (int round = 0; round < 20000; ++round) {
    std::string record;
    const std::size_t length = generator() % 40;
    for (std::size_t i = 0; i < length; ++i) record += alphabet[generator() % alphabet.size()];
    std::vector<SplitField> expected;
    std::size_t start = 0;
    for (;;) {
      // Without a further comma find gives npos, and min makes that the record's end. After a
      // trailing comma start equals the size, which adds the last, empty field.
      const std::size_t comma = std::min(record.find(',', start), record.size());
      const std::string raw = record.substr(start, comma - start);
      const std::size_t first = raw.find_first_not_of(" \t");
      const std::string text =
          first == std::string::npos ? "" : raw.substr(first, raw.find_last_not_of(" \t") - first + 1);
      expected.push_back({raw, text});
      if (comma == record.size()) break;
      start = comma + 1;
    }
    FieldProblem problem;
    ASSERT_EQ(split(record, problem), expected) << '"' << record << '"';
    EXPECT_EQ(problem, FieldProblem::kNone);
  }
}

}  // namespace
}  // namespace tavrel8_check
