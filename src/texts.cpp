#include "texts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "short_scientific.h"

namespace tavrel8 {
namespace {

// A fixed-width text with the places of a count's two digits. A form is
// copied from its stored text whole, in three overlapping blocks of 4 bytes
// that end exactly at its terminator, and then gets its digits: no
// character-at-a-time loops, nothing written past the terminator, and the
// form is picked from a table rather than by a chain of branches.
constexpr int kCopyBlock = 4;
struct Form {
  char text[3 * kCopyBlock];  // the text and its terminator, 7 to 9 bytes
  int length;                 // characters before the terminator
  int tensAt;                 // where the tens digit goes; the units' place if there is none
  int unitsAt;
};

void writeForm(const Form &form, int count, char *destination) {
  const auto size = static_cast<std::size_t>(form.length) + 1;
  const std::size_t middle = (size - kCopyBlock) / 2;
  std::memcpy(destination, form.text, kCopyBlock);
  std::memcpy(destination + middle, form.text + middle, kCopyBlock);
  std::memcpy(destination + size - kCopyBlock, form.text + size - kCopyBlock, kCopyBlock);
  // A count of 100 has its tens (10) and units in the same place: the units
  // win.
  const int tens = count / 10;
  destination[form.tensAt] = static_cast<char>('0' + tens);
  destination[form.unitsAt] = static_cast<char>('0' + (count - 10 * tens));
}

// Which form a right-aligned count takes: 0 (minus zero prints as 0), one
// digit, two digits, or the carried limit 100.
constexpr int kCountClasses = 4;
int countClass(int count) {
  return static_cast<int>(count > 0) + static_cast<int>(count >= 10) + static_cast<int>(count >= 100);
}

// The limit forms of exponents -4 to 1. Exponent 0 is "%4d.%d" of tens and
// units (tens is 10 only for the count 100), exponent 1 "%6d" of the count.
constexpr int kFirstFixedLimitExponent = -4;
constexpr int kLastFixedLimitExponent = 1;
constexpr Form kLimitUnits = {"   ...", 6, 3, 5};
constexpr Form kLimitOnes = {"     .", 6, 5, 5};
constexpr Form kLimitTens = {"    ..", 6, 4, 5};
constexpr Form kLimitForms[][kCountClasses] = {
    {{"0.000..", 7, 5, 6}, {"0.000..", 7, 5, 6}, {"0.000..", 7, 5, 6}, {"0.000..", 7, 5, 6}},  // -4
    {{"0.00..", 6, 4, 5}, {"0.00..", 6, 4, 5}, {"0.00..", 6, 4, 5}, {"0.00..", 6, 4, 5}},      // -3
    {{" 0.0..", 6, 4, 5}, {" 0.0..", 6, 4, 5}, {" 0.0..", 6, 4, 5}, {" 0.0..", 6, 4, 5}},      // -2
    {{"  0...", 6, 4, 5}, {"  0...", 6, 4, 5}, {"  0...", 6, 4, 5}, {"  0...", 6, 4, 5}},      // -1
    {kLimitUnits, kLimitUnits, kLimitUnits, {"  10.0", 6, 5, 5}},                              // 0
    {kLimitOnes, kLimitOnes, kLimitTens, {"   100", 6, 5, 5}},                                 // 1
};

// The largest count a two-digit form holds; 100 is the limit carried over.
constexpr int kCarriedLimitCount = 100;

// The deviation forms of decades -5 to 1, positive and negative. Decade -1
// is " %4d.%d" of tens and units, negative "%4d.%d" of minus tens (also
// "-0"); decade 0 " %6d" of the count, negative "%6d" of minus the count:
// the negative forms have no leading blank, their sign takes its place.
// Decade 1 stands for every decade above 0: the overflow forms, which show
// no count; their final 0 is written again as the units of a count of 0.
constexpr int kFirstFixedDeviationDecade = -5;
constexpr int kLastFixedDeviationDecade = 1;
constexpr int kDeviationCountClasses = 3;  // counts are below 100
struct DeviationForms {
  Form byClass[kDeviationCountClasses];
};
constexpr DeviationForms kDeviationForms[2][7] = {
    {
        // positive
        {{{" 0.000..", 8, 6, 7}, {" 0.000..", 8, 6, 7}, {" 0.000..", 8, 6, 7}}},  // -5
        {{{" 0.00..", 7, 5, 6}, {" 0.00..", 7, 5, 6}, {" 0.00..", 7, 5, 6}}},     // -4
        {{{"  0.0..", 7, 5, 6}, {"  0.0..", 7, 5, 6}, {"  0.0..", 7, 5, 6}}},     // -3
        {{{"   0...", 7, 5, 6}, {"   0...", 7, 5, 6}, {"   0...", 7, 5, 6}}},     // -2
        {{{"    ...", 7, 4, 6}, {"    ...", 7, 4, 6}, {"    ...", 7, 4, 6}}},     // -1
        {{{"      .", 7, 6, 6}, {"      .", 7, 6, 6}, {"     ..", 7, 5, 6}}},     // 0
        {{{">100.0", 6, 5, 5}, {">100.0", 6, 5, 5}, {">100.0", 6, 5, 5}}},        // 1
    },
    {
        // negative
        {{{"-0.000..", 8, 6, 7}, {"-0.000..", 8, 6, 7}, {"-0.000..", 8, 6, 7}}},  // -5
        {{{"-0.00..", 7, 5, 6}, {"-0.00..", 7, 5, 6}, {"-0.00..", 7, 5, 6}}},     // -4
        {{{" -0.0..", 7, 5, 6}, {" -0.0..", 7, 5, 6}, {" -0.0..", 7, 5, 6}}},     // -3
        {{{"  -0...", 7, 5, 6}, {"  -0...", 7, 5, 6}, {"  -0...", 7, 5, 6}}},     // -2
        {{{"  -...", 6, 3, 5}, {"  -...", 6, 3, 5}, {"  -...", 6, 3, 5}}},        // -1
        {{{"     0", 6, 5, 5}, {"    -.", 6, 5, 5}, {"   -..", 6, 4, 5}}},        // 0
        {{{"> -100.0", 8, 7, 7}, {"> -100.0", 8, 7, 7}, {"> -100.0", 8, 7, 7}}},  // 1
    },
};

// -x, by its sign bit: a branch on the sign would be taken at random.
double negatedIf(bool negative, double x) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &x, sizeof bits);
  bits ^= static_cast<std::uint64_t>(negative) << 63;
  std::memcpy(&x, &bits, sizeof bits);
  return x;
}

}  // namespace

