#include "texts.h"

#include <algorithm>
#include <cstring>

#include "short_scientific.h"
#include "text_tables.h"

namespace tavrel8 {
namespace {

// An entry's text and terminator, 7 to 9 bytes, in three overlapping copies
// of 4 bytes that end exactly at the terminator: a fixed sequence of copies
// whatever the length, and nothing written past the terminator, where a
// caller's buffer may end.
constexpr std::size_t kCopyBlock = 4;
constexpr std::size_t kMiddleBlockAt = 3;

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

void copyTableText(const TableText &entry, char *destination) {
  const std::size_t tailAt = entry.size - kCopyBlock;
  std::memcpy(destination, entry.text, kCopyBlock);
  std::memcpy(destination + kMiddleBlockAt, entry.text + kMiddleBlockAt, kCopyBlock);
  std::memcpy(destination + tailAt, entry.text + tailAt, kCopyBlock);
}

}  // namespace

void formatLimitText(int limitExponent, int limitCount, double limitPercent, char *destination) {
  if (limitExponent >= kFirstFixedLimitExponent && limitExponent <= kLastFixedLimitExponent) {
    copyTableText(kLimitTexts.byExponent[limitExponent - kFirstFixedLimitExponent][limitCount], destination);
  } else {
    *writeShortScientific(limitPercent, destination) = '\0';
  }
}

void formatDeviationText(bool negative, int deviationDecade, int deviationCount, double magnitude, char *destination) {
  if (deviationDecade >= kFirstFixedDeviationDecade) {
    const int decade = std::min(deviationDecade, kOverflowDeviationDecade);
    copyTableText(kDeviationTexts.bySign[negative ? 1 : 0][decade - kFirstFixedDeviationDecade][deviationCount],
                  destination);
  } else {
    *writeShortScientific(negative ? -magnitude : magnitude, destination) = '\0';
  }
}

}  // namespace tavrel8
