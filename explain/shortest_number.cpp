/*
 * Writes a double as text into the caller's buffer, with no terminator, so only the returned view
 * tells its length.
 */
#include "shortest_number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace tavrel8_explain {

std::string_view writeShortestNumber(double value, char *buffer) {
  // std::to_chars could write a NaN with its sign, "-nan", so no NaN reaches it.
  if (std::isnan(value)) {
    std::memcpy(buffer, "nan", 3);
    return {buffer, 3};
  }
  const std::to_chars_result result = std::to_chars(buffer, buffer + kShortestNumberCapacity, value);
  return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

}  // namespace tavrel8_explain
