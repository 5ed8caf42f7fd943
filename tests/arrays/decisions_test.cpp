// The companion's decisions and accuracy limits through its shared library:
// every element is what the explain layer's functions give when called
// directly (the window without the memo), on generated inputs and over
// every layout; simple's verdicts are the array checks' bit for bit; each
// output may be null; refused arguments write nothing; and the header's
// examples.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "accuracy_specification.h"
#include "arrays/array_calls.h"
#include "arrays/strided_input.h"
#include "decision.h"
#include "pass_window.h"
#include "support/exact_print.h"
#include "support/generated_inputs.h"
#include "tavrel8_math_arrays.h"

namespace tavrel8_test {
namespace {

using tavrel8_explain::DecisionLimits;
using tavrel8_explain::DecisionRule;
using tavrel8_explain::DecisionVerdict;
using tavrel8_explain::PassWindow;

// Stands both for a bad input and for an expected output that has no value, such as the bounds of
// an empty window.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Ties the integer that the C functions take to the enumerator that the explain layer takes, so
// that one loop can ask both sides for the same rule.
struct RuleCode {
  int code;
  DecisionRule rule;
};

const RuleCode kRules[] = {
    {TAVREL8_MATH_ARRAYS_RULE_SIMPLE, DecisionRule::kSimple},
    {TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE, DecisionRule::kGuardedAcceptance},
    {TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION, DecisionRule::kGuardedRejection},
    {TAVREL8_MATH_ARRAYS_RULE_NON_BINARY, DecisionRule::kNonBinary},
};

// The header's decision codes, in the order of the explain layer's decisions.
constexpr std::uint8_t kDecisionCodes[] = {
    TAVREL8_MATH_ARRAYS_DECISION_PASS, TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_PASS,
    TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_FAIL, TAVREL8_MATH_ARRAYS_DECISION_FAIL};

// One element's outputs, in the order of the functions' arguments.
struct DecisionElement {
  // The decision is held as the header's code, already translated from the explain layer's
  // enumerator.
  std::uint8_t passed, decision;
  double acceptanceLimit, rejectionLimit, low, high, margin;
};

// Puts the explain layer's answer in the form the arrays use. Without an acceptance limit, or with
// an empty window, the matching outputs are NaN, while the rejection limit is taken as it is. The
// margin is asked for even when the window is empty, so passMargin decides what it is then.
DecisionElement expectedElement(const DecisionLimits &limits, DecisionVerdict verdict, const PassWindow &window,
                                double value) {
  // Values go in by position, and five of them are doubles, so swapping two would compile and
  // compare the wrong outputs. The table lookup needs the enumerators to number 0 to 3 in the
  // table's order.
  return {static_cast<std::uint8_t>(verdict.passed ? 1 : 0),
          kDecisionCodes[static_cast<int>(verdict.decision)],
          limits.acceptsAny ? limits.acceptance : kNaN,
          limits.rejection,
          window.any ? window.low : kNaN,
          window.any ? window.high : kNaN,
          tavrel8_explain::passMargin(value, window)};
}

// The guard band gives the limits, and verdict and window both come from those same limits. With
// reference 5, limit 0.05, uncertainty 0.004 and factor 1 the limits are 0.046 and 0.054; a value
// of 5.048 deviates by 0.048 and so lies between them.
DecisionElement expectedAbs(DecisionRule rule, double value, double reference, double limit, double uncertainty,
                            double factor) {
  const DecisionLimits limits =
      tavrel8_explain::absoluteDecisionLimits(rule, limit, tavrel8_explain::guardBandWidth(uncertainty, factor));
  return expectedElement(limits, tavrel8_explain::decideAbsolute(limits, value, reference),
                         tavrel8_explain::absoluteDecisionWindow(limits, reference), value);
}

// The limit is in percent but the uncertainty is in the value's units, which is why the limits
// need the scale too. The arguments run scale, reference, value, unlike expectedAbs, where the
// value leads.
DecisionElement expectedPercent(DecisionRule rule, double scale, double reference, double value, double limit,
                                double uncertainty, double factor) {
  const DecisionLimits limits = tavrel8_explain::percentageDecisionLimits(
      rule, scale, limit, tavrel8_explain::guardBandWidth(uncertainty, factor));
  return expectedElement(limits, tavrel8_explain::decidePercentage(limits, scale, reference, value),
                         tavrel8_explain::percentageDecisionWindow(limits, scale, reference), value);
}

// The outputs of a call, every byte kUnwritten until written. Bit k of
// given: the k-th output (passed, decision, acceptance limit, rejection
// limit, low, high, margin) is handed over; the others are null.
constexpr int kOutputs = 7;
// Bits 0 to 6 set, 127 in all; counting up from 0 to this goes through each possible choice of
// outputs.
constexpr unsigned kEveryOutput = (1U << kOutputs) - 1;

// The count is in elements and the fill in bytes. The same kUnwritten must be used as in
// allUnwritten, which looks for it byte by byte.
template <typename T>
std::vector<T> unwrittenOutput(std::int64_t elements) {
  std::vector<T> output(static_cast<std::size_t>(elements));
  std::memset(output.data(), kUnwritten, output.size() * sizeof(T));
  return output;
}

// Buffers are made for all seven outputs, also for those not given, so that a write to one that
// was withheld could be noticed. Each call needs a new object, since nothing here puts the fill
// back.
struct DecisionOutputs {
  explicit DecisionOutputs(std::int64_t elements, unsigned givenOutputs = kEveryOutput)
      : given(givenOutputs),
        passed(unwrittenOutput<std::uint8_t>(elements)),
        decision(unwrittenOutput<std::uint8_t>(elements)),
        acceptanceLimit(unwrittenOutput<double>(elements)),
        rejectionLimit(unwrittenOutput<double>(elements)),
        low(unwrittenOutput<double>(elements)),
        high(unwrittenOutput<double>(elements)),
        margin(unwrittenOutput<double>(elements)) {}

