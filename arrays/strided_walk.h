// The walk over a shape of inputs in step: each input given by the address
// of its first element and its byte strides, the outputs' element index
// counting up from 0 in C order (the last dimension fastest).
//
// Positions are kept as byte offsets from each input's first element, and an
// address is formed only for an element that exists: stepping a pointer past
// the end of a row (or before the start, with a negative stride) would be
// undefined even if never read. Every offset the walk holds is an element's,
// the sum of index × stride over the dimensions, which the caller promises
// fits in 64 bits.
#ifndef TAVREL8_MATH_ARRAYS_STRIDED_WALK_H
#define TAVREL8_MATH_ARRAYS_STRIDED_WALK_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "tavrel8_math_arrays.h"

namespace tavrel8_arrays {

template <std::size_t kInputs>
using InputAddresses = std::array<const double *, kInputs>;
template <std::size_t kInputs>
using InputStrides = std::array<const std::int64_t *, kInputs>;

namespace detail {

template <std::size_t kInputs, typename Body, std::size_t... kInput>
inline void callWith(Body &body, std::int64_t index, const std::array<double, kInputs> &inputs,
                     std::index_sequence<kInput...> /*inputIndices*/) {
  body(index, inputs[kInput]...);
}

// One row: length elements along the last dimension, from start with steps
// of step bytes, the first of them output element firstIndex.
template <std::size_t kInputs, typename Body>
inline void walkRow(Body &body, std::int64_t firstIndex, std::int64_t length,
                    const std::array<const unsigned char *, kInputs> &start,
                    const std::array<std::int64_t, kInputs> &step) {
  for (std::int64_t i = 0; i < length; ++i) {
    std::array<double, kInputs> inputs;
    // memcpy: a strided element need not be aligned for a double.
    for (std::size_t k = 0; k < kInputs; ++k) std::memcpy(&inputs[k], start[k] + i * step[k], sizeof(double));
    callWith(body, firstIndex + i, inputs, std::make_index_sequence<kInputs>());
  }
}

}  // namespace detail

// Calls body(index, inputs...) for every element of a shape that holds at
// least one, in C order; dimensions 0 is a single element.
template <std::size_t kInputs, typename Body>
void forEachElement(int dimensions, const std::int64_t *shape, const InputAddresses<kInputs> &first,
                    const InputStrides<kInputs> &strides, Body body) {
  std::array<const unsigned char *, kInputs> base;
  for (std::size_t k = 0; k < kInputs; ++k) base[k] = reinterpret_cast<const unsigned char *>(first[k]);
  if (dimensions == 0) {
    detail::walkRow(body, 0, 1, base, std::array<std::int64_t, kInputs>{});
    return;
  }
  const int last = dimensions - 1;
  const std::int64_t length = shape[last];
  std::array<std::int64_t, kInputs> step;
  for (std::size_t k = 0; k < kInputs; ++k) step[k] = strides[k][last];

  std::int64_t counters[TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS] = {};
  std::array<std::int64_t, kInputs> rowOffset{};
  std::int64_t index = 0;
  for (;;) {
    std::array<const unsigned char *, kInputs> start;
    for (std::size_t k = 0; k < kInputs; ++k) start[k] = base[k] + rowOffset[k];
    detail::walkRow(body, index, length, start, step);
    index += length;
    // The next row: count up the outer dimensions, the innermost first; one
    // that has run through its length goes back to index 0 (an offset of
    // (length - 1) × stride less) and carries into the next.
    int d = last - 1;
    for (; d >= 0; --d) {
      if (++counters[d] < shape[d]) {
        for (std::size_t k = 0; k < kInputs; ++k) rowOffset[k] += strides[k][d];
        break;
      }
      counters[d] = 0;
      for (std::size_t k = 0; k < kInputs; ++k) rowOffset[k] -= strides[k][d] * (shape[d] - 1);
    }
    if (d < 0) return;
  }
}

}  // namespace tavrel8_arrays

#endif  // TAVREL8_MATH_ARRAYS_STRIDED_WALK_H
