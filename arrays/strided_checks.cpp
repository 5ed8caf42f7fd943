#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tavrel8_math.h"
#include "tavrel8_math_arrays.h"

namespace {

constexpr double kPercent = 100.0;

// Inputs walked in step over a shape: the address of each one's current
// element, moved by its byte strides, with the outputs' element index
// counting up from 0 in C order.
template <std::size_t kInputs>
class StridedWalk {
 public:
  StridedWalk(int dimensions, const std::int64_t *shape, const std::array<const double *, kInputs> &first,
              const std::array<const std::int64_t *, kInputs> &strides)
      : dimensions_(dimensions), shape_(shape), strides_(strides) {
    for (std::size_t i = 0; i < kInputs; ++i) rowStart_[i] = reinterpret_cast<const unsigned char *>(first[i]);
  }

  // Calls body(index, inputs...) for every element, the last dimension
  // fastest.
  template <typename Body>
  void run(Body body) {
    std::int64_t index = 0;
    if (dimensions_ == 0) {
      callAt(body, index, rowStart_);
      return;
    }
    std::int64_t counters[TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS] = {};
    const int last = dimensions_ - 1;
    const std::int64_t length = shape_[last];
    for (;;) {
      std::array<const unsigned char *, kInputs> at = rowStart_;
      for (std::int64_t i = 0; i < length; ++i) {
        callAt(body, index++, at);
        for (std::size_t k = 0; k < kInputs; ++k) at[k] += strides_[k][last];
      }
      // The next row: carry through the outer dimensions.
      int d = last - 1;
      for (; d >= 0; --d) {
        for (std::size_t k = 0; k < kInputs; ++k) rowStart_[k] += strides_[k][d];
        if (++counters[d] < shape_[d]) break;
        for (std::size_t k = 0; k < kInputs; ++k) rowStart_[k] -= strides_[k][d] * shape_[d];
        counters[d] = 0;
      }
      if (d < 0) return;
    }
  }

 private:
  template <typename Body>
  static void callAt(Body &body, std::int64_t index, const std::array<const unsigned char *, kInputs> &at) {
    std::array<double, kInputs> inputs;
    // memcpy: a strided element need not be aligned for a double.
    for (std::size_t k = 0; k < kInputs; ++k) std::memcpy(&inputs[k], at[k], sizeof(double));
    callWith(body, index, inputs, std::make_index_sequence<kInputs>());
  }

  template <typename Body, std::size_t... kIndex>
  static void callWith(Body &body, std::int64_t index, const std::array<double, kInputs> &inputs,
                       std::index_sequence<kIndex...>) {
    body(index, inputs[kIndex]...);
  }

  int dimensions_;
  const std::int64_t *shape_;
  std::array<const std::int64_t *, kInputs> strides_;
  std::array<const unsigned char *, kInputs> rowStart_{};
};

// Is there any element, and are the arguments usable for them?
template <std::size_t kInputs>
int validateShape(int dimensions, const std::int64_t *shape, const std::array<const double *, kInputs> &first,
                  const std::array<const std::int64_t *, kInputs> &strides, bool &empty) {
  if (dimensions < 0 || dimensions > TAVREL8_MATH_ARRAYS_MAX_DIMENSIONS) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
  if (dimensions > 0 && shape == nullptr) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
  empty = false;
  for (int d = 0; d < dimensions; ++d) {
    if (shape[d] < 0) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
    if (shape[d] == 0) empty = true;
  }
  if (empty) return TAVREL8_MATH_ARRAYS_DONE;
  for (std::size_t k = 0; k < kInputs; ++k) {
    if (first[k] == nullptr || (dimensions > 0 && strides[k] == nullptr)) return TAVREL8_MATH_ARRAYS_BAD_SHAPE;
  }
  return TAVREL8_MATH_ARRAYS_DONE;
}

// A check's text, terminated within TAVREL8_MATH_TEXT_CAPACITY, as
// TAVREL8_MATH_ARRAYS_TEXT_LENGTH zero-padded 32-bit code units.
void widenText(const char *text, std::uint32_t *destination) {
  bool ended = false;
  for (int i = 0; i < TAVREL8_MATH_ARRAYS_TEXT_LENGTH; ++i) {
    ended = ended || text[i] == '\0';
    destination[i] = ended ? 0U : static_cast<unsigned char>(text[i]);
  }
}

}  // namespace

extern "C" int tavrel8MathArrays_checkAbs(int dimensions, const std::int64_t *shape, const double *value,
                                          const std::int64_t *valueStrides, const double *reference,
                                          const std::int64_t *referenceStrides, const double *limit,
                                          const std::int64_t *limitStrides, std::uint8_t *passed, double *deviation) {
  const std::array<const double *, 3> first = {value, reference, limit};
  const std::array<const std::int64_t *, 3> strides = {valueStrides, referenceStrides, limitStrides};
  bool empty = false;
  const int status = validateShape(dimensions, shape, first, strides, empty);
  if (status != TAVREL8_MATH_ARRAYS_DONE || empty) return status;
  StridedWalk<3>(dimensions, shape, first, strides).run([&](std::int64_t i, double v, double r, double l) {
    double elementDeviation = 0.0;
    const int verdict = tavrel8Math_povCheckValueAbs(v, r, l, &elementDeviation);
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
  const std::array<const double *, 4> first = {scale, reference, value, limit};
  const std::array<const std::int64_t *, 4> strides = {scaleStrides, referenceStrides, valueStrides, limitStrides};
  bool empty = false;
  const int status = validateShape(dimensions, shape, first, strides, empty);
  if (status != TAVREL8_MATH_ARRAYS_DONE || empty) return status;
  StridedWalk<4>(dimensions, shape, first, strides).run([&](std::int64_t i, double s, double r, double v, double l) {
    char limitText[TAVREL8_MATH_TEXT_CAPACITY];
    char deviationText[TAVREL8_MATH_TEXT_CAPACITY];
    const int verdict = tavrel8Math_povCheckValueProc(s, r, v, l, limitTexts != nullptr ? limitText : nullptr,
                                                      deviationTexts != nullptr ? deviationText : nullptr);
    if (passed != nullptr) passed[i] = verdict == 0 ? 1 : 0;
    if (percentage != nullptr) percentage[i] = ((v - r) * kPercent) / s;
    if (limitTexts != nullptr) widenText(limitText, limitTexts + i * TAVREL8_MATH_ARRAYS_TEXT_LENGTH);
    if (deviationTexts != nullptr) widenText(deviationText, deviationTexts + i * TAVREL8_MATH_ARRAYS_TEXT_LENGTH);
  });
  return TAVREL8_MATH_ARRAYS_DONE;
}