  // The number k must be the output's place in the argument list, the same numbering that holds
  // counts through. With given at 0xf, k = 3 yields a pointer and k = 4 yields null.
  template <typename T>
  T *ifGiven(std::vector<T> &output, int k) {
    return ((given >> k) & 1U) != 0 ? output.data() : nullptr;
  }

  // Asks about the outputs given as well, unlike holds, so it suits calls that were refused or had
  // no elements.
  bool nothingWritten() const {
    return allUnwritten(passed) && allUnwritten(decision) && allUnwritten(acceptanceLimit) &&
           allUnwritten(rejectionLimit) && allUnwritten(low) && allUnwritten(high) && allUnwritten(margin);
  }

  unsigned given;
  std::vector<std::uint8_t> passed, decision;
  std::vector<double> acceptanceLimit, rejectionLimit, low, high, margin;
};

// Element i holds what is expected in each output given, and each output
// not given is left unwritten.
testing::AssertionResult holds(const DecisionOutputs &out, std::size_t i, const DecisionElement &expected) {
  // The members are references, so building the table copies no output. Bytes and doubles have
  // separate tables because their comparisons differ: != for bytes, sameDouble for numbers.
  struct Byte {
    const char *name;
    const std::vector<std::uint8_t> &output;
    std::uint8_t expected;
  };
  struct Number {
    const char *name;
    const std::vector<double> &output;
    double expected;
  };
  const Byte bytes[] = {{"passed", out.passed, expected.passed}, {"decision", out.decision, expected.decision}};
  const Number numbers[] = {{"acceptance limit", out.acceptanceLimit, expected.acceptanceLimit},
                            {"rejection limit", out.rejectionLimit, expected.rejectionLimit},
                            {"low", out.low, expected.low},
                            {"high", out.high, expected.high},
                            {"margin", out.margin, expected.margin}};
  // One counter runs through both loops, giving the bytes bits 0 and 1 and the numbers bits 2 to
  // 6. An output added to a table has to stand where its bit in ifGiven puts it.
  int k = 0;
  for (const Byte &b : bytes) {
    const bool given = ((out.given >> k++) & 1U) != 0;
    // An output not given is scanned from end to end whatever i is, and again for each element
    // asked about. That costs little on the 30 elements of the test that leaves outputs out and
    // uses this function.
    if (!given && !allUnwritten(b.output)) return testing::AssertionFailure() << b.name << " was written";
    if (given && b.output[i] != b.expected) {
      return testing::AssertionFailure() << b.name << " " << int{b.output[i]} << ", not " << int{b.expected};
    }
  }
  for (const Number &n : numbers) {
    const bool given = ((out.given >> k++) & 1U) != 0;
    if (!given && !allUnwritten(n.output)) return testing::AssertionFailure() << n.name << " was written";
    // A NaN expected for a missing limit or window matches whichever NaN was written, while a zero
    // of the wrong sign is reported.
    if (given && !sameDouble(n.output[i], n.expected)) {
      return testing::AssertionFailure() << n.name << " " << exact(n.output[i]) << ", not " << exact(n.expected);
    }
  }
  return testing::AssertionSuccess();
}

// A call's inputs: each array's first element and its strides.
template <std::size_t kInputs>
struct Inputs {
  // Both arrays are borrowed pointers, with first[k] and strides[k] describing the same input.
  // What they point at has to outlive the call.
  std::array<const double *, kInputs> first;
  std::array<const std::int64_t *, kInputs> strides;
};

// The count cannot be deduced from a braced list, so callers write it out, as in stridedInputs<5>.
// The StridedInputs themselves must stay alive as long as the result is used, because nothing but
// pointers is taken from them.
template <std::size_t kInputs>
Inputs<kInputs> stridedInputs(const std::array<const StridedInput *, kInputs> &inputs) {
  Inputs<kInputs> in{};
  for (std::size_t k = 0; k < kInputs; ++k) {
    in.first[k] = inputs[k]->first();
    in.strides[k] = inputs[k]->strides();
  }
  return in;
}

// The inputs stand in the order value, reference, limit, uncertainty, factor. The number beside
// each output is its bit in given and has to follow the order of the parameters.
int decideAbs(const Shape &shape, const Inputs<5> &in, int rule, DecisionOutputs &out) {
  return tavrel8MathArrays_decideAbs(
      static_cast<int>(shape.size()), shape.data(), in.first[0], in.strides[0], in.first[1], in.strides[1], in.first[2],
      in.strides[2], in.first[3], in.strides[3], in.first[4], in.strides[4], rule, out.ifGiven(out.passed, 0),
      out.ifGiven(out.decision, 1), out.ifGiven(out.acceptanceLimit, 2), out.ifGiven(out.rejectionLimit, 3),
      out.ifGiven(out.low, 4), out.ifGiven(out.high, 5), out.ifGiven(out.margin, 6));
}

// The inputs stand in the order scale, reference, value, limit, uncertainty, factor, so the value
// is at place 2 here and at place 0 in decideAbs.
int decidePercent(const Shape &shape, const Inputs<6> &in, int rule, DecisionOutputs &out) {
  return tavrel8MathArrays_decidePercent(static_cast<int>(shape.size()), shape.data(), in.first[0], in.strides[0],
                                         in.first[1], in.strides[1], in.first[2], in.strides[2], in.first[3],
                                         in.strides[3], in.first[4], in.strides[4], in.first[5], in.strides[5], rule,
                                         out.ifGiven(out.passed, 0), out.ifGiven(out.decision, 1),
                                         out.ifGiven(out.acceptanceLimit, 2), out.ifGiven(out.rejectionLimit, 3),
                                         out.ifGiven(out.low, 4), out.ifGiven(out.high, 5), out.ifGiven(out.margin, 6));
}

// An uncertainty for a limit of about magnitude (in the value's units):
// mostly a fraction of it, so that values near the limit fall between the
// acceptance and the rejection limit; also zero, the limit itself (no
// acceptance limit left), any size and the extremes.
double drawUncertainty(InputGenerator &generate, double magnitude) {
  // A zero or infinite magnitude would make the fractions below zero, infinite or NaN, so another
  // size is drawn for it. The result must not be negative or NaN: one such element gets the whole
  // call refused, and the tests that draw from here expect it to be done.
  if (!std::isfinite(magnitude) || magnitude == 0.0) magnitude = std::fabs(generate.acrossDecades());
  switch (generate.below(10)) {
    case 0:
      // A negative zero is not less than zero, so both signs have to be accepted as no
      // uncertainty.
      return generate.chance(0.5) ? 0.0 : -0.0;
    case 1:
      return magnitude;
    case 2:
      return std::fabs(generate.acrossDecades());
    case 3:
      // An infinite uncertainty is a valid input, unlike a NaN or negative one; the other extreme
      // is the smallest double above zero.
      return generate.chance(0.5) ? kInfinity : std::numeric_limits<double>::denorm_min();
    default:
      // Reached by any draw from 4 up. The factor 1.5 lets the uncertainty exceed the limit too,
      // which gives cases where no acceptance limit remains: a limit of 0.05 can meet an
      // uncertainty of 0.07.
      return magnitude * generate.unit() * 1.5;
  }
}

// Like the uncertainty, the factor must not come out negative or NaN, or the call it is used in
// would be refused as a whole.
double drawGuardFactor(InputGenerator &generate) {
  switch (generate.below(8)) {
    case 0:
      return 0.0;  // no guard band, also against an infinite uncertainty
    case 1:
      // Paired with a zero uncertainty this is infinity times zero, NaN in plain arithmetic, so
      // the pairing tests how guardBandWidth and the library treat it.
      return kInfinity;
    case 2:
    case 3:
      return generate.unit() * 3.0;
    default:
      // The usual case: the guard band is the uncertainty itself.
      return 1.0;
  }
}

// Five doubles without padding, so from one element to the next each member is 40 bytes on. The
// library is handed pointers into these structs.
struct AbsoluteDecisionInput {
  double value, reference, limit, uncertainty, factor;
};

// Six doubles, 48 bytes from one element to the next. The uncertainty is in the value's units, the
// limit in percent of the scale.
struct PercentageDecisionInput {
  double scale, reference, value, limit, uncertainty, factor;
};

// A seed fixes the inputs, so a failure can be repeated. runCount has the last word on how many
// there are, and the callers size their outputs by the vector and not by the count they asked for.
std::vector<AbsoluteDecisionInput> generatedAbsoluteInputs(std::uint64_t seed, std::uint64_t count) {
  InputGenerator generate(seed);
  std::vector<AbsoluteDecisionInput> inputs(static_cast<std::size_t>(runCount(count)));
  for (AbsoluteDecisionInput &in : inputs) {
    // The check is drawn first because the uncertainty is sized by its limit. The braces below
    // evaluate left to right, so uncertainty and then factor are drawn in a fixed order. The
    // limit's absolute value is used, as a negative one would give a negative uncertainty.
    const AbsoluteInput check = generate.absoluteInput();
    in = {check.value, check.reference, check.limit, drawUncertainty(generate, std::fabs(check.limit)),
          drawGuardFactor(generate)};
  }
  return inputs;
}

std::vector<PercentageDecisionInput> generatedPercentageInputs(std::uint64_t seed, std::uint64_t count) {
  InputGenerator generate(seed);
  std::vector<PercentageDecisionInput> inputs(static_cast<std::size_t>(runCount(count)));
  for (PercentageDecisionInput &in : inputs) {
    const PercentageInput check = generate.percentageInput();
    // The limit turned from percent into the value's units: 1.5 % on a scale of 10 is 0.15. The
    // product can overflow to infinity, or be NaN, and drawUncertainty then picks another size.
    const double magnitude = std::fabs(check.scale) * std::fabs(check.limitPercent) / 100.0;
    in = {check.scale,
          check.reference,
          check.value,
          check.limitPercent,
          drawUncertainty(generate, magnitude),
          drawGuardFactor(generate)};
  }
  return inputs;
}

// An array of structs as inputs: each member an array whose stride is the
// struct's size.
template <typename Struct>
struct StructStrides {
  // Strides are counted in bytes, so the struct's size steps from a member to the same member of
  // the next struct.
  explicit StructStrides(const std::vector<Struct> &inputs)
      : shape{static_cast<std::int64_t>(inputs.size())}, stride{sizeof(Struct)} {}
  Shape shape;
  // The pointer to this single stride is what the calls receive for each of their inputs, so the
  // object must outlive them.
  std::int64_t stride[1];
};

// Takes addresses within the first element, so the vector must not be empty, nor grow while the
// result is in use. Element i of each member is then i * 40 bytes further on.
Inputs<5> absoluteMembers(const std::vector<AbsoluteDecisionInput> &inputs, const std::int64_t *stride) {
  const AbsoluteDecisionInput &in = inputs[0];
  return {{&in.value, &in.reference, &in.limit, &in.uncertainty, &in.factor}, {stride, stride, stride, stride, stride}};
}

// The same for six members, where the step is 48 bytes. The order is the one decidePercent
// expects, not an arbitrary one.
Inputs<6> percentageMembers(const std::vector<PercentageDecisionInput> &inputs, const std::int64_t *stride) {
  const PercentageDecisionInput &in = inputs[0];
  return {{&in.scale, &in.reference, &in.value, &in.limit, &in.uncertainty, &in.factor},
          {stride, stride, stride, stride, stride, stride}};
}

// Windows cost up to 128 checks each, for the array and the direct call:
// 20,000 inputs of each check under the four rules took 37 to 91 s under
// qemu; 4,000 keep a cross build's run short (TAVREL8_DIFFERENTIAL_COUNT
// raises it for a soak run).
constexpr std::uint64_t kGeneratedDecisions = 4000;

// The explain layer is called straight from this test, so an element that differs points at how
// the library passes its arguments, walks its arrays or stores its results. The inputs are the
// same under the four rules.
TEST(ArrayDecisions, AgreeWithTheExplainLayerOnGeneratedInputs) {
  const std::vector<AbsoluteDecisionInput> abs = generatedAbsoluteInputs(runSeed() + 7, kGeneratedDecisions);
  const std::vector<PercentageDecisionInput> percent = generatedPercentageInputs(runSeed() + 8, kGeneratedDecisions);
  const StructStrides absLayout(abs);
  const StructStrides percentLayout(percent);
  for (const RuleCode &rule : kRules) {
    SCOPED_TRACE(tavrel8_explain::decisionRuleName(rule.rule));
    // Made anew for each rule; otherwise a value the library failed to write could be hidden by
    // the one left from the rule before.
    DecisionOutputs absOut(static_cast<std::int64_t>(abs.size()));
    ASSERT_EQ(decideAbs(absLayout.shape, absoluteMembers(abs, absLayout.stride), rule.code, absOut),
              TAVREL8_MATH_ARRAYS_DONE);
    for (std::size_t i = 0; i < abs.size(); ++i) {
      const AbsoluteDecisionInput &in = abs[i];
      // Stops at the first element that differs, with its inputs printed exactly so that the case
      // can be rebuilt on its own.
      ASSERT_TRUE(holds(absOut, i, expectedAbs(rule.rule, in.value, in.reference, in.limit, in.uncertainty, in.factor)))
          << i << ": " << describe(AbsoluteInput{in.value, in.reference, in.limit}) << ", U " << exact(in.uncertainty)
          << ", factor " << exact(in.factor);
    }
    DecisionOutputs percentOut(static_cast<std::int64_t>(percent.size()));
    ASSERT_EQ(
        decidePercent(percentLayout.shape, percentageMembers(percent, percentLayout.stride), rule.code, percentOut),
        TAVREL8_MATH_ARRAYS_DONE);
    for (std::size_t i = 0; i < percent.size(); ++i) {
      const PercentageDecisionInput &in = percent[i];
      ASSERT_TRUE(
          holds(percentOut, i,
                expectedPercent(rule.rule, in.scale, in.reference, in.value, in.limit, in.uncertainty, in.factor)))
          << i << ": " << describe(PercentageInput{in.scale, in.reference, in.value, in.limit}) << ", U "
          << exact(in.uncertainty) << ", factor " << exact(in.factor);
    }
  }
}

// A simple decision's outputs against the array check's verdicts: passed is
// checked byte for byte, the decision its verdict and both limits the limit.
template <typename DecisionInput>
testing::AssertionResult isTheCheck(const DecisionOutputs &out, const std::vector<std::uint8_t> &checked,
                                    const std::vector<DecisionInput> &inputs) {
  // Compares whole vectors, so a different length fails as well as a different byte.
  if (out.passed != checked) return testing::AssertionFailure() << "passed is not the check's";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    // A simple decision has no conditional outcome, so the check's verdict settles it.
    const std::uint8_t verdict =
        checked[i] != 0 ? TAVREL8_MATH_ARRAYS_DECISION_PASS : TAVREL8_MATH_ARRAYS_DECISION_FAIL;
    // Stricter than sameDouble: the limit given must come back with the very same bits in both
    // outputs, its sign included.
    const std::uint64_t limit = bitsOf(inputs[i].limit);
    if (out.decision[i] != verdict || bitsOf(out.acceptanceLimit[i]) != limit ||
        bitsOf(out.rejectionLimit[i]) != limit) {
      return testing::AssertionFailure() << i << ": decision " << int{out.decision[i]} << ", limits "
                                         << exact(out.acceptanceLimit[i]) << " and " << exact(out.rejectionLimit[i])
                                         << " for the check's " << int{checked[i]} << " at " << exact(inputs[i].limit);
    }
  }
  return testing::AssertionSuccess();
}

// Under simple the uncertainty changes nothing but that it is checked.
TEST(ArrayDecisions, SimpleIsTheArrayChecksVerdictBitForBit) {
  // Far more inputs than kGeneratedDecisions, because what is expected comes from one array check
  // and no window has to be searched for it.
  const std::uint64_t kInputs = 300000;
  // Bits 0 to 3: passed, decision, acceptance limit and rejection limit. Low, high and margin are
  // null in these calls.
  constexpr unsigned kVerdictAndLimits = 0xf;
  const std::vector<AbsoluteDecisionInput> abs = generatedAbsoluteInputs(runSeed() + 9, kInputs);
  const StructStrides absLayout(abs);
  const Inputs<5> absIn = absoluteMembers(abs, absLayout.stride);
  DecisionOutputs absOut(static_cast<std::int64_t>(abs.size()), kVerdictAndLimits);
  ASSERT_EQ(decideAbs(absLayout.shape, absIn, TAVREL8_MATH_ARRAYS_RULE_SIMPLE, absOut), TAVREL8_MATH_ARRAYS_DONE);
  // Filled with 2, which is neither verdict, so an element the check left out would differ from a
  // decision's 0 or 1.
  std::vector<std::uint8_t> checked(abs.size(), 2);
  // Takes the first three inputs, value, reference and limit, from the same memory as the
  // decision. Uncertainty and factor have no part in the check.
  ASSERT_EQ(tavrel8MathArrays_checkAbs(1, absLayout.shape.data(), absIn.first[0], absIn.strides[0], absIn.first[1],
                                       absIn.strides[1], absIn.first[2], absIn.strides[2], checked.data(), nullptr),
            TAVREL8_MATH_ARRAYS_DONE);
  EXPECT_TRUE(isTheCheck(absOut, checked, abs)) << "absolute";

  const std::vector<PercentageDecisionInput> percent = generatedPercentageInputs(runSeed() + 10, kInputs);
  const StructStrides percentLayout(percent);
  const Inputs<6> percentIn = percentageMembers(percent, percentLayout.stride);
  DecisionOutputs percentOut(static_cast<std::int64_t>(percent.size()), kVerdictAndLimits);
  ASSERT_EQ(decidePercent(percentLayout.shape, percentIn, TAVREL8_MATH_ARRAYS_RULE_SIMPLE, percentOut),
            TAVREL8_MATH_ARRAYS_DONE);
  // Sized again for the percentage inputs and back to 2, so no absolute verdict is left over.
  checked.assign(percent.size(), 2);
  // The first four inputs this time: scale, reference, value and limit. The number and the texts
  // are not asked for.
  ASSERT_EQ(tavrel8MathArrays_checkPercent(1, percentLayout.shape.data(), percentIn.first[0], percentIn.strides[0],
                                           percentIn.first[1], percentIn.strides[1], percentIn.first[2],
                                           percentIn.strides[2], percentIn.first[3], percentIn.strides[3],
                                           checked.data(), nullptr, nullptr, nullptr),
            TAVREL8_MATH_ARRAYS_DONE);
  EXPECT_TRUE(isTheCheck(percentOut, checked, percent)) << "percentage";
}

struct DecisionLayoutCase {
  const char *name;
  Shape shape;
  // The percentage check's scale, reference, value, limit, uncertainty and
  // guard factor; the absolute check takes the same but the scale.
  Layout inputs[6];
};

// Layout{broadcast dimensions, reversed dimensions, Fortran order, spacing, misalignment}
const DecisionLayoutCase kDecisionLayouts[] = {
    // A 0-d array of each input: no shape, no strides read.
    {"zero dimensions", {}, {kDense, kDense, kDense, kDense, kDense, kDense}},
    // Readings against one reference, limit and uncertainty: stride 0.
    {"readings against one limit", {200}, {kBroadcast, kBroadcast, kDense, kBroadcast, kBroadcast, kBroadcast}},
    // Each reading its own uncertainty, backwards and spaced; the factor
    // misaligned.
    {"own uncertainties",
     {151},
     {kDense,
      {0, along(0), false, 1, 0},
      {0, 0, false, 3, 0},
      kBroadcast,
      {0, along(0), false, 2, 0},
      {0, 0, false, 1, 5}}},
    // A row and a column broadcast, a transposed and a reversed array.
    {"two dimensions",
     {13, 11},
     {{along(0), 0, false, 1, 0},
      {0, along(0) | along(1), false, 1, 0},
      {0, 0, true, 1, 0},
      {along(1), 0, false, 1, 0},
      {along(0), along(1), false, 1, 0},
      kBroadcast}},
    {"three dimensions",
     {3, 4, 5},
     {{along(2), 0, false, 1, 0},
      {along(0) | along(2), 0, false, 1, 0},
      {0, along(1), true, 2, 3},
      {along(1), along(0), false, 1, 0},
      {along(2), 0, false, 1, 0},
      {0, along(0) | along(1) | along(2), false, 1, 0}}},
};

// The arrays are laid out differently within one call, so a stride taken from the wrong input, or
// a dimension walked in the wrong order, would bring together values that do not belong to one
// element.
TEST(ArrayDecisions, AgreeWithTheExplainLayerOverEveryLayout) {
  InputGenerator generate(runSeed() + 11);
  for (const DecisionLayoutCase &c : kDecisionLayouts) {
    SCOPED_TRACE(c.name);
    const std::int64_t elements = elementCount(c.shape);
    // The absolute check's inputs double as the percentage check's; the
    // scale is drawn apart. The uncertainty is about the limit's size.
    const StridedInput scale(c.shape, c.inputs[0], [&] { return generate.percentageInput().scale; });
    const StridedInput reference(c.shape, c.inputs[1], [&] { return generate.anyValue(); });
    const StridedInput value(c.shape, c.inputs[2], [&] { return generate.anyValue(); });
    const StridedInput limit(c.shape, c.inputs[3], [&] { return generate.limitAtAnyForm(); });
    // The size is fixed at 1.0 because the uncertainty and the limit may broadcast along different
    // dimensions, so an uncertainty can belong to several limits at once.
    const StridedInput uncertainty(c.shape, c.inputs[4], [&] { return drawUncertainty(generate, 1.0); });
    const StridedInput factor(c.shape, c.inputs[5], [&] { return drawGuardFactor(generate); });
    // The library's outputs are dense in C order, so the i-th of these indices finds the inputs of
    // output i.
    const std::vector<Shape> indices = indicesInCOrder(c.shape);
    for (const RuleCode &rule : kRules) {
      SCOPED_TRACE(tavrel8_explain::decisionRuleName(rule.rule));
      DecisionOutputs abs(elements);
      // The absolute check leaves out the scale, whose layout is the case's first; the five others
      // serve both checks.
      ASSERT_EQ(
          decideAbs(c.shape, stridedInputs<5>({&value, &reference, &limit, &uncertainty, &factor}), rule.code, abs),
          TAVREL8_MATH_ARRAYS_DONE);
      DecisionOutputs percent(elements);
      ASSERT_EQ(decidePercent(c.shape, stridedInputs<6>({&scale, &reference, &value, &limit, &uncertainty, &factor}),
                              rule.code, percent),
                TAVREL8_MATH_ARRAYS_DONE);
      for (std::size_t i = 0; i < indices.size(); ++i) {
        const Shape &at = indices[i];
        ASSERT_TRUE(holds(
            abs, i,
            expectedAbs(rule.rule, value.at(at), reference.at(at), limit.at(at), uncertainty.at(at), factor.at(at))))
            << "absolute, element " << i;
        ASSERT_TRUE(holds(percent, i,
                          expectedPercent(rule.rule, scale.at(at), reference.at(at), value.at(at), limit.at(at),
                                          uncertainty.at(at), factor.at(at))))
            << "percentage, element " << i;
      }
    }
  }
}

// Goes through the 128 choices of outputs, from none to all seven. This would catch an output that
// is right only when another one is asked for too, such as a margin that needs the window's
// bounds.
TEST(ArrayDecisions, EachOutputMayBeNull) {
  InputGenerator generate(runSeed() + 12);
  const Shape shape = {5, 6};
  const StridedInput scale(shape, kBroadcast, [&] { return generate.percentageInput().scale; });
  const StridedInput value(shape, kDense, [&] { return generate.anyValue(); });
  const StridedInput reference(shape, {along(1), 0, false, 1, 0}, [&] { return generate.anyValue(); });
  const StridedInput limit(shape, kBroadcast, [&] { return generate.limitAtAnyForm(); });
  const StridedInput uncertainty(shape, {0, along(0), false, 1, 0}, [&] { return drawUncertainty(generate, 1.0); });
  const StridedInput factor(shape, kBroadcast, [] { return 1.0; });
  // Built once and used for each choice; the StridedInputs above own the memory and live to the
  // end of the test.
  const Inputs<5> absIn = stridedInputs<5>({&value, &reference, &limit, &uncertainty, &factor});
  const Inputs<6> percentIn = stridedInputs<6>({&scale, &reference, &value, &limit, &uncertainty, &factor});
  const std::vector<Shape> indices = indicesInCOrder(shape);
  for (unsigned given = 0; given <= kEveryOutput; ++given) {
    SCOPED_TRACE(given);
    // With given at 0 the outputs are all withheld, and holds then checks merely that their
    // buffers are untouched.
    DecisionOutputs abs(elementCount(shape), given);
    ASSERT_EQ(decideAbs(shape, absIn, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY, abs), TAVREL8_MATH_ARRAYS_DONE);
    DecisionOutputs percent(elementCount(shape), given);
    ASSERT_EQ(decidePercent(shape, percentIn, TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION, percent),
              TAVREL8_MATH_ARRAYS_DONE);
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const Shape &at = indices[i];
      ASSERT_TRUE(holds(abs, i,
                        expectedAbs(DecisionRule::kNonBinary, value.at(at), reference.at(at), limit.at(at),
                                    uncertainty.at(at), factor.at(at))));
      ASSERT_TRUE(holds(percent, i,
                        expectedPercent(DecisionRule::kGuardedRejection, scale.at(at), reference.at(at), value.at(at),
                                        limit.at(at), uncertainty.at(at), factor.at(at))));
    }
  }
}

