#include "arrays/strided_input.h"

#include <cstring>

namespace tavrel8_test {
namespace {

bool hasBit(std::uint64_t bits, std::size_t d) {
  return d < 64 && ((bits >> d) & 1U) != 0;
}

// Bytes no element uses: a read of them gives a NaN, which a test tells from
// the element that should have been read.
constexpr unsigned char kUnusedByte = 0xff;

}  // namespace

std::int64_t elementCount(const Shape &shape) {
  std::int64_t count = 1;
  for (std::int64_t length : shape) count *= length;
  return count;
}

std::vector<Shape> indicesInCOrder(const Shape &shape) {
  std::vector<Shape> indices;
  const std::int64_t count = elementCount(shape);
  for (std::int64_t n = 0; n < count; ++n) {
    Shape index(shape.size());
    std::int64_t rest = n;
    for (std::size_t d = shape.size(); d-- > 0;) {
      index[d] = rest % shape[d];
      rest /= shape[d];
    }
    indices.push_back(index);
  }
  return indices;
}

StridedInput::StridedInput(const Shape &shape, const Layout &layout, const std::function<double()> &draw)
    : ownShape_(shape), byteStrides_(shape.size(), 0) {
  const std::size_t dimensions = shape.size();
  for (std::size_t d = 0; d < dimensions; ++d) {
    if (hasBit(layout.broadcastDimensions, d)) ownShape_[d] = 1;
  }
  const std::int64_t count = elementCount(ownShape_);
  for (std::int64_t n = 0; n < count; ++n) values_.push_back(draw());

  // Element strides of the chosen order, then spaced, in bytes and signed.
  std::vector<std::int64_t> magnitude(dimensions, 0);
  std::int64_t step = layout.spacing * static_cast<std::int64_t>(sizeof(double));
  for (std::size_t n = 0; n < dimensions; ++n) {
    const std::size_t d = layout.fortranOrder ? n : dimensions - 1 - n;
    magnitude[d] = step;
    step *= ownShape_[d];
  }
  std::int64_t span = static_cast<std::int64_t>(sizeof(double));
  firstOffset_ = layout.misalignment;
  for (std::size_t d = 0; d < dimensions; ++d) {
    if (hasBit(layout.broadcastDimensions, d)) continue;
    const std::int64_t extent = (ownShape_[d] - 1) * magnitude[d];
    span += extent;
    if (hasBit(layout.reversedDimensions, d)) {
      byteStrides_[d] = -magnitude[d];
      firstOffset_ += extent;
    } else {
      byteStrides_[d] = magnitude[d];
    }
  }
  // Whole doubles of room, so that the misaligned first element fits.
  memory_.assign(static_cast<std::size_t>(layout.misalignment + span), kUnusedByte);
  const std::vector<Shape> indices = indicesInCOrder(ownShape_);
  for (std::size_t n = 0; n < indices.size(); ++n) {
    std::int64_t offset = firstOffset_;
    for (std::size_t d = 0; d < dimensions; ++d) offset += indices[n][d] * byteStrides_[d];
    std::memcpy(memory_.data() + offset, &values_[n], sizeof(double));
  }
}

const double *StridedInput::first() const {
  // The checks take the address as a double pointer and read through it
  // only with memcpy, as they must for a misaligned one.
  return reinterpret_cast<const double *>(memory_.data() + firstOffset_);
}

double StridedInput::at(const Shape &index) const {
  std::int64_t n = 0;
  for (std::size_t d = 0; d < ownShape_.size(); ++d) n = n * ownShape_[d] + (ownShape_[d] == 1 ? 0 : index[d]);
  return values_[static_cast<std::size_t>(n)];
}

std::string StridedInput::describe() const {
  std::string text = "strides";
  for (std::int64_t stride : byteStrides_) text += " " + std::to_string(stride);
  return text + ", first element at byte " + std::to_string(firstOffset_);
}

}  // namespace tavrel8_test
