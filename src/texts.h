// The two texts of the percentage check: right-aligned fixed-width forms
// for reports, with exponential and overflow forms for what they cannot
// hold. Each text is at most 9 characters plus its terminator.
//
// The fixed forms are inline table copies, so that the check writes them
// without a call; only the exponential form is a call.
#ifndef TAVREL8_TEXTS_H
#define TAVREL8_TEXTS_H

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "text_tables.h"

namespace tavrel8 {
namespace texts_detail {

// An entry's text and terminator, 7 to 9 bytes, in three overlapping copies
// of 4 bytes that end exactly at the terminator: a fixed sequence of copies
// whatever the length, and nothing written past the terminator, where a
// caller's buffer may end.
inline constexpr std::size_t kCopyBlock = 4;
inline constexpr std::size_t kMiddleBlockAt = 3;

constexpr std::size_t shortestTableText() {
  std::size_t shortest = kLongestFixedText + 1;
  for (const auto &row : kLimitTexts.byExponent) {
    for (const TableText &entry : row) shortest = std::min<std::size_t>(shortest, entry.size);
  }
  for (const auto &sign : kDeviationTexts.bySign) {
    for (const auto &row : sign) {
      for (const TableText &entry : row) shortest = std::min<std::size_t>(shortest, entry.size);
    }
  }
  return shortest;
}
static_assert(shortestTableText() >= kMiddleBlockAt + kCopyBlock, "the middle block would pass a terminator");
static_assert(kLongestFixedText + 1 <= kMiddleBlockAt + 2 * kCopyBlock, "the blocks would leave a gap");

inline void copyTableText(const TableText &entry, char *destination) {
  const std::size_t tailAt = entry.size - kCopyBlock;
  std::memcpy(destination, entry.text, kCopyBlock);
  std::memcpy(destination + kMiddleBlockAt, entry.text + kMiddleBlockAt, kCopyBlock);
  std::memcpy(destination + tailAt, entry.text + tailAt, kCopyBlock);
}

// x in "%3.1e" and its terminator.
void writeExponentialText(double x, char *destination);

}  // namespace texts_detail

// Whether a limit exponent or a deviation decade has a fixed form; the
// others are exponential.
inline bool hasFixedLimitText(int limitExponent) {
  return limitExponent >= kFirstFixedLimitExponent && limitExponent <= kLastFixedLimitExponent;
}
inline bool hasFixedDeviationText(int deviationDecade) {
  return deviationDecade >= kFirstFixedDeviationDecade;
}

// The limit rounded to two significant digits: limitCount (0 to 100) units
// of 10^(limitExponent - 1), or limitPercent itself in "%3.1e" where no
// fixed form has room.
//   (0, 15, 1.5) -> "   1.5"   (-3, 15, 0.0015) -> "0.0015"
//   (-1, 100, 0.996) -> "   1.0" (a count of 100 carries into the next decade)
inline void formatLimitText(int limitExponent, int limitCount, double limitPercent, char *destination) {
  if (hasFixedLimitText(limitExponent)) {
    texts_detail::copyTableText(kLimitTexts.byExponent[limitExponent - kFirstFixedLimitExponent][limitCount],
                                destination);
  } else {
    texts_detail::writeExponentialText(limitPercent, destination);
  }
}

// The deviation: deviationCount (0 to 99) units of 10^deviationDecade, signed
// by negative; magnitude in "%3.1e" below decade -5; the overflow form from
// decade 1 on.
//   (false, -1, 10, 1.0) -> "    1.0"   (true, -1, 3, 0.3) -> "  -0.3"
//   (false, 1, any, any) -> ">100.0"    (true, 1, any, any) -> "> -100.0"
inline void formatDeviationText(bool negative, int deviationDecade, int deviationCount, double magnitude,
                                char *destination) {
  if (hasFixedDeviationText(deviationDecade)) {
    const int decade = std::min(deviationDecade, kOverflowDeviationDecade);
    texts_detail::copyTableText(
        kDeviationTexts.bySign[negative ? 1 : 0][decade - kFirstFixedDeviationDecade][deviationCount], destination);
  } else {
    texts_detail::writeExponentialText(negative ? -magnitude : magnitude, destination);
  }
}

}  // namespace tavrel8

#endif  // TAVREL8_TEXTS_H