// Inputs one element of which may be made bad, for the refused calls.
constexpr std::int64_t kRefusedElements = 8;

// The defaults are good values, so a case that names just a rule can be refused for nothing but
// the rule. In the cases that name a bad element, the rule is a valid one.
struct RefusedDecision {
  const char *name;
  int rule;
  int badElement = -1;  // the element whose uncertainty or factor is set, -1 for none
  double uncertainty = 0.0;
  double factor = 1.0;
};

const RefusedDecision kRefusedDecisions[] = {
    {"a rule below the four", -1},
    {"a rule above the four", TAVREL8_MATH_ARRAYS_RULE_NON_BINARY + 1},
    // Checked under every rule, simple too, and in any element: the last one
    // too, after every other has been found good.
    {"a negative uncertainty", TAVREL8_MATH_ARRAYS_RULE_SIMPLE, kRefusedElements - 1, -0.001},
    {"a NaN uncertainty", TAVREL8_MATH_ARRAYS_RULE_NON_BINARY, 3, kNaN},
    {"an uncertainty of -infinity", TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE, 0, -kInfinity},
    {"a negative guard factor", TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION, kRefusedElements - 1, 0.001, -2.0},
    {"a NaN guard factor beside a zero uncertainty", TAVREL8_MATH_ARRAYS_RULE_SIMPLE, 5, 0.0, kNaN},
};

