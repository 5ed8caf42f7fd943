// A check's text as a fixed-width Unicode string array stores it.
#ifndef TAVREL8_MATH_ARRAYS_WIDE_TEXT_H
#define TAVREL8_MATH_ARRAYS_WIDE_TEXT_H

#include <cstdint>

#include "tavrel8_math_arrays.h"

namespace tavrel8_arrays {

// text, terminated within TAVREL8_MATH_ARRAYS_TEXT_LENGTH + 1 bytes, as
// TAVREL8_MATH_ARRAYS_TEXT_LENGTH 32-bit code units padded with zeros,
// whatever the bytes after the terminator hold.
inline void widenText(const char *text, std::uint32_t *destination) {
  bool ended = false;
  for (int i = 0; i < TAVREL8_MATH_ARRAYS_TEXT_LENGTH; ++i) {
    ended = ended || text[i] == '\0';
    destination[i] = ended ? 0U : static_cast<unsigned char>(text[i]);
  }
}

}  // namespace tavrel8_arrays

#endif  // TAVREL8_MATH_ARRAYS_WIDE_TEXT_H
