// The pass window and the margin of every element, from tavrel8_explain: the
// search over the library's own verdict that the checker uses too.
#include <cstddef>
#include <cstdint>

#include "pass_window.h"
#include "shape_validation.h"
#include "strided_walk.h"
#include "tavrel8_math_arrays.h"
#include "window_memo.h"
#include "window_outputs.h"

// Finds, for every element, the range of values that would pass its check and how far the actual
// value lies from the nearer edge. The window depends on the reference and limit, and on the scale
// for the percentage check, but not on the value, which matters only when the margin is written.
// Both entry points validate the shape, return early without elements or outputs, and then share
// one WindowMemo across the walk, while WindowOutputs holds the three output pointers.
extern "C" int tavrel8MathArrays_windowAbs(int dimensions, const std::int64_t *shape, const double *value,
                                           const std::int64_t *valueStrides, const double *reference,
                                           const std::int64_t *referenceStrides, const double *limit,
                                           const std::int64_t *limitStrides, double *low, double *high,
                                           double *margin) {
  const tavrel8_arrays::InputAddresses<3> first = {value, reference, limit};
  const tavrel8_arrays::InputStrides<3> strides = {valueStrides, referenceStrides, limitStrides};
  const tavrel8_arrays::WindowOutputs out(low, high, margin);
  // The three outputs are all doubles, so one size bounds the count whichever of them are given.
  const std::size_t outputBytes = out.any() ? sizeof(double) : 0;
  std::int64_t elements = 0;
  // Every input address is required once the shape holds elements, so a null value is refused even
  // when only low and high are wanted.
  const int status = tavrel8_arrays::validateShape(dimensions, shape, first, strides, outputBytes, elements);
  if (status != TAVREL8_MATH_ARRAYS_DONE || elements == 0 || outputBytes == 0) return status;
  tavrel8_explain::WindowMemo windows;
  tavrel8_arrays::forEachElement(dimensions, shape, first, strides, [&](std::int64_t i, double v, double r, double l) {
    // The value joins after the window has been found, so elements with the same reference and
    // limit ask for the same window whatever their values are.
    out.write(i, v, windows.absolute(r, l));
  });
  return TAVREL8_MATH_ARRAYS_DONE;
}

extern "C" int tavrel8MathArrays_windowPercent(int dimensions, const std::int64_t *shape, const double *scale,
                                               const std::int64_t *scaleStrides, const double *reference,
                                               const std::int64_t *referenceStrides, const double *value,
                                               const std::int64_t *valueStrides, const double *limit,
                                               const std::int64_t *limitStrides, double *low, double *high,
                                               double *margin) {
  // The walk's arguments arrive in this order, scale, reference, value, limit; the window call
  // below leaves out the value, the third of them.
  const tavrel8_arrays::InputAddresses<4> first = {scale, reference, value, limit};
  const tavrel8_arrays::InputStrides<4> strides = {scaleStrides, referenceStrides, valueStrides, limitStrides};
  const tavrel8_arrays::WindowOutputs out(low, high, margin);
  const std::size_t outputBytes = out.any() ? sizeof(double) : 0;
  std::int64_t elements = 0;
  const int status = tavrel8_arrays::validateShape(dimensions, shape, first, strides, outputBytes, elements);
  if (status != TAVREL8_MATH_ARRAYS_DONE || elements == 0 || outputBytes == 0) return status;
  // Declared outside the walk so that it outlives each element; declared inside the lambda, it
  // would start afresh every time.
  tavrel8_explain::WindowMemo windows;
  tavrel8_arrays::forEachElement(
      dimensions, shape, first, strides,
      [&](std::int64_t i, double s, double r, double v, double l) { out.write(i, v, windows.percentage(s, r, l)); });
  return TAVREL8_MATH_ARRAYS_DONE;
}