// Each case has one thing wrong with it and goes to both functions, which must refuse it and leave
// the outputs as they were.
TEST(ArrayDecisions, RefusedArgumentsWriteNothing) {
  const Shape shape = {2, kRefusedElements / 2};
  // Dense C order in bytes: 2 rows of 4 doubles, so 32 from row to row and 8 from one double to
  // the next.
  const std::vector<std::int64_t> strides = {kRefusedElements / 2 * 8, 8};
  // Serves as value, reference, limit and scale at once, which leaves these inputs with nothing to
  // refuse.
  const std::vector<double> ones(kRefusedElements, 1.0);
  for (const RefusedDecision &c : kRefusedDecisions) {
    SCOPED_TRACE(c.name);
    std::vector<double> uncertainty(kRefusedElements, 0.01);
    std::vector<double> factor(kRefusedElements, 1.0);
    // Both are set together, so a case about the factor brings along an uncertainty that is valid,
    // such as 0.001 beside a factor of -2.
    if (c.badElement >= 0) {
      uncertainty[static_cast<std::size_t>(c.badElement)] = c.uncertainty;
      factor[static_cast<std::size_t>(c.badElement)] = c.factor;
    }
    const double *in = ones.data();
    const std::int64_t *s = strides.data();
    DecisionOutputs abs(kRefusedElements);
    EXPECT_EQ(decideAbs(shape, {{in, in, in, uncertainty.data(), factor.data()}, {s, s, s, s, s}}, c.rule, abs),
              TAVREL8_MATH_ARRAYS_BAD_ARGUMENT);
    // This needs uncertainties and factors to be checked before the first result is stored. With
    // the bad element last, a check made on the way would already have written seven elements.
    EXPECT_TRUE(abs.nothingWritten());
    DecisionOutputs percent(kRefusedElements);
    EXPECT_EQ(decidePercent(shape, {{in, in, in, in, uncertainty.data(), factor.data()}, {s, s, s, s, s, s}}, c.rule,
                            percent),
              TAVREL8_MATH_ARRAYS_BAD_ARGUMENT);
    EXPECT_TRUE(percent.nothingWritten());
  }
}

