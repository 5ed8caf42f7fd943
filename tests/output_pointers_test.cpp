// Null output pointers change nothing but what is written, and texts never
// go past their tenth byte.
#include <gtest/gtest.h>

#include "support/exact_print.h"
#include "support/generated_inputs.h"
#include "support/guarded_text.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

constexpr int kInputs = 200000;

// Both calls get the same input, so the only difference is the null pointer. The deviation itself
// is not compared here, just the verdict.
TEST(OutputPointers, NullDeviationGivesTheSameVerdict) {
  InputGenerator generate(runSeed());
  // Each test builds its own generator from the run's seed, and a failure prints the input through
  // describe(), so a failing case can be repeated alone.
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
    // This call with both buffers is the yardstick. The three after it drop both texts, then one
    // at a time, and must agree with its verdict.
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
    // A text asked for alone must match the one written beside the other, which shows up any
    // dependence between the two outputs.
    ASSERT_STREQ(aloneLimit, limitText) << where;
    ASSERT_STREQ(aloneDeviation, deviationText) << where;
  }
}

TEST(OutputPointers, TextsNeverWritePastTheirTenthByte) {
  InputGenerator generate(runSeed());
  for (int i = 0; i < kInputs; ++i) {
    // Not const, unlike in the tests above: every fourth input has two fields replaced below.
    PercentageInput in = generate.percentageInput();
    if (i % 4 == 0) {  // tiny limits and percentages: the three-digit exponents
      in.limitPercent = generate.finiteBits();
      in.value = generate.finiteBits();
    }
    // Declared inside the loop, so each input starts with fresh guards and an overrun is reported
    // against the input that caused it.
    GuardedText limitText, deviationText;
    tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText.data(),
                                  deviationText.data());
    const std::string where = describe(in);
    ASSERT_EQ(limitText.overrun(), "") << where;
    ASSERT_EQ(deviationText.overrun(), "") << where;
  }
}

// Sign, two digits with a point, and a signed three-digit exponent make nine characters, as in
// "-1.5e-300"; the terminator is the tenth byte.
TEST(OutputPointers, TheLongestTextsFillNineCharacters) {
  char limitText[TAVREL8_MATH_TEXT_CAPACITY], deviationText[TAVREL8_MATH_TEXT_CAPACITY];
  tavrel8Math_povCheckValueProc(100, 0, -1.2e-310, -1.5e-300, limitText, deviationText);
  EXPECT_STREQ(limitText, "-1.5e-300");
  tavrel8Math_povCheckValueProc(100, 0, -1.2e-310, 1.5e-300, limitText, deviationText);
  EXPECT_STREQ(deviationText, "-1.2e-310");
}

}  // namespace
}  // namespace tavrel8_test
