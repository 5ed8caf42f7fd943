// Whether a call's shape, inputs and outputs can be walked: checked before
// anything is written, so that a refused call writes nothing.
#ifndef TAVREL8_MATH_ARRAYS_SHAPE_VALIDATION_H
#define TAVREL8_MATH_ARRAYS_SHAPE_VALIDATION_H

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <utility>

#include "strided_walk.h"
#include "tavrel8_math_arrays.h"

namespace tavrel8_arrays {

// The bytes of one element of the widest of outputs that is not null, each
// given with the bytes of its element; 0 when every output is null.
inline std::size_t widestOutput(std::initializer_list<std::pair<const void *, std::size_t>> outputs) {
  std::size_t widest = 0;
  for (const auto &[output, bytes] : outputs) {
    if (output != nullptr && bytes > widest) widest = bytes;
  }
  return widest;
}

// TAVREL8_MATH_ARRAYS_DONE or TAVREL8_MATH_ARRAYS_BAD_SHAPE, and in elements
// the shape's element count when done. outputBytes is the size of one
// element of the widest output that is not null (0 when every output is
// null): no output may hold more bytes than an object can, so neither does
// the count overflow nor any output index.
template <std::size_t kInputs>
int validateShape(int dimensions, const std::int64_t *shape, const InputAddresses<kInputs> &first,
                  const InputStrides<kInputs> &strides, std::size_t outputBytes, std::int64_t &elements) {
  if (dimensions < 0 || dimensions > TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
  if (dimensions > 0 && shape == nullptr) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
  bool empty = false;
  for (int d = 0; d < dimensions; ++d) {
    if (shape[d] < 0) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
    empty = empty || shape[d] == 0;
  }
  elements = 0;
  if (empty) return TAVREL8_MATH_ARRAYS_DONE;

  const std::int64_t mostElements = outputBytes == 0
                                        ? std::numeric_limits<std::int64_t>::max()
                                        : static_cast<std::int64_t>(std::numeric_limits<std::ptrdiff_t>::max() /
                                                                    static_cast<std::ptrdiff_t>(outputBytes));
  std::int64_t count = 1;
  for (int d = 0; d < dimensions; ++d) {
    if (count > mostElements / shape[d]) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
    count *= shape[d];
  }
  for (std::size_t k = 0; k < kInputs; ++k) {
    if (first[k] == nullptr || (dimensions > 0 && strides[k] == nullptr)) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
  }
  elements = count;
  return TAVREL8_MATH_ARRAYS_DONE;
}

}  // namespace tavrel8_arrays

#endif  // TAVREL8_MATH_ARRAYS_SHAPE_VALIDATION_H