// With no element or no output nothing is read, not even a bad uncertainty;
// the rule is an argument, not an array, and is refused either way. A shape
// that cannot be walked is refused before the rule.
TEST(ArrayDecisions, NoElementOrNoOutputReadsNothing) {
  // The same fields drive both functions, and the status is expected from both.
  struct Case {
    const char *name;
    Shape shape;
    bool inputs;     // the inputs given, else null
    unsigned given;  // the outputs
    int rule;
    int status;
  };
  // A shape of {3, 0} has 3 * 0 = 0 elements, so null inputs are allowed there, while {4} with
  // null inputs is a bad shape. The case with a length of -1 also has a bad rule, and its status
  // shows which of the two is looked at first.
  const Case cases[] = {
      {"no element, null inputs",
       {3, 0},
       false,
       kEveryOutput,
       TAVREL8_MATH_ARRAYS_RULE_NON_BINARY,
       TAVREL8_MATH_ARRAYS_DONE},
      {"no output, NaN uncertainties",
       {4},
       true,
       0,
       TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE,
       TAVREL8_MATH_ARRAYS_DONE},
      {"no element, a bad rule", {0}, false, kEveryOutput, 7, TAVREL8_MATH_ARRAYS_BAD_ARGUMENT},
      {"no output, a bad rule", {4}, true, 0, -3, TAVREL8_MATH_ARRAYS_BAD_ARGUMENT},
      {"a negative length and a bad rule", {-1}, true, kEveryOutput, 7, TAVREL8_MATH_ARRAYS_BAD_SHAPE},
      {"null inputs with elements",
       {4},
       false,
       kEveryOutput,
       TAVREL8_MATH_ARRAYS_RULE_SIMPLE,
       TAVREL8_MATH_ARRAYS_BAD_SHAPE},
  };
  // NaN in each input, uncertainty and factor included, so reading them would turn the expected
  // status into a bad argument.
  const std::vector<double> nans(4, kNaN);
  const std::int64_t strides[] = {8};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const double *in = c.inputs ? nans.data() : nullptr;
    const std::int64_t *s = c.inputs ? strides : nullptr;
    // Room for 4 elements even where the shape has none, so that a write that should not happen
    // lands in the buffer and is seen.
    DecisionOutputs abs(4, c.given);
    EXPECT_EQ(decideAbs(c.shape, {{in, in, in, in, in}, {s, s, s, s, s}}, c.rule, abs), c.status);
    EXPECT_TRUE(abs.nothingWritten());
    DecisionOutputs percent(4, c.given);
    EXPECT_EQ(decidePercent(c.shape, {{in, in, in, in, in, in}, {s, s, s, s, s, s}}, c.rule, percent), c.status);
    EXPECT_TRUE(percent.nothingWritten());
  }
}

