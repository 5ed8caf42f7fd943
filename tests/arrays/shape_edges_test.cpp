// The array checks at the edges of their arguments: shapes with no element,
// 0 dimensions, outputs left null, and arguments refused before anything is
// written.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "arrays/array_calls.h"
#include "arrays/strided_input.h"
#include "support/generated_inputs.h"
#include "tavrel8_math_arrays.h"

namespace tavrel8_test {
namespace {

// More elements than the small shapes below have, so the markers that must stay unwritten also
// cover places past the shape's own count.
constexpr std::int64_t kOutputElements = 64;

// Inputs and strides enough for any refused call, which must not read them.
struct Arguments {
  std::vector<double> inputs = std::vector<double>(kOutputElements, 1.5);
  // One stride more than the most dimensions allowed, so even the case with too many dimensions
  // has a stride for each of them. A stride of 0 stays on the first element.
  std::vector<std::int64_t> strides = std::vector<std::int64_t>(TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS + 1, 0);
};

TEST(ArrayChecks, AShapeWithNoElementWritesAndReadsNothing) {
  // A single zero length empties the whole shape, wherever it stands: alone, in the middle, in
  // every place or last.
  const Shape shapes[] = {{0}, {3, 0, 2}, {0, 0}, {5, 0}};
  for (const Shape &shape : shapes) {
    SCOPED_TRACE(shape.size());
    AbsOutputs abs(kOutputElements);
    PercentOutputs percent(kOutputElements);
    // Null inputs and strides: nothing is read.
    EXPECT_EQ(tavrel8MathArrays_checkAbs(static_cast<int>(shape.size()), shape.data(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr, abs.passed.data(), abs.deviation.data()),
              TAVREL8_MATH_ARRAYS_DONE);
    EXPECT_EQ(tavrel8MathArrays_checkPercent(static_cast<int>(shape.size()), shape.data(), nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, percent.passed.data(),
                                             percent.percentage.data(), percent.limitTexts.data(),
                                             percent.deviationTexts.data()),
              TAVREL8_MATH_ARRAYS_DONE);
    // The outputs were real buffers, unlike the inputs, so their untouched markers show that
    // nothing was written.
    EXPECT_TRUE(allUnwritten(abs.passed) && allUnwritten(abs.deviation));
    EXPECT_TRUE(allUnwritten(percent.passed) && allUnwritten(percent.percentage) && allUnwritten(percent.limitTexts) &&
                allUnwritten(percent.deviationTexts));
  }
}

TEST(ArrayChecks, ZeroDimensionsAreOneElement) {
  // No shape and no strides: a 0-d array of each input.
  InputGenerator generate(runSeed() + 4);
  // An empty shape has no lengths to multiply, and the product of none is 1: one element, not
  // zero.
  const Shape scalar;
  for (int round = 0; round < 100; ++round) {
    const AbsoluteInput a = generate.absoluteInput();
    const StridedInput value(scalar, kDense, [&] { return a.value; });
    const StridedInput reference(scalar, kDense, [&] { return a.reference; });
    const StridedInput limit(scalar, kDense, [&] { return a.limit; });
    AbsOutputs abs(2);  // the second element stays unwritten
    // A null shape is accepted because there are no dimensions to read from it; with one dimension
    // it is refused, as a row of kRefused shows.
    ASSERT_EQ(tavrel8MathArrays_checkAbs(0, nullptr, value.first(), nullptr, reference.first(), nullptr, limit.first(),
                                         nullptr, abs.passed.data(), abs.deviation.data()),
              TAVREL8_MATH_ARRAYS_DONE);
    ASSERT_TRUE(absAgrees(scalar, value, reference, limit, abs));
    // The marker after the first element would be overwritten if 0 dimensions were counted as more
    // than one element.
    ASSERT_EQ(abs.passed[1], kUnwritten);

    const PercentageInput p = generate.percentageInput();
    const StridedInput scale(scalar, kDense, [&] { return p.scale; });
    const StridedInput pReference(scalar, kDense, [&] { return p.reference; });
    const StridedInput pValue(scalar, kDense, [&] { return p.value; });
    const StridedInput pLimit(scalar, kDense, [&] { return p.limitPercent; });
    PercentOutputs percent(2);
    ASSERT_EQ(tavrel8MathArrays_checkPercent(0, nullptr, scale.first(), nullptr, pReference.first(), nullptr,
                                             pValue.first(), nullptr, pLimit.first(), nullptr, percent.passed.data(),
                                             percent.percentage.data(), percent.limitTexts.data(),
                                             percent.deviationTexts.data()),
              TAVREL8_MATH_ARRAYS_DONE);
    // Reference comes before value here, in the order of the library's percentage call and not of
    // the absolute one.
    ASSERT_TRUE(percentAgrees(scalar, scale, pReference, pValue, pLimit, percent));
    ASSERT_EQ(percent.passed[1], kUnwritten);
  }
}

TEST(ArrayChecks, EachOutputMayBeNull) {
  InputGenerator generate(runSeed() + 5);
  // The 42 elements are read through inputs of differing layouts, so leaving an output out is
  // tried while the inputs do not all step alike.
  const Shape shape = {6, 7};
  const StridedInput first(shape, kDense, [&] { return generate.anyValue(); });
  const StridedInput second(shape, {0, along(1), false, 1, 0}, [&] { return generate.anyValue(); });
  const StridedInput third(shape, {along(0), 0, false, 1, 0}, [&] { return generate.limitAtAnyForm(); });
  const StridedInput fourth(shape, kBroadcast, [&] { return generate.limitAtAnyForm(); });
  // Every subset of the four outputs (the absolute check has the first two).
  for (unsigned given = 0; given < 16; ++given) {
    SCOPED_TRACE(given);
    // Each bit of given stands for one output: 5 is binary 0101, so the first and third are given
    // and the second and fourth are null. 0 gives none and 15 gives all.
    const OutputChoice choice{(given & 1U) != 0, (given & 2U) != 0, (given & 4U) != 0, (given & 8U) != 0};
    // The absolute check has two outputs, so 0 to 3 cover its subsets and higher numbers would
    // only repeat them.
    if (given < 4) {
      AbsOutputs abs(elementCount(shape));
      ASSERT_EQ(callAbs(shape, first, second, third, abs, choice), TAVREL8_MATH_ARRAYS_DONE);
      EXPECT_TRUE(absAgrees(shape, first, second, third, abs, choice));
    }
    // New outputs for every subset, so values written for an earlier one cannot pass for this
    // one's.
    PercentOutputs percent(elementCount(shape));
    ASSERT_EQ(callPercent(shape, first, second, third, fourth, percent, choice), TAVREL8_MATH_ARRAYS_DONE);
    EXPECT_TRUE(percentAgrees(shape, first, second, third, fourth, percent, choice));
  }
}

// The flags default to false, so a row spells out only what is wrong with it.
struct RefusedCase {
  const char *name;
  int dimensions;
  std::vector<std::int64_t> shape;  // empty: a null shape
  bool nullInput = false;           // the last input null
  bool nullStrides = false;         // the last input's strides null
};

constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
// The number of doubles that fit in PTRDIFF_MAX bytes. With a 64-bit ptrdiff_t that is (2^63 - 1)
// / 8, which the integer division brings to 2^60 - 1.
constexpr std::int64_t kMostDoubles = std::numeric_limits<std::ptrdiff_t>::max() / sizeof(double);

// With 64 bits, the shape beyond any memory has 2^20 * 2^40 = 2^60 elements. That count fits an
// int64, but its doubles take 2^63 bytes, one more than PTRDIFF_MAX. In the last row the product
// wraps modulo 2^64 to 1 * 2 = 2, so an unchecked multiplication would take it for a tiny array.
// The row with too many dimensions has lengths of 1, so its count is not what refuses it.
const RefusedCase kRefused[] = {
    {"negative dimensions", -1, {2}},
    {"more dimensions than the most", TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS + 1,
     std::vector<std::int64_t>(TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS + 1, 1)},
    {"no shape for one dimension", 1, {}},
    {"a negative length", 2, {3, -1}},
    {"a negative length beside a zero one", 2, {0, -1}},  // the shape is wrong before it is empty
    {"a null input", 2, {2, 3}, true},
    {"null strides", 2, {2, 3}, false, true},
    // More elements than an output can hold, however the inputs repeat:
    // more than PTRDIFF_MAX bytes of doubles, and beyond 64 bits altogether.
    {"outputs beyond any memory", 2, {std::int64_t{1} << 20, (kMostDoubles >> 20) + 1}},
    {"a count beyond 64 bits", 3, {kMost, kMost, 2}},
};

TEST(ArrayChecks, RefusedArgumentsWriteNothing) {
  for (const RefusedCase &c : kRefused) {
    SCOPED_TRACE(c.name);
    Arguments in;
    // Null is passed explicitly, as data() of an empty vector need not be null.
    const std::int64_t *shape = c.shape.empty() ? nullptr : c.shape.data();
    // The last input is the limit in both calls. The inputs before it stay valid, so a null has to
    // be found in the final place too.
    const double *last = c.nullInput ? nullptr : in.inputs.data();
    const std::int64_t *lastStrides = c.nullStrides ? nullptr : in.strides.data();
    const double *input = in.inputs.data();
    const std::int64_t *strides = in.strides.data();
    AbsOutputs abs(kOutputElements);
    EXPECT_EQ(tavrel8MathArrays_checkAbs(c.dimensions, shape, input, strides, input, strides, last, lastStrides,
                                         abs.passed.data(), abs.deviation.data()),
              TAVREL8_MATH_ARRAYS_BAD_SHAPE);
    // The status alone would not show a call that wrote some elements before it refused; the
    // markers do.
    EXPECT_TRUE(allUnwritten(abs.passed) && allUnwritten(abs.deviation));
    PercentOutputs percent(kOutputElements);
    EXPECT_EQ(tavrel8MathArrays_checkPercent(c.dimensions, shape, input, strides, input, strides, input, strides, last,
                                             lastStrides, percent.passed.data(), percent.percentage.data(),
                                             percent.limitTexts.data(), percent.deviationTexts.data()),
              TAVREL8_MATH_ARRAYS_BAD_SHAPE);
    EXPECT_TRUE(allUnwritten(percent.passed) && allUnwritten(percent.percentage) && allUnwritten(percent.limitTexts) &&
                allUnwritten(percent.deviationTexts));
  }
}

TEST(ArrayChecks, TheWidestOutputGivenBoundsTheCount) {
  // Too many elements for a text output alone, 36 bytes an element.
  const std::int64_t shape[] = {std::numeric_limits<std::ptrdiff_t>::max() / 36 + 1};
  // With a stride of 0, one double serves any count, so the inputs set no bound and the refusal
  // must come from the output.
  const std::int64_t strides[] = {0};
  const double input = 1.0;
  // Room for one element's text. The claimed count is far larger, so the refusal has to come
  // before the writing starts.
  std::vector<std::uint32_t> texts(TAVREL8_MATH_ARRAYS_TEXT_LENGTH, 7);
  // As doubles, this count would take 8/36 of PTRDIFF_MAX bytes and be within bounds. The three
  // outputs of narrower elements are null, so the bound must follow the text output that is given.
  EXPECT_EQ(tavrel8MathArrays_checkPercent(1, shape, &input, strides, &input, strides, &input, strides, &input, strides,
                                           nullptr, nullptr, nullptr, texts.data()),
            TAVREL8_MATH_ARRAYS_BAD_SHAPE);
  EXPECT_EQ(texts[0], 7U);
}

// With nothing to write, valid arguments still give DONE and not a refusal. This holds for a shape
// that has elements, unlike the empty shapes above.
TEST(ArrayChecks, NoOutputAtAllIsDone) {
  const std::int64_t shape[] = {3};
  const std::int64_t strides[] = {0};
  const double input = 1.0;
  EXPECT_EQ(tavrel8MathArrays_checkAbs(1, shape, &input, strides, &input, strides, &input, strides, nullptr, nullptr),
            TAVREL8_MATH_ARRAYS_DONE);
  EXPECT_EQ(tavrel8MathArrays_checkPercent(1, shape, &input, strides, &input, strides, &input, strides, &input, strides,
                                           nullptr, nullptr, nullptr, nullptr),
            TAVREL8_MATH_ARRAYS_DONE);
}

}  // namespace
}  // namespace tavrel8_test
