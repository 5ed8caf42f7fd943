// Null output pointers change nothing but what is written, and texts never
// go past their tenth byte.
#include <gtest/gtest.h>

#include <cstring>

#include "support/exact_print.h"
#include "support/generated_inputs.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

constexpr int kInputs = 200000;
// Nine characters and the terminator: the longest text ("-1.2e-310").
constexpr std::size_t kLongestText = 10;
constexpr unsigned char kCanary = 0xA5;

TEST(OutputPointers, NullDeviationGivesTheSameVerdict) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kInputs; ++i) {
    const AbsoluteInput in = generate.absoluteInput();
    double deviation = 0.0;
    ASSERT_EQ(tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, nullptr),
              tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, &deviation))
        << describe(in);
  }
}

TEST(OutputPointers, NullTextsGiveTheSameVerdictAndTheOtherText) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kInputs; ++i) {
    const PercentageInput in = generate.percentageInput();
    char limitText[TAVREL8_MATH_TEXT_CAPACITY], deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    char aloneLimit[TAVREL8_MATH_TEXT_CAPACITY], aloneDeviation[TAVREL8_MATH_TEXT_CAPACITY];
    const int verdict =
        tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText);
    const std::string where = describe(in);
    ASSERT_EQ(tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, nullptr, nullptr),
              verdict)
        << where;
    ASSERT_EQ(tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, aloneLimit, nullptr),
              verdict)
        << where;
    ASSERT_EQ(tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, nullptr, aloneDeviation),
              verdict)
        << where;
    ASSERT_STREQ(aloneLimit, limitText) << where;
    ASSERT_STREQ(aloneDeviation, deviationText) << where;
  }
}

// Every byte after the terminator keeps its canary.
::testing::AssertionResult keepsWithinTenBytes(const unsigned char (&buffer)[32]) {
  const std::size_t length = std::strlen(reinterpret_cast<const char *>(buffer));
  if (length + 1 > kLongestText) {
    return ::testing::AssertionFailure() << "text of " << length << " characters";
  }
  for (std::size_t i = length + 1; i < sizeof buffer; ++i) {
    if (buffer[i] != kCanary) return ::testing::AssertionFailure() << "byte " << i << " written";
  }
  return ::testing::AssertionSuccess();
}

TEST(OutputPointers, TextsNeverWritePastTheirTenthByte) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kInputs; ++i) {
    PercentageInput in = generate.percentageInput();
    if (i % 4 == 0) {  // tiny limits and percentages: the three-digit exponents
      in.limitPercent = generate.finiteBits();
      in.value = generate.finiteBits();
    }
    unsigned char limitText[32], deviationText[32];
    std::memset(limitText, kCanary, sizeof limitText);
    std::memset(deviationText, kCanary, sizeof deviationText);
    tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent,
                                  reinterpret_cast<char *>(limitText), reinterpret_cast<char *>(deviationText));
    const std::string where = describe(in);
    ASSERT_TRUE(keepsWithinTenBytes(limitText)) << where;
    ASSERT_TRUE(keepsWithinTenBytes(deviationText)) << where;
  }
}

TEST(OutputPointers, TheLongestTextsFillNineCharacters) {
  char limitText[TAVREL8_MATH_TEXT_CAPACITY], deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  tavrel8Math_povCheckValueProc(100, 0, -1.2e-310, -1.5e-300, limitText, deviationText);
  EXPECT_STREQ(limitText, "-1.5e-300");
  tavrel8Math_povCheckValueProc(100, 0, -1.2e-310, 1.5e-300, limitText, deviationText);
  EXPECT_STREQ(deviationText, "-1.2e-310");
}

}  // namespace
}  // namespace tavrel8_test