TEST(ArrayDecisions, TheHeadersExamples) {
  // Reference 5, limit 0.05, U 0.004, factor 1, broadcast against two values.
  const Shape two = {2};
  // Deviations of 0.048 and 0.052, one on either side of the limit 0.05 and both between 0.046 and
  // 0.054.
  const double values[] = {5.048, 5.052};
  const double reference = 5, limit = 0.05, uncertainty = 0.004, factor = 1;
  // A stride of 0 reads the same number again for the second element, which is how one reference
  // or limit serves both values.
  const std::int64_t dense[] = {8}, repeated[] = {0};
  const Inputs<5> absIn = {{values, &reference, &limit, &uncertainty, &factor},
                           {dense, repeated, repeated, repeated, repeated}};
  DecisionOutputs nonBinary(2);
  ASSERT_EQ(decideAbs(two, absIn, TAVREL8_MATH_ARRAYS_RULE_NON_BINARY, nonBinary), TAVREL8_MATH_ARRAYS_DONE);
  EXPECT_EQ(nonBinary.decision, (std::vector<std::uint8_t>{TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_PASS,
                                                           TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_FAIL}));
  // Under this rule a conditional pass does not count as passed, so both bytes are 0 although the
  // decisions differ.
  EXPECT_EQ(nonBinary.passed, (std::vector<std::uint8_t>{0, 0}));
  EXPECT_EQ(nonBinary.acceptanceLimit[0], 0.046);
  // Compared with ==, so the digits matter: this is the double next above 0.054, and 0.054 itself
  // would fail.
  EXPECT_EQ(nonBinary.rejectionLimit[1], 0.054000000000000006);
  // Guarded rejection counts both as passed, simple the first only.
  DecisionOutputs rejection(2);
  ASSERT_EQ(decideAbs(two, absIn, TAVREL8_MATH_ARRAYS_RULE_GUARDED_REJECTION, rejection), TAVREL8_MATH_ARRAYS_DONE);
  // Both deviations are within the rejection limit of 0.054, and this rule fails just what lies
  // beyond it.
  EXPECT_EQ(rejection.passed, (std::vector<std::uint8_t>{1, 1}));
  DecisionOutputs simple(2);
  ASSERT_EQ(decideAbs(two, absIn, TAVREL8_MATH_ARRAYS_RULE_SIMPLE, simple), TAVREL8_MATH_ARRAYS_DONE);
  // Without a guard band the limit is 0.05 itself: 0.048 passes and 0.052 does not.
  EXPECT_EQ(simple.passed, (std::vector<std::uint8_t>{1, 0}));

  // Scale 10, limit 1.5 %, U 0.004: limits 1.4 % and 1.6 %, as 0-d arrays.
  const double scale = 10, percentLimit = 1.5, value = 5.15;
  DecisionOutputs percent(1);
  // The empty shape means one element, and the empty braces leave the six stride pointers null, as
  // there is no dimension to step along.
  ASSERT_EQ(decidePercent({}, {{&scale, &reference, &value, &percentLimit, &uncertainty, &factor}, {}},
                          TAVREL8_MATH_ARRAYS_RULE_GUARDED_ACCEPTANCE, percent),
            TAVREL8_MATH_ARRAYS_DONE);
  // An uncertainty of 0.004 on a scale of 10 is 0.04 %, yet the limits stand a whole tenth of a
  // percent to either side of 1.5, not at 1.46 and 1.54.
  EXPECT_EQ(percent.acceptanceLimit[0], 1.4);
  EXPECT_EQ(percent.rejectionLimit[0], 1.6);
  EXPECT_EQ(percent.decision[0], TAVREL8_MATH_ARRAYS_DECISION_CONDITIONAL_PASS);  // 1.5 % passes at 1.5, not 1.4
  EXPECT_EQ(percent.passed[0], 0);
}

