// The array checks give, element for element, what the library's scalar
// checks give: on the suite's generated inputs, and over every way a host
// lays its arrays out (broadcast, negative, spaced and misaligned strides,
// C and Fortran order, up to the most dimensions).
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "arrays/array_calls.h"
#include "arrays/strided_input.h"
#include "support/exact_print.h"
#include "support/generated_inputs.h"
#include "tavrel8_math.h"
#include "tavrel8_math_arrays.h"

namespace tavrel8_test {
namespace {

constexpr std::uint64_t kGeneratedInputs = 300000;
constexpr std::size_t kTextLength = TAVREL8_MATH_ARRAYS_TEXT_LENGTH;

// The generated inputs as the structs hold them: each argument an array
// whose stride is the struct's size.
TEST(ArrayChecks, AbsoluteAgreesWithTheScalarCheckOnGeneratedInputs) {
  InputGenerator generate(runSeed());
  std::vector<AbsoluteInput> inputs(static_cast<std::size_t>(runCount(kGeneratedInputs)));
  for (AbsoluteInput &in : inputs) in = generate.absoluteInput();
  const std::int64_t shape[] = {static_cast<std::int64_t>(inputs.size())};
  const std::int64_t strides[] = {sizeof(AbsoluteInput)};
  std::vector<std::uint8_t> passed(inputs.size(), 2);
  std::vector<double> deviation(inputs.size());
  ASSERT_EQ(tavrel8MathArrays_checkAbs(1, shape, &inputs[0].value, strides, &inputs[0].reference, strides,
                                       &inputs[0].limit, strides, passed.data(), deviation.data()),
            TAVREL8_MATH_ARRAYS_DONE);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const AbsoluteInput &in = inputs[i];
    double expected = 0.0;
    const bool expectedPass = tavrel8Math_povCheckValueAbs(in.value, in.reference, in.limit, &expected) == 0;
    ASSERT_EQ(passed[i], expectedPass ? 1 : 0) << i << ": " << describe(in);
    ASSERT_TRUE(sameDouble(deviation[i], expected))
        << i << ": " << describe(in) << " gives " << exact(deviation[i]) << ", not " << exact(expected);
  }
}

TEST(ArrayChecks, PercentageAgreesWithTheScalarCheckOnGeneratedInputs) {
  InputGenerator generate(runSeed() + 1);
  std::vector<PercentageInput> inputs(static_cast<std::size_t>(runCount(kGeneratedInputs)));
  for (PercentageInput &in : inputs) in = generate.percentageInput();
  const std::int64_t shape[] = {static_cast<std::int64_t>(inputs.size())};
  const std::int64_t strides[] = {sizeof(PercentageInput)};
  std::vector<std::uint8_t> passed(inputs.size(), 2);
  std::vector<double> percentage(inputs.size());
  std::vector<std::uint32_t> limitTexts(inputs.size() * kTextLength, 1);
  std::vector<std::uint32_t> deviationTexts(inputs.size() * kTextLength, 1);
  ASSERT_EQ(tavrel8MathArrays_checkPercent(1, shape, &inputs[0].scale, strides, &inputs[0].reference, strides,
                                           &inputs[0].value, strides, &inputs[0].limitPercent, strides, passed.data(),
                                           percentage.data(), limitTexts.data(), deviationTexts.data()),
            TAVREL8_MATH_ARRAYS_DONE);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const PercentageInput &in = inputs[i];
    char limitText[TAVREL8_MATH_TEXT_CAPACITY];
    char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    const bool expectedPass =
        tavrel8Math_povCheckValueProc(in.scale, in.reference, in.value, in.limitPercent, limitText, deviationText) == 0;
    const double expectedPercentage = ((in.value - in.reference) * 100.0) / in.scale;
    ASSERT_EQ(passed[i], expectedPass ? 1 : 0) << i << ": " << describe(in);
    ASSERT_TRUE(sameDouble(percentage[i], expectedPercentage))
        << i << ": " << describe(in) << " gives " << exact(percentage[i]) << ", not " << exact(expectedPercentage);
    ASSERT_EQ(narrowText(&limitTexts[i * kTextLength]), limitText) << i << ": " << describe(in);
    ASSERT_EQ(narrowText(&deviationTexts[i * kTextLength]), deviationText) << i << ": " << describe(in);
  }
}

struct LayoutCase {
  const char *name;
  Shape shape;
  // The percentage check's scale, reference, value and limit; the absolute
  // check takes the first three as its value, reference and limit.
  Layout inputs[4];
};

