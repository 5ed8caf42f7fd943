/*
 * Hands strided inputs to the array checks and then judges what came back against the scalar
 * checks. Output buffers begin filled with kUnwritten, a call passes some of them on as pointers
 * and the rest as null, and the two comparison functions walk the shape in C order, running the
 * scalar check on the inputs at each index. A buffer that was not chosen must still hold its fill.
 * The same shape, inputs and OutputChoice therefore have to go to the call and to the comparison
 * after it, with freshly built outputs.
 */
#include "arrays/array_calls.h"

#include <cmath>
#include <cstring>

#include "support/exact_print.h"
#include "support/generated_inputs.h"
#include "tavrel8_math.h"

namespace tavrel8_test {
namespace {

// The percentage's factor, as the header of the array checks defines the
// percentage.
constexpr double kPercent = 100.0;
// Code units per text, not bytes. Texts lie end to end, so element i's text starts at unit i *
// kTextLength and need not end in a 0 when it fills its slot.
constexpr std::size_t kTextLength = TAVREL8_MATH_ARRAYS_TEXT_LENGTH;

// The fill has to be a value that no right answer is mistaken for: as a byte it is 171, neither 0
// nor 1; as a double it is finite, so sameDouble does not excuse it as a NaN; as a code unit it is
// far above ASCII.
template <typename T>
std::vector<T> unwritten(std::size_t count) {
  std::vector<T> output(count);
  std::memset(output.data(), kUnwritten, count * sizeof(T));
  return output;
}

// For a failure message: index {1, 2} gives "at [1, 2]", and the empty index of a 0-d array gives
// "at []".
std::string where(const Shape &index) {
  std::string text = "at [";
  for (std::size_t d = 0; d < index.size(); ++d) text += (d == 0 ? "" : ", ") + std::to_string(index[d]);
  return text + "]";
}

}  // namespace

AbsOutputs::AbsOutputs(std::int64_t elements)
    : passed(unwritten<std::uint8_t>(static_cast<std::size_t>(elements))),
      deviation(unwritten<double>(static_cast<std::size_t>(elements))) {}

PercentOutputs::PercentOutputs(std::int64_t elements)
    : passed(unwritten<std::uint8_t>(static_cast<std::size_t>(elements))),
      percentage(unwritten<double>(static_cast<std::size_t>(elements))),
      limitTexts(unwritten<std::uint32_t>(static_cast<std::size_t>(elements) * kTextLength)),
      deviationTexts(unwritten<std::uint32_t>(static_cast<std::size_t>(elements) * kTextLength)) {}

// Zero dimensions are passed on as they are, with one element expected. The text members of the
// choice have no effect here.
int callAbs(const Shape &shape, const StridedInput &value, const StridedInput &reference, const StridedInput &limit,
            AbsOutputs &out, const OutputChoice &choice) {
  return tavrel8MathArrays_checkAbs(static_cast<int>(shape.size()), shape.data(), value.first(), value.strides(),
                                    reference.first(), reference.strides(), limit.first(), limit.strides(),
                                    choice.passed ? out.passed.data() : nullptr,
                                    choice.numbers ? out.deviation.data() : nullptr);
}

// The value comes third, after scale and reference, whereas callAbs takes it first. The parameters
// share one type, so a swap would compile.
int callPercent(const Shape &shape, const StridedInput &scale, const StridedInput &reference, const StridedInput &value,
                const StridedInput &limit, PercentOutputs &out, const OutputChoice &choice) {
  return tavrel8MathArrays_checkPercent(
      static_cast<int>(shape.size()), shape.data(), scale.first(), scale.strides(), reference.first(),
      reference.strides(), value.first(), value.strides(), limit.first(), limit.strides(),
      choice.passed ? out.passed.data() : nullptr, choice.numbers ? out.percentage.data() : nullptr,
      choice.limitTexts ? out.limitTexts.data() : nullptr, choice.deviationTexts ? out.deviationTexts.data() : nullptr);
}

// The bits are compared because == would take 0.0 and -0.0 for equal. The NaN test comes first,
// since two NaNs may differ in sign or payload.
bool sameDouble(double a, double b) {
  return (std::isnan(a) && std::isnan(b)) || bitsOf(a) == bitsOf(b);
}

// The second loop goes on from where the first stopped, so it starts at the terminator and reads
// the padding to the end of the slot. An untouched text comes out as "<code unit 2880154539 at
// 0>", which is four bytes of 0xab.
std::string narrowText(const std::uint32_t *units) {
  std::string text;
  std::size_t i = 0;
  for (; i < kTextLength && units[i] != 0; ++i) {
    if (units[i] > 0x7f) return "<code unit " + std::to_string(units[i]) + " at " + std::to_string(i) + ">";
    text += static_cast<char>(units[i]);
  }
  for (; i < kTextLength; ++i) {
    if (units[i] != 0)
      return "<" + text + " padded with " + std::to_string(units[i]) + " at " + std::to_string(i) + ">";
  }
  return text;
}

// Outputs are dense and in C order, so position i in the list of indices is also position i in
// each output, however the inputs are laid out in memory.
testing::AssertionResult absAgrees(const Shape &shape, const StridedInput &value, const StridedInput &reference,
                                   const StridedInput &limit, const AbsOutputs &out, const OutputChoice &choice) {
  if (!choice.passed && !allUnwritten(out.passed)) return testing::AssertionFailure() << "passed was written";
  if (!choice.numbers && !allUnwritten(out.deviation)) return testing::AssertionFailure() << "deviation was written";
  const std::vector<Shape> indices = indicesInCOrder(shape);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const double v = value.at(indices[i]), r = reference.at(indices[i]), l = limit.at(indices[i]);
    double deviation = 0.0;
    // The scalar check returns 0 for a pass, while the array check must write exactly 1 for it;
    // another nonzero byte counts as a mismatch.
    const bool passed = tavrel8Math_povCheckValueAbs(v, r, l, &deviation) == 0;
    const bool passedAgrees = !choice.passed || out.passed[i] == (passed ? 1 : 0);
    if (!passedAgrees || (choice.numbers && !sameDouble(out.deviation[i], deviation))) {
      return testing::AssertionFailure() << where(indices[i]) << ", " << describe(AbsoluteInput{v, r, l}) << ": passed "
                                         << int{out.passed[i]} << ", deviation " << exact(out.deviation[i])
                                         << "; the scalar check: passed " << passed << ", deviation "
                                         << exact(deviation) << " (value " << value.describe() << "; reference "
                                         << reference.describe() << "; limit " << limit.describe() << ")";
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult percentAgrees(const Shape &shape, const StridedInput &scale, const StridedInput &reference,
                                       const StridedInput &value, const StridedInput &limit, const PercentOutputs &out,
                                       const OutputChoice &choice) {
  if (!choice.passed && !allUnwritten(out.passed)) return testing::AssertionFailure() << "passed was written";
  if (!choice.numbers && !allUnwritten(out.percentage)) return testing::AssertionFailure() << "percentage was written";
  if (!choice.limitTexts && !allUnwritten(out.limitTexts))
    return testing::AssertionFailure() << "a limit text was written";
  if (!choice.deviationTexts && !allUnwritten(out.deviationTexts)) {
    return testing::AssertionFailure() << "a deviation text was written";
  }
  const std::vector<Shape> indices = indicesInCOrder(shape);
  for (std::size_t i = 0; i < indices.size(); ++i) {
    const PercentageInput in{scale.at(indices[i]), reference.at(indices[i]), value.at(indices[i]),
                             limit.at(indices[i])};
    char limitText[TAVREL8_MATH_TEXT_CAPACITY];
    char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    const bool passed =
        tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText) == 0;
    // The scalar check gives the percentage only as text, so the number is worked out here. Since
    // it is compared bit for bit, the order of operations matters: subtract, times 100, then
    // divide. Dividing first could round differently.
    const double percentage = ((in.value - in.reference) * kPercent) / in.scale;
    // Both texts are read even when not chosen, for the failure message; the comparison below then
    // ignores them.
    const std::string limitOut = narrowText(&out.limitTexts[i * kTextLength]);
    const std::string deviationOut = narrowText(&out.deviationTexts[i * kTextLength]);
    const bool agrees = (!choice.passed || out.passed[i] == (passed ? 1 : 0)) &&
                        (!choice.numbers || sameDouble(out.percentage[i], percentage)) &&
                        (!choice.limitTexts || limitOut == limitText) &&
                        (!choice.deviationTexts || deviationOut == deviationText);
    if (!agrees) {
      return testing::AssertionFailure() << where(indices[i]) << ", " << describe(in) << ": passed "
                                         << int{out.passed[i]} << ", percentage " << exact(out.percentage[i])
                                         << ", texts " << quoted(limitOut.c_str()) << " "
                                         << quoted(deviationOut.c_str()) << "; the scalar check: passed " << passed
                                         << ", percentage " << exact(percentage) << ", texts " << quoted(limitText)
                                         << " " << quoted(deviationText) << " (scale " << scale.describe()
                                         << "; reference " << reference.describe() << "; value " << value.describe()
                                         << "; limit " << limit.describe() << ")";
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace tavrel8_test