// The five numbers stand in the order in which the function takes its inputs, followed by the
// combination and the limit expected.
struct AccuracyCase {
  const char *name;
  double reference, percentOfReference, percentOfRange, range, offset;
  int combine;
  double limit;
};

// The sum is 0.05 % of 10, 0.01 % of 20 and the offset: 0.005 + 0.002 + 0.002, which is 0.009 but
// for rounding. For the largest, 2 % of 100 is 2 and loses to the offset 5, while 2 % of 1000 is
// 20 and wins.
const AccuracyCase kAccuracyExamples[] = {
    {"the header's sum", 10, 0.05, 0.01, 20, 0.002, TAVREL8_MATH_ARRAYS_COMBINE_SUM, 0.009000000000000001},
    {"whichever is greater", 100, 2, 0, 0, 5, TAVREL8_MATH_ARRAYS_COMBINE_MAX, 5},
    {"the larger by percent", 1000, 2, 0, 0, 5, TAVREL8_MATH_ARRAYS_COMBINE_MAX, 20},
    {"a NaN term never drops out of the largest", 100, kNaN, 0, 0, 5, TAVREL8_MATH_ARRAYS_COMBINE_MAX, kNaN},
    {"a negative reference and range count by size", -10, 0.05, 0.01, -20, 0.002, TAVREL8_MATH_ARRAYS_COMBINE_SUM,
     0.009000000000000001},
};