// Layout{broadcast dimensions, reversed dimensions, Fortran order, spacing, misalignment}
const LayoutCase kLayoutCases[] = {
    // A column of readings against one reference and one limit.
    {"readings against one limit", {1000}, {kDense, kDense, kBroadcast, kBroadcast}},
    // Every other element, every third, and backwards (a[::-2]).
    {"spaced and reversed",
     {301},
     {{0, 0, false, 2, 0}, {0, along(0), false, 1, 0}, {0, along(0), false, 3, 0}, kDense}},
    // Elements off the alignment of a double by every odd amount.
    {"misaligned", {97}, {{0, 0, false, 1, 1}, {0, 0, false, 1, 3}, {0, along(0), false, 2, 5}, {0, 0, false, 1, 7}}},
    // A transposed array, a reversed one, a row and a column broadcast over
    // a 2-D shape.
    {"two dimensions",
     {37, 23},
     {{0, 0, true, 1, 0}, {0, along(0), false, 1, 0}, {along(0), 0, false, 1, 0}, {along(1), along(1), false, 2, 0}}},
    // Stride 0 along the last dimension and along inner ones; every
    // dimension reversed; Fortran order spaced and misaligned.
    {"three dimensions",
     {4, 5, 6},
     {{along(2), 0, false, 1, 0},
      {along(0) | along(2), 0, false, 1, 0},
      {0, along(0) | along(1) | along(2), false, 1, 0},
      {along(1), along(0), true, 3, 2}}},
    // Dimensions of length 1 around the long one, and one of length 1 last.
    {"length-one dimensions", {1, 50, 1}, {kDense, {0, along(1), false, 2, 0}, {along(1), 0, true, 1, 4}, kBroadcast}},
    // Many short dimensions: the carry through every outer one.
    {"eight dimensions",
     {2, 3, 2, 2, 3, 2, 2, 2},
     {{0, along(3) | along(6), false, 1, 0},
      {along(0) | along(5), 0, true, 1, 0},
      {0, 0, false, 2, 6},
      {along(1) | along(2) | along(7), along(4), false, 1, 0}}},
};

Shape mostDimensions() {
  Shape shape(TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS, 1);
  shape[0] = 3;
  shape[31] = 2;
  shape[TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS - 1] = 3;
  return shape;
}

std::vector<LayoutCase> layoutCases() {
  std::vector<LayoutCase> cases(std::begin(kLayoutCases), std::end(kLayoutCases));
  // The most dimensions there may be, three of them longer than 1.
  cases.push_back({"the most dimensions",
                   mostDimensions(),
                   {{0, along(0), false, 1, 0}, {along(31), 0, true, 1, 0}, kBroadcast, {0, 0, false, 2, 3}}});
  return cases;
}

TEST(ArrayChecks, AbsoluteAgreesOverEveryLayout) {
  InputGenerator generate(runSeed() + 2);
  for (const LayoutCase &c : layoutCases()) {
    SCOPED_TRACE(c.name);
    const StridedInput value(c.shape, c.inputs[0], [&] { return generate.absoluteInput().value; });
    const StridedInput reference(c.shape, c.inputs[1], [&] { return generate.absoluteInput().reference; });
    const StridedInput limit(c.shape, c.inputs[2], [&] { return generate.absoluteInput().limit; });
    AbsOutputs out(elementCount(c.shape));
    ASSERT_EQ(callAbs(c.shape, value, reference, limit, out), TAVREL8_MATH_ARRAYS_DONE);
    EXPECT_TRUE(absAgrees(c.shape, value, reference, limit, out));
  }
}

TEST(ArrayChecks, PercentageAgreesOverEveryLayout) {
  InputGenerator generate(runSeed() + 3);
  for (const LayoutCase &c : layoutCases()) {
    SCOPED_TRACE(c.name);
    const StridedInput scale(c.shape, c.inputs[0], [&] { return generate.percentageInput().scale; });
    const StridedInput reference(c.shape, c.inputs[1], [&] { return generate.percentageInput().reference; });
    const StridedInput value(c.shape, c.inputs[2], [&] { return generate.percentageInput().value; });
    const StridedInput limit(c.shape, c.inputs[3], [&] { return generate.percentageInput().limitPercent; });
    PercentOutputs out(elementCount(c.shape));
    ASSERT_EQ(callPercent(c.shape, scale, reference, value, limit, out), TAVREL8_MATH_ARRAYS_DONE);
    EXPECT_TRUE(percentAgrees(c.shape, scale, reference, value, limit, out));
  }
}

}  // namespace
}  // namespace tavrel8_test
