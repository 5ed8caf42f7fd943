// The companion's explanations through its shared library, as the Python
// module calls them: the header's examples, the texts the explain layer
// writes, the length returned, a buffer too small, absent or of no size,
// and refused decisions writing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "decision.h"
#include "explanation.h"
#include "explanation_text.h"
#include "support/generated_inputs.h"
#include "tavrel8_math_arrays.h"
#include "text_writer.h"

namespace {

using tavrel8_explain::DecisionInputs;
using tavrel8_explain::DecisionRule;

// NaN compares false with everything, so a test such as "uncertainty < 0" lets it through; the
// refused rows below use it to show that it is turned down as well.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Gives the library a buffer of the full capacity and compares the length returned with the length
// written. The library returns the whole length even when it cuts a text, so a text too long for
// the capacity fails here instead of being compared cut.
std::string explainAbs(double value, double reference, double limit) {
  char text[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
  const std::int64_t length = tavrel8MathArrays_explainAbs(value, reference, limit, text, sizeof text);
  EXPECT_EQ(length, static_cast<std::int64_t>(std::strlen(text)));
  return text;
}

// The reference comes before the value here, the other way round from explainAbs. All four are
// doubles, so swapped arguments would still compile.
std::string explainPercent(double scale, double reference, double value, double limit) {
  char text[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
  const std::int64_t length = tavrel8MathArrays_explainPercent(scale, reference, value, limit, text, sizeof text);
  EXPECT_EQ(length, static_cast<std::int64_t>(std::strlen(text)));
  return text;
}

// Meant for arguments the library accepts. A refused call writes nothing, and strlen would then
// read an uninitialised buffer; the test of refusals therefore calls the library itself with a
// buffer it has filled.
std::string explainDecisionAbs(double value, double reference, double limit, double uncertainty, double factor,
                               int rule) {
  char text[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
  const std::int64_t length =
      tavrel8MathArrays_explainDecisionAbs(value, reference, limit, uncertainty, factor, rule, text, sizeof text);
  EXPECT_EQ(length, static_cast<std::int64_t>(std::strlen(text)));
  return text;
}

std::string explainDecisionPercent(double scale, double reference, double value, double limit, double uncertainty,
                                   double factor, int rule) {
  char text[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
  const std::int64_t length = tavrel8MathArrays_explainDecisionPercent(scale, reference, value, limit, uncertainty,
                                                                       factor, rule, text, sizeof text);
  EXPECT_EQ(length, static_cast<std::int64_t>(std::strlen(text)));
  return text;
}

// What the explain layer writes for an explanation, called directly.
template <typename Explanation>
std::string writtenByTheExplainLayer(const Explanation &explanation) {
  // Sized by the explain layer's own capacity, not by the macro of the C interface, so neither
  // side of a comparison depends on the other's constant.
  char text[tavrel8_explain::kExplanationCapacity];
  tavrel8_explain::TextWriter writer(text, sizeof text);
  // The writer fills text in place, and text is read as a C string straight afterwards, so the
  // writer has to leave it terminated.
  tavrel8_explain::writeExplanation(explanation, writer);
  return text;
}

TEST(ArrayExplanations, CarryTheHeadersExampleLines) {
  // In decimal, 4.9499995 lies halfway between 4.949999 and 4.950000, and ties to even would take
  // it up. The nearest double is slightly below that halfway point, so it is no exact tie and
  // rounds down to 4.949999.
  const std::string abs = explainAbs(4.9499995, 5, 0.05);
  EXPECT_NE(abs.find("\nvalue rounded to seven significant digits (exact ties go to even): 4.949999\n"),
            std::string::npos)
      << abs;
  // The left side is 5 - 4.949999 in doubles, taken after the rounding; the unrounded value would
  // give about 0.0500005. The right side is the limit 0.05 raised by about 5e-11, one part in 1e9.
  EXPECT_NE(abs.find("\n0.05000099999999996 > 0.05000000005000001: FAIL\n"), std::string::npos) << abs;
  // The deviation is 0.16 on a scale of 10, which is 1.6 % or 16 units of 0.1 %. The limit of 1.5
  // % is 15 such units, so the verdict is a comparison of whole numbers.
  const std::string percent = explainPercent(10, 5, 5.16, 1.5);
  EXPECT_NE(percent.find("\nlimit rounded to two significant digits: 15 units of 0.1 % (the first decimal)\n"
                         "deviation rounded half up at that place: 16 units\n16 > 15: FAIL\n"),
            std::string::npos)
      << percent;
  // The last line is ended too, which also shows that the text was not cut before its end.
  EXPECT_EQ(percent.back(), '\n');
}

// The plain explanations are the explain layer's plain ones, and the
// decisions' its decisions', under every rule, on generated inputs.
TEST(ArrayExplanations, AreTheExplainLayersTexts) {
  // The added number gives this test a different seed from other tests built on the same
  // runSeed(), such as those adding 4 and 5.
  tavrel8_test::InputGenerator generate(tavrel8_test::runSeed() + 14);
  struct RuleCode {
    int code;
    DecisionRule rule;
  };
  // Pairs the C interface's integer with the explain layer's enumerator, so that both sides get
  // the same rule without assuming that the two have equal values.
  const RuleCode rules[] = {{TAVREL8_MATH_ARRAYS_RULE_SIMPLE, DecisionRule::kSimple},
                            {TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE, DecisionRule::kGuardedAcceptance},
                            {TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION, DecisionRule::kGuardedRejection},
                            {TAVREL8_MATH_ARRAYS_RULE_NON_BINARY, DecisionRule::kNonBinary}};
  for (int round = 0; round < 500; ++round) {
    const tavrel8_test::AbsoluteInput a = generate.absoluteInput();
    const tavrel8_test::PercentageInput p = generate.percentageInput();
    // ASSERT ends the test at the first difference, with the input that caused it, where EXPECT
    // could report up to 500 rounds.
    ASSERT_EQ(explainAbs(a.value, a.reference, a.limit),
              writtenByTheExplainLayer(tavrel8_explain::explainAbsolute(a.value, a.reference, a.limit)))
        << describe(a);
    ASSERT_EQ(
        explainPercent(p.scale, p.reference, p.value, p.limitPercent),
        writtenByTheExplainLayer(tavrel8_explain::explainPercentage(p.scale, p.reference, p.value, p.limitPercent)))
        << describe(p);
    // The 4 is the number of entries in rules. A rule added to the table is not drawn until this
    // bound grows with it.
    const RuleCode &rule = rules[generate.below(4)];
    // An uncertainty of about a tenth of the limit, or none.
    const double uncertainty = generate.chance(0.2) ? 0.0 : std::fabs(a.limit) * generate.unit() * 0.2;
    const double factor = generate.chance(0.5) ? 1.0 : generate.unit() * 3.0;
    // The fabs above matters for limits below zero: a negative uncertainty is refused, and a
    // refused call leaves no text to compare.
    const DecisionInputs inputs{rule.rule, uncertainty, factor};
    ASSERT_EQ(explainDecisionAbs(a.value, a.reference, a.limit, uncertainty, factor, rule.code),
              writtenByTheExplainLayer(
                  tavrel8_explain::explainAbsoluteDecision(a.value, a.reference, a.limit, nullptr, inputs)))
        << describe(a) << ", U " << uncertainty << ", factor " << factor;
    // The uncertainty was scaled to the absolute limit and is reused here unchanged, so it stands
    // in no fixed proportion to p.limitPercent and may be far smaller or larger.
    ASSERT_EQ(explainDecisionPercent(p.scale, p.reference, p.value, p.limitPercent, uncertainty, factor, rule.code),
              writtenByTheExplainLayer(
                  tavrel8_explain::explainPercentageDecision(p.scale, p.reference, p.value, p.limitPercent, inputs)))
        << describe(p) << ", U " << uncertainty << ", factor " << factor;
  }
  // Simple without an uncertainty is the plain check's text.
  EXPECT_EQ(explainDecisionAbs(4.9499995, 5, 0.05, 0, 1, TAVREL8_MATH_ARRAYS_RULE_SIMPLE),
            explainAbs(4.9499995, 5, 0.05));
  // The factor is 2 here, not 1: without an uncertainty there is nothing to multiply, and the
  // factor must leave no trace in the text.
  EXPECT_EQ(explainDecisionPercent(10, 5, 5.16, 1.5, 0, 2, TAVREL8_MATH_ARRAYS_RULE_SIMPLE),
            explainPercent(10, 5, 5.16, 1.5));
}

TEST(ArrayExplanations, DecisionsStateTheirOutcome) {
  // The deviation is 0.048. It is within the limit 0.05 but above the acceptance limit 0.05 - 1 *
  // 0.004 = 0.046, which is the band of the conditional pass.
  const std::string abs = explainDecisionAbs(5.048, 5, 0.05, 0.004, 1, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY);
  EXPECT_NE(abs.find("\ndecision: conditional pass, as the value passes at the limit but not at the acceptance limit; "
                     "non-binary does not count it as passed\n"),
            std::string::npos)
      << abs;
  // The deviation is 1.5 %, exactly the limit, so it passes there. The guard leaves an acceptance
  // limit a little under 1.5, which is cut down to 1.4; rounding it to the nearest tenth would
  // give 1.5 again and lose the guard. Then 15 units exceed 14, and the pass is conditional.
  const std::string percent =
      explainDecisionPercent(10, 5, 5.15, 1.5, 0.004, 1, TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE);
  // The search starts at the comma, so the digits of the acceptance limit before it was cut are
  // not fixed by this test.
  EXPECT_NE(percent.find(", handed to the check as 1.4 %: "), std::string::npos) << percent;
  EXPECT_NE(percent.find("\ndecision: conditional pass, "), std::string::npos) << percent;
}

// The measured values are acceptable ones in both calls, so a refusal can come only from the rule,
// the uncertainty or the factor.
TEST(ArrayExplanations, RefusedDecisionsWriteNothing) {
  struct Refused {
    const char *name;
    double uncertainty, factor;
    int rule;
  };
  // Arguments are refused even where the outcome would not need them: simple still refuses a
  // negative uncertainty, and a zero uncertainty does not hide a NaN factor, as 0 times NaN is
  // NaN.
  const Refused refused[] = {
      {"a rule below the four", 0, 1, -1},
      {"a rule above the four", 0, 1, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY + 1},
      {"a negative uncertainty, under simple too", -0.001, 1, TAVREL8_MATH_ARRAYS_RULE_SIMPLE},
      {"a NaN uncertainty", kNaN, 1, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY},
      {"a negative guard factor", 0.001, -1, TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE},
      {"a NaN guard factor beside a zero uncertainty", 0, kNaN, TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION},
  };
  for (const Refused &r : refused) {
    char text[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
    std::strcpy(text, "untouched");
    EXPECT_EQ(tavrel8MathArrays_explainDecisionAbs(5.01, 5, 0.05, r.uncertainty, r.factor, r.rule, text, sizeof text),
              TAVREL8_MATH_ARRAYS_BAD_ARGUMENT)
        << r.name;
    EXPECT_EQ(
        tavrel8MathArrays_explainDecisionPercent(10, 5, 5.1, 1.5, r.uncertainty, r.factor, r.rule, text, sizeof text),
        TAVREL8_MATH_ARRAYS_BAD_ARGUMENT)
        << r.name;
    // Both calls share the buffer, so one look after the second covers them both.
    EXPECT_STREQ(text, "untouched") << r.name;
  }
}

// The whole length is returned whatever room there is; what is written is
// the text's beginning, terminated, within the room.
TEST(ArrayExplanations, CutShortOrNotWrittenStillCountTheWholeText) {
  // The expected pieces are cut from this text, so the table needs no change when the wording
  // does.
  const std::string whole = explainAbs(1.1, 1.0, 0.1);
  const auto length = static_cast<std::int64_t>(whole.size());
  struct Room {
    std::int64_t capacity;
    // False passes a null pointer together with the row's capacity; written is then not compared.
    bool buffer;
    std::string written;  // what the buffer holds after the call
  };
  // A capacity of n holds n - 1 characters and the terminator, so 11 keeps 10 characters and the
  // whole text needs length + 1.
  const Room rooms[] = {
      {1, true, ""},                                      // room for the terminator only
      {11, true, whole.substr(0, 10)},                    // cut short
      {length, true, whole.substr(0, whole.size() - 1)},  // one byte short
      {length + 1, true, whole},                          // just fits
      {0, true, "untouched"},                             // no room: nothing written
      {-5, true, "untouched"},                            // a negative capacity is no room
      {100, false, ""},                                   // no buffer
  };
  for (const Room &room : rooms) {
    char buffer[TAVREL8_MATH_ARRAYS_EXPLANATION_CAPACITY];
    // Filled afresh for every row, or a row that writes nothing would show the text of the row
    // before.
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(tavrel8MathArrays_explainAbs(1.1, 1.0, 0.1, room.buffer ? buffer : nullptr, room.capacity), length)
        << room.capacity;
    if (room.buffer) {
      EXPECT_EQ(std::string(buffer), room.written) << room.capacity;
    }
  }
  char small[8];
  // The buffer has 8 bytes, so a result above 100 can only be the length of the whole text, not of
  // what was written.
  EXPECT_GT(tavrel8MathArrays_explainPercent(10, 5, 5.1, 1.5, small, sizeof small), 100);
  EXPECT_EQ(std::strlen(small), sizeof small - 1);
  // A decision's likewise.
  const std::string decision = explainDecisionPercent(10, 5, 5.15, 1.5, 0.004, 1, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY);
  EXPECT_EQ(tavrel8MathArrays_explainDecisionPercent(10, 5, 5.15, 1.5, 0.004, 1, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY,
                                                     small, sizeof small),
            static_cast<std::int64_t>(decision.size()));
  // The same small buffer again: seven characters of the decision have replaced those of the plain
  // check.
  EXPECT_EQ(std::string(small), decision.substr(0, sizeof small - 1));
  // A null buffer with a positive capacity still gives the length, so a caller can ask first and
  // then allocate that length plus one.
  EXPECT_EQ(
      tavrel8MathArrays_explainDecisionAbs(5.048, 5, 0.05, 0.004, 1, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY, nullptr, 100),
      static_cast<std::int64_t>(
          explainDecisionAbs(5.048, 5, 0.05, 0.004, 1, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY).size()));
}

}  // namespace
