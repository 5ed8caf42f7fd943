// An input of the array checks laid out in memory as a host may hand it
// over: broadcast along some dimensions (stride 0), each other dimension
// forwards or backwards (a negative stride), in C or Fortran order, with gaps
// between the elements, and off the alignment of a double. Its doubles are
// drawn for the dimensions it is not broadcast along, and what a test expects
// is read from those doubles by index, not from the laid-out bytes.
#ifndef TAVREL8_TESTS_ARRAYS_STRIDED_INPUT_H
#define TAVREL8_TESTS_ARRAYS_STRIDED_INPUT_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tavrel8_test {

using Shape = std::vector<std::int64_t>;

struct Layout {
  std::uint64_t broadcastDimensions = 0;  // bit d: stride 0 along dimension d
  std::uint64_t reversedDimensions = 0;   // bit d: a negative stride along dimension d
  bool fortranOrder = false;              // the first dimension varies fastest in memory
  int spacing = 1;                        // neighbours this many doubles apart (1: dense)
  int misalignment = 0;                   // bytes the first element lies past an 8-byte boundary
};

// The bit of dimension d in a Layout's dimensions.
constexpr std::uint64_t along(int d) {
  return std::uint64_t{1} << d;
}

// A dense C-order array of doubles, the common case.
inline constexpr Layout kDense{};
// A scalar argument against an array: stride 0 along every dimension.
inline constexpr Layout kBroadcast{~std::uint64_t{0}};

class StridedInput {
 public:
  StridedInput(const Shape &shape, const Layout &layout, const std::function<double()> &draw);

  const double *first() const;
  const std::int64_t *strides() const { return byteStrides_.data(); }
  // The element at index of the call's shape.
  double at(const Shape &index) const;
  std::string describe() const;

 private:
  Shape ownShape_;                     // 1 along a broadcast dimension
  std::vector<double> values_;         // C order over ownShape_
  std::vector<unsigned char> memory_;  // the laid-out bytes, the rest 0xff (NaN)
  std::int64_t firstOffset_ = 0;
  std::vector<std::int64_t> byteStrides_;
};

// Every index of shape in C order; one empty index for 0 dimensions.
std::vector<Shape> indicesInCOrder(const Shape &shape);
std::int64_t elementCount(const Shape &shape);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_ARRAYS_STRIDED_INPUT_H
