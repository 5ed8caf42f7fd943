// The array checks called on StridedInputs, and their outputs compared with
// the library's scalar checks element by element.
#ifndef TAVREL8_TESTS_ARRAYS_ARRAY_CALLS_H
#define TAVREL8_TESTS_ARRAYS_ARRAY_CALLS_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "arrays/strided_input.h"
#include "tavrel8_math_arrays.h"

namespace tavrel8_test {

// Bytes an output holds before a call, so that a test sees what was written.
inline constexpr unsigned char kUnwritten = 0xab;

struct AbsOutputs {
  explicit AbsOutputs(std::int64_t elements);
  std::vector<std::uint8_t> passed;
  std::vector<double> deviation;
};

struct PercentOutputs {
  explicit PercentOutputs(std::int64_t elements);
  std::vector<std::uint8_t> passed;
  std::vector<double> percentage;
  std::vector<std::uint32_t> limitTexts, deviationTexts;  // TAVREL8_MATH_ARRAYS_TEXT_LENGTH each
};

// Which outputs a call is given; the others are null.
struct OutputChoice {
  bool passed = true, numbers = true, limitTexts = true, deviationTexts = true;
};

int callAbs(const Shape &shape, const StridedInput &value, const StridedInput &reference, const StridedInput &limit,
            AbsOutputs &out, const OutputChoice &choice = {});
int callPercent(const Shape &shape, const StridedInput &scale, const StridedInput &reference, const StridedInput &value,
                const StridedInput &limit, PercentOutputs &out, const OutputChoice &choice = {});

// Every element chosen is the scalar check's on the inputs at its index; an
// output not chosen is left unwritten.
testing::AssertionResult absAgrees(const Shape &shape, const StridedInput &value, const StridedInput &reference,
                                   const StridedInput &limit, const AbsOutputs &out, const OutputChoice &choice = {});
testing::AssertionResult percentAgrees(const Shape &shape, const StridedInput &scale, const StridedInput &reference,
                                       const StridedInput &value, const StridedInput &limit, const PercentOutputs &out,
                                       const OutputChoice &choice = {});

// A text output as a string: its code units up to the first 0, which must
// each be ASCII and be followed only by zeros, else a description of what is
// wrong in angle brackets.
std::string narrowText(const std::uint32_t *units);

// Same double, any NaN standing for any other.
bool sameDouble(double a, double b);

template <typename T>
bool allUnwritten(const std::vector<T> &output) {
  const auto *bytes = reinterpret_cast<const unsigned char *>(output.data());
  for (std::size_t i = 0; i < output.size() * sizeof(T); ++i) {
    if (bytes[i] != kUnwritten) return false;
  }
  return true;
}

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_ARRAYS_ARRAY_CALLS_H
