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
  // Without a branch: texts of different lengths (a sign that comes and
  // goes) alternate at random in real data, which a branch on the
  // terminator mispredicts.
  std::uint32_t beforeTerminator = 1;
  for (int i = 0; i < TAVREL8_MATH_ARRAYS_TEXT_LENGTH; ++i) {
    beforeTerminator &= static_cast<std::uint32_t>(text[i] != '\0');
    destination[i] = beforeTerminator * static_cast<unsigned char>(text[i]);
  }
}

}  // namespace tavrel8_arrays

#endif  // TAVREL8_MATH_ARRAYS_WIDE_TEXT_H