// Runs one case as 0-d arrays, with a null shape. The limit starts at -1, which no example
// expects, so a call that wrote nothing would show.
double accuracyLimitOf(const AccuracyCase &c) {
  const std::int64_t none[] = {0};
  double limit = -1;
  const int status =
      tavrel8MathArrays_accuracyLimit(0, nullptr, &c.reference, none, &c.percentOfReference, none, &c.percentOfRange,
                                      none, &c.range, none, &c.offset, none, c.combine, &limit);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to return
  // the limit.
  EXPECT_EQ(status, TAVREL8_MATH_ARRAYS_DONE);
  return limit;
}

TEST(ArrayAccuracyLimits, TheHeadersExamplesAndTheCombinations) {
  for (const AccuracyCase &c : kAccuracyExamples) {
    // One example expects NaN, which == would reject even when it is right.
    EXPECT_TRUE(sameDouble(accuracyLimitOf(c), c.limit)) << c.name << ": " << exact(accuracyLimitOf(c));
  }
}

TEST(ArrayAccuracyLimits, AgreeWithTheExplainLayerOverLayouts) {
  InputGenerator generate(runSeed() + 13);
  // Zero, one and two dimensions; the first has a single element and steps along nothing.
  const Shape shapes[] = {{}, {40}, {6, 7}};
  // Each layout is used with each shape, so the second one also names dimensions that the smaller
  // shapes lack, such as along(1) with {40}. StridedInput has to cope with those.
  const Layout layouts[][5] = {
      {kDense, kBroadcast, kBroadcast, kBroadcast, kBroadcast},
      {{0, along(0), false, 2, 1}, kDense, {along(0), 0, false, 1, 0}, {0, 0, true, 1, 0}, {0, along(1), false, 1, 3}},
  };
  for (const Shape &shape : shapes) {
    for (const auto &layout : layouts) {
      const StridedInput reference(shape, layout[0], [&] { return generate.anyValue(); });
      const StridedInput ofReference(shape, layout[1], [&] { return generate.unit() * 2; });
      // A NaN now and then, so that both combinations are seen to carry it into the limit as the
      // explain layer does.
      const StridedInput ofRange(shape, layout[2], [&] { return generate.chance(0.9) ? generate.unit() : kNaN; });
      // The range keeps its sign, as the limit must depend on its size alone; the offset below is
      // made positive.
      const StridedInput range(shape, layout[3], [&] { return generate.acrossDecades(); });
      const StridedInput offset(shape, layout[4], [&] { return std::fabs(generate.acrossDecades()); });
      const std::vector<Shape> indices = indicesInCOrder(shape);
      for (const auto &[code, combination] :
           {std::pair{TAVREL8_MATH_ARRAYS_COMBINE_SUM, tavrel8_explain::AccuracyCombination::kSum},
            std::pair{TAVREL8_MATH_ARRAYS_COMBINE_MAX, tavrel8_explain::AccuracyCombination::kMax}}) {
        // New for each combination, so that a limit left from the sum cannot pass for one of the
        // largest.
        std::vector<double> limits = unwrittenOutput<double>(elementCount(shape));
        ASSERT_EQ(tavrel8MathArrays_accuracyLimit(static_cast<int>(shape.size()), shape.data(), reference.first(),
                                                  reference.strides(), ofReference.first(), ofReference.strides(),
                                                  ofRange.first(), ofRange.strides(), range.first(), range.strides(),
                                                  offset.first(), offset.strides(), code, limits.data()),
                  TAVREL8_MATH_ARRAYS_DONE);
        for (std::size_t i = 0; i < indices.size(); ++i) {
          const Shape &at = indices[i];
          const tavrel8_explain::AccuracySpecification specification{ofReference.at(at), ofRange.at(at), range.at(at),
                                                                     offset.at(at),      combination,    0.0};
          // Computed afresh from the inputs at this index; the function returns more than the
          // limit, but the array holds nothing else.
          const double expected = tavrel8_explain::accuracyLimit(reference.at(at), specification).limit;
          ASSERT_TRUE(sameDouble(limits[i], expected))
              << shape.size() << " dimensions, combination " << code << ", element " << i << ": " << exact(limits[i])
              << ", not " << exact(expected);
        }
      }
    }
  }
}

// The inputs are good in each call, so the combination is the one reason to refuse it.
TEST(ArrayAccuracyLimits, ABadCombinationWritesNothing) {
  const std::int64_t shape[] = {3};
  // One number is read for the three elements of each of the five inputs.
  const std::int64_t strides[] = {0};
  const double one = 1;
  // The codes tried are -1 and the one after the largest combination, which catches a check that
  // tests just one end.
  for (const int combine : {-1, TAVREL8_MATH_ARRAYS_COMBINE_MAX + 1}) {
    std::vector<double> limits = unwrittenOutput<double>(3);
    EXPECT_EQ(tavrel8MathArrays_accuracyLimit(1, shape, &one, strides, &one, strides, &one, strides, &one, strides,
                                              &one, strides, combine, limits.data()),
              TAVREL8_MATH_ARRAYS_BAD_ARGUMENT)
        << combine;
    EXPECT_TRUE(allUnwritten(limits)) << combine;
  }
}

}  // namespace
}  // namespace tavrel8_test
