// The two entry points: each element checked by the library's own export.
#include <cstddef>
#include <cstdint>

#include "percentage_deviation.h"
#include "shape_validation.h"
#include "strided_walk.h"
#include "tavrel8_math.h"
#include "tavrel8_math_arrays.h"
#include "wide_text.h"

namespace {

// Runs the library's absolute or percentage check on every element of a shape and stores the
// results the caller asked for. Both entry points size their widest output, validate the shape
// with it, leave early when there is nothing to do, and then walk the inputs in C order. The
// percentage walk also carries state from one element to the next, as its texts are stored one
// element late. This constant is one text's size in an output, 9 code units of 4 bytes, so 36
// bytes.
constexpr std::size_t kTextBytes = TAVREL8_MATH_ARRAYS_TEXT_LENGTH * sizeof(std::uint32_t);

}  // namespace

extern "C" int tavrel8MathArrays_checkAbs(int dimensions, const std::int64_t *shape, const double *value,
                                          const std::int64_t *valueStrides, const double *reference,
                                          const std::int64_t *referenceStrides, const double *limit,
                                          const std::int64_t *limitStrides, std::uint8_t *passed, double *deviation) {
  const tavrel8_arrays::InputAddresses<3> first = {value, reference, limit};
  const tavrel8_arrays::InputStrides<3> strides = {valueStrides, referenceStrides, limitStrides};
  // The widest output that is not null sets the bound on the element count: with passed alone that
  // is 1 byte an element, with deviation as well it is 8.
  const std::size_t outputBytes =
      tavrel8_arrays::widestOutput({{passed, sizeof *passed}, {deviation, sizeof *deviation}});
  std::int64_t elements = 0;
  const int status = tavrel8_arrays::validateShape(dimensions, shape, first, strides, outputBytes, elements);
  // One return serves both a refused shape and a call with nothing to write, since status is
  // already DONE in the second case.
  if (status != TAVREL8_MATH_ARRAYS_DONE || elements == 0 || outputBytes == 0) return status;
  tavrel8_arrays::forEachElement(dimensions, shape, first, strides, [&](std::int64_t i, double v, double r, double l) {
    double elementDeviation = 0.0;
    const int verdict = tavrel8Math_povCheckValueAbs(v, r, l, &elementDeviation);
    // The library's verdict is 0 for a pass, the reverse of the output, where 1 means passed.
    if (passed != nullptr) passed[i] = verdict == 0 ? 1 : 0;
    if (deviation != nullptr) deviation[i] = elementDeviation;
  });
  return TAVREL8_MATH_ARRAYS_DONE;
}

extern "C" int tavrel8MathArrays_checkPercent(int dimensions, const std::int64_t *shape, const double *scale,
                                              const std::int64_t *scaleStrides, const double *reference,
                                              const std::int64_t *referenceStrides, const double *value,
                                              const std::int64_t *valueStrides, const double *limit,
                                              const std::int64_t *limitStrides, std::uint8_t *passed,
                                              double *percentage, std::uint32_t *limitTexts,
                                              std::uint32_t *deviationTexts) {
  // This order fixes the order of the walk's arguments below: scale, reference, value, limit. All
  // are doubles, so a swap would compile and give wrong results.
  const tavrel8_arrays::InputAddresses<4> first = {scale, reference, value, limit};
  const tavrel8_arrays::InputStrides<4> strides = {scaleStrides, referenceStrides, valueStrides, limitStrides};
  const std::size_t outputBytes = tavrel8_arrays::widestOutput({{passed, sizeof *passed},
                                                                {percentage, sizeof *percentage},
                                                                {limitTexts, kTextBytes},
                                                                {deviationTexts, kTextBytes}});
  std::int64_t elements = 0;
  const int status = tavrel8_arrays::validateShape(dimensions, shape, first, strides, outputBytes, elements);
  if (status != TAVREL8_MATH_ARRAYS_DONE || elements == 0 || outputBytes == 0) return status;
  // Each reading's texts are widened after the next reading's check, from
  // the other of two buffers: read straight after the check has written
  // them, in overlapping pieces, the bytes wait for the stores to complete,
  // which cost as much as the check itself.
  constexpr std::int64_t kNothingPending = -1;
  // Slot i & 1 holds element i's text. Neighbouring indices differ in parity, so checking element
  // 3 fills slot 1 while element 2's text still waits in slot 0. This relies on the walk counting
  // up by one.
  char limitText[2][TAVREL8_MATH_TEXT_CAPACITY];
  char deviationText[2][TAVREL8_MATH_TEXT_CAPACITY];
  std::int64_t pending = kNothingPending;
  const auto widenPending = [&]() {
    // Texts lie end to end without terminators between them, so element 2's starts at code unit
    // 18.
    const std::int64_t text = pending * TAVREL8_MATH_ARRAYS_TEXT_LENGTH;
    if (limitTexts != nullptr) tavrel8_arrays::widenText(limitText[pending & 1], limitTexts + text);
    if (deviationTexts != nullptr) tavrel8_arrays::widenText(deviationText[pending & 1], deviationTexts + text);
  };
  tavrel8_arrays::forEachElement(
      dimensions, shape, first, strides, [&](std::int64_t i, double s, double r, double v, double l) {
        // A text nobody wants is passed as null and its buffer stays unwritten; widenPending makes
        // the same null tests, so it does not read that buffer.
        const int verdict =
            tavrel8Math_povCheckValueProc(s, r, v, l, limitTexts != nullptr ? limitText[i & 1] : nullptr,
                                          deviationTexts != nullptr ? deviationText[i & 1] : nullptr);
        if (passed != nullptr) passed[i] = verdict == 0 ? 1 : 0;
        if (percentage != nullptr) percentage[i] = tavrel8::percentageDeviation(s, r, v);
        // The previous element's texts must be widened before pending moves on to i, or they would
        // be lost. The first element finds nothing pending.
        if (pending != kNothingPending) widenPending();
        pending = i;
      });
  // The walk leaves its last element's texts still waiting. The early return above ensures at
  // least one element, so pending is a real index here; the walk's copy of the lambda updates this
  // same variable, as it captures by reference.
  widenPending();
  return TAVREL8_MATH_ARRAYS_DONE;
}
