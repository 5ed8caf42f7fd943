// The worked examples in the public header's comments hold: every line of the
// form "(args) -> verdict[, *deviation = x][, "limit", "deviation"]".
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/exact_print.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

struct Example {
  std::string line;
  std::vector<double> arguments;
  int verdict = -1;
  // Kept apart from the figure, since 0 is a deviation an example may well state; without the mark
  // the test leaves the deviation unchecked.
  bool hasDeviation = false;
  double deviation = 0.0;
  std::vector<std::string> texts;
};

// strtod moves the cursor past each number and the inner loop past the commas and blanks after it,
// so "1, 2, 0.5" gives three numbers and an empty list none.
std::vector<double> parseArguments(const std::string &list) {
  std::vector<double> numbers;
  const char *p = list.c_str();
  while (*p != '\0') {
    char *end = nullptr;
    numbers.push_back(std::strtod(p, &end));
    p = end;
    while (*p == ',' || *p == ' ') ++p;
  }
  return numbers;
}

// The quoted texts of a line, blanks kept.
std::vector<std::string> quotedTexts(const std::string &rest) {
  std::vector<std::string> texts;
  for (std::size_t open = rest.find('"'); open != std::string::npos;) {
    const std::size_t close = rest.find('"', open + 1);
    if (close == std::string::npos) break;
    texts.push_back(rest.substr(open + 1, close - open - 1));
    // Resuming behind the closing quote keeps the ", " between two texts from being read as a text
    // itself.
    open = rest.find('"', close + 1);
  }
  return texts;
}

// An example line: " *   (arguments) -> verdict ...".
bool parseExample(const std::string &line, Example &e) {
  const std::size_t star = line.find_first_not_of(' ');
  if (star == std::string::npos || line[star] != '*') return false;
  const std::size_t open = line.find_first_not_of(' ', star + 1);
  if (open == std::string::npos || line[open] != '(') return false;
  const std::size_t close = line.find(')', open);
  const std::size_t arrow = line.find(" -> ", open);
  if (close == std::string::npos || arrow == std::string::npos || arrow < close) return false;
  // The arrow with its two blanks is four characters long.
  const std::size_t verdict = line.find_first_not_of(' ', arrow + 4);
  if (verdict == std::string::npos || (line[verdict] != '0' && line[verdict] != '1')) return false;
  e.line = line;
  e.arguments = parseArguments(line.substr(open + 1, close - open - 1));
  e.verdict = line[verdict] - '0';
  // Deviation and texts are looked for only behind the verdict digit.
  const std::string rest = line.substr(verdict + 1);
  const std::string deviationMark = "*deviation = ";
  const std::size_t deviation = rest.find(deviationMark);
  if (deviation != std::string::npos) {
    e.hasDeviation = true;
    e.deviation = std::strtod(rest.c_str() + deviation + deviationMark.size(), nullptr);
  }
  e.texts = quotedTexts(rest);
  return true;
}

std::vector<Example> headerExamples() {
  std::ifstream header(TAVREL8_PUBLIC_HEADER);
  std::vector<Example> examples;
  for (std::string line; std::getline(header, line);) {
    Example e;
    if (parseExample(line, e)) examples.push_back(e);
  }
  return examples;
}

TEST(HeaderExamples, HoldForBothChecks) {
  const std::vector<Example> examples = headerExamples();
  // A header that can't be opened yields no examples, and the loop below would then pass without
  // checking anything.
  ASSERT_GE(examples.size(), 8u) << "examples not found in " << TAVREL8_PUBLIC_HEADER;
  for (const Example &e : examples) {
    const std::vector<double> &a = e.arguments;
    // The number of arguments picks the check: three for the absolute one, four for the percentage
    // one.
    if (a.size() == 3) {
      double deviation = 0.0;
      EXPECT_EQ(tavrel8Math_povCheckValueAbs(a[0], a[1], a[2], &deviation), e.verdict) << e.line;
      if (e.hasDeviation) {
        EXPECT_EQ(deviation, e.deviation) << e.line << ": " << exact(deviation);
      }
    } else {
      ASSERT_EQ(a.size(), 4u) << e.line;
      // Must stop the test here, as both texts are indexed below.
      ASSERT_EQ(e.texts.size(), 2u) << e.line;
      char limitText[TAVREL8_MATH_TEXT_CAPACITY], deviationText[TAVREL8_MATH_TEXT_CAPACITY];
      EXPECT_EQ(tavrel8Math_povCheckValueProc(a[0], a[1], a[2], a[3], limitText, deviationText), e.verdict) << e.line;
      // The expected side is a std::string, so characters are compared, leading blanks included,
      // not addresses.
      EXPECT_EQ(limitText, e.texts[0]) << e.line;
      EXPECT_EQ(deviationText, e.texts[1]) << e.line;
    }
  }
}

}  // namespace
}  // namespace tavrel8_test