void formatLimitText(int limitExponent, int limitCount, double limitPercent, char *destination) {
  if (limitCount == kCarriedLimitCount && limitExponent >= -4 && limitExponent <= -1) {
    // 0.996 rounds to 100 units of 0.01: print it as 10 units of 0.1, "1.0".
    ++limitExponent;
    limitCount /= 10;
  }
  if (limitExponent >= kFirstFixedLimitExponent && limitExponent <= kLastFixedLimitExponent) {
    writeForm(kLimitForms[limitExponent - kFirstFixedLimitExponent][countClass(limitCount)], limitCount, destination);
  } else {
    *writeShortScientific(limitPercent, destination) = '\0';
  }
}

void formatDeviationText(bool negative, int deviationDecade, int deviationCount, double magnitude, char *destination) {
  if (deviationDecade >= kFirstFixedDeviationDecade) {
    const int decade = std::min(deviationDecade, kLastFixedDeviationDecade);
    const int count = deviationCount & -static_cast<int>(decade != kLastFixedDeviationDecade);
    const DeviationForms &forms = kDeviationForms[negative ? 1 : 0][decade - kFirstFixedDeviationDecade];
    writeForm(forms.byClass[countClass(count)], count, destination);
  } else {
    *writeShortScientific(negatedIf(negative, magnitude), destination) = '\0';
  }
}

}  // namespace tavrel8
