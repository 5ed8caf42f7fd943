// Every fixed-form text of the percentage check, printed from its form at
// compile time: a text is then one table entry, copied.
#ifndef TAVREL8_TEXT_TABLES_H
#define TAVREL8_TEXT_TABLES_H

#include "constexpr_printf.h"
#include "text_forms.h"

namespace tavrel8 {

// The longest fixed-form texts: " 0.000dd", "-0.000dd", "> -100.0".
inline constexpr int kLongestFixedText = 8;

struct TableText {
  char text[kLongestFixedText + 1];  // terminated
  unsigned char size;                // characters with the terminator: bytes to copy
};

constexpr TableText tableText(const TextForm &form, int count) {
  const FormArgumentValues values = argumentValues(form.arguments, count);
  const PrintedText printed = constexprPrintf(form.format, values.first, values.second);
  TableText entry{};
  // A form the printer refuses, or a text too long for the entry, leaves the
  // entry empty, which the table's check below rejects.
  if (printed.length < 1 || printed.length > kLongestFixedText) return entry;
  for (int i = 0; i <= printed.length; ++i) entry.text[i] = printed.text[i];
  entry.size = static_cast<unsigned char>(printed.length + 1);
  return entry;
}

// By exponent - kFirstFixedLimitExponent and count.
struct LimitTexts {
  TableText byExponent[kFixedLimitExponents][kCarriedLimitCount + 1];
};

inline constexpr LimitTexts kLimitTexts = [] {
  LimitTexts texts{};
  for (int e = kFirstFixedLimitExponent; e <= kLastFixedLimitExponent; ++e) {
    for (int count = 0; count <= kCarriedLimitCount; ++count) {
      // A count of 100 below exponent 0 has no room in its two digits: 0.996
      // is 100 units of 0.01, and reads "1.0", 10 units of 0.1.
      const bool carried = count == kCarriedLimitCount && e < 0;
      const int exponent = carried ? e + 1 : e;
      texts.byExponent[e - kFirstFixedLimitExponent][count] =
          tableText(kLimitForms[exponent - kFirstFixedLimitExponent], carried ? count / 10 : count);
    }
  }
  return texts;
}();

// By sign (1: negative), decade - kFirstFixedDeviationDecade and count.
struct DeviationTexts {
  TableText bySign[2][kFixedDeviationDecades][kDeviationCounts];
};

inline constexpr DeviationTexts kDeviationTexts = [] {
  DeviationTexts texts{};
  for (int sign = 0; sign < 2; ++sign) {
    for (int decade = 0; decade < kFixedDeviationDecades; ++decade) {
      for (int count = 0; count < kDeviationCounts; ++count) {
        texts.bySign[sign][decade][count] = tableText(kDeviationForms[sign][decade], count);
      }
    }
  }
  return texts;
}();

// A form the printer cannot print, or a text the entry cannot hold, stops
// the build.
constexpr bool everyLimitTextIsPrinted() {
  for (const auto &row : kLimitTexts.byExponent) {
    for (const TableText &entry : row) {
      if (entry.size == 0) return false;
    }
  }
  return true;
}
static_assert(everyLimitTextIsPrinted(), "a limit form without its texts");

constexpr bool everyDeviationTextIsPrinted() {
  for (const auto &sign : kDeviationTexts.bySign) {
    for (const auto &row : sign) {
      for (const TableText &entry : row) {
        if (entry.size == 0) return false;
      }
    }
  }
  return true;
}
static_assert(everyDeviationTextIsPrinted(), "a deviation form without its texts");

}  // namespace tavrel8

#endif  // TAVREL8_TEXT_TABLES_H
