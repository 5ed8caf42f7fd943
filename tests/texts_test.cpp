// The fixed-form texts against the C library's printf of the same forms:
// the compile-time printer, every table entry, and the texts as the two
// formatters write them into a caller's buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "constexpr_printf.h"
#include "support/exact_print.h"
#include "support/guarded_text.h"
#include "text_forms.h"
#include "text_tables.h"
#include "texts.h"

namespace tavrel8_test {
namespace {

using tavrel8::TableText;
using tavrel8::TextForm;

// The forms are chosen at run time here, as the library's printer chose
// them at compile time.
#if defined(__GNUC__)
#  pragma GCC diagnostic push
#  pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
std::string printedByTheCLibrary(const char *format, int first, int second) {
  char text[64];
  const int length = std::snprintf(text, sizeof text, format, first, second);
  return length < 0 ? "(snprintf failed)" : std::string(text, static_cast<std::size_t>(length));
}
#if defined(__GNUC__)
#  pragma GCC diagnostic pop
#endif

std::string printedByTheCLibrary(const TextForm &form, int count) {
  const tavrel8::FormArgumentValues values = tavrel8::argumentValues(form.arguments, count);
  return printedByTheCLibrary(form.format, values.first, values.second);
}

std::string where(const TextForm &form, int count) {
  return std::string("form ") + quoted(form.format) + ", count " + std::to_string(count);
}

// Characters before the terminator; the entry's whole size if it has none.
std::size_t lengthOf(const TableText &entry) {
  const void *terminator = std::memchr(entry.text, '\0', sizeof entry.text);
  return terminator == nullptr ? sizeof entry.text
                               : static_cast<std::size_t>(static_cast<const char *>(terminator) - entry.text);
}

// The entry's text, its terminator, and its size agree.
std::string entryProblem(const TableText &entry) {
  const std::size_t length = lengthOf(entry);
  if (length == sizeof entry.text) return "no terminator";
  if (entry.size != length + 1) return "size " + std::to_string(entry.size) + " for " + std::to_string(length);
  return {};
}

TEST(ConstexprPrintf, PrintsAsTheCLibraryDoes) {
  struct Case {
    const char *format;
    int first, second;
  };
  const Case cases[] = {
      {"0.000%d%d", 1, 5},    // digits between literals
      {"%4d.%d", 10, 0},      // a two-digit argument in a width of 4
      {"%6d", 0, 0},          // zero is one digit
      {"%6d", -15, 0},        // the sign counts towards the width
      {"%2d", 12345, 0},      // a number wider than its width is not cut
      {"%1d|%2d", -7, 345},   // widths smaller than the numbers
      {"%12d", INT_MIN, 0},   // the most negative int
      {"%d%d", INT_MAX, -1},  // both arguments, no width
      {">100.0", 7, 8},       // no conversion: the arguments are ignored
      {"%d", 4, 9},           // one conversion: the second is ignored
      {"%15d", 1, 0},         // exactly the room there is
      {"", 1, 2},             // the empty text
  };
  for (const Case &c : cases) {
    const tavrel8::PrintedText printed = tavrel8::constexprPrintf(c.format, c.first, c.second);
    const std::string expected = printedByTheCLibrary(c.format, c.first, c.second);
    EXPECT_EQ(printed.length, static_cast<int>(expected.size())) << quoted(c.format);
    EXPECT_STREQ(printed.text, expected.c_str()) << quoted(c.format);
  }
}

TEST(ConstexprPrintf, RefusesWhatItCannotPrint) {
  const char *const refused[] = {
      "%x",                 // another conversion
      "%-4d",               // a flag
      "%",                  // a format ending in its percent sign
      "%4",                 // a width without its conversion
      "%d%d%d",             // more conversions than arguments
      "%16d",               // more than the room there is
      "0.0000000000000%d",  // literals and digit together too long
  };
  for (const char *format : refused) {
    const tavrel8::PrintedText printed = tavrel8::constexprPrintf(format, 1, 2);
    EXPECT_EQ(printed.length, -1) << quoted(format);
    EXPECT_STREQ(printed.text, "") << quoted(format);
  }
}

// The printer runs where the tables are made: at compile time.
static_assert(tavrel8::constexprPrintf(" %4d.%d", 1, 5).length == 7, "printed at compile time");
static_assert(tavrel8::constexprPrintf(" %4d.%d", 1, 5).text[4] == '1', "printed at compile time");

TEST(TextTables, EveryLimitTextIsItsFormPrinted) {
  for (int e = tavrel8::kFirstFixedLimitExponent; e <= tavrel8::kLastFixedLimitExponent; ++e) {
    const TextForm &form = tavrel8::kLimitForms[e - tavrel8::kFirstFixedLimitExponent];
    for (int count = 0; count <= tavrel8::kCarriedLimitCount; ++count) {
      const TableText &entry = tavrel8::kLimitTexts.byExponent[e - tavrel8::kFirstFixedLimitExponent][count];
      ASSERT_EQ(entryProblem(entry), "") << where(form, count);
      const bool carried = count == tavrel8::kCarriedLimitCount && e < 0;
      if (carried) continue;  // the next test
      EXPECT_EQ(entry.text, printedByTheCLibrary(form, count)) << where(form, count);
    }
  }
}

// 100 units of 10^(e - 1) is 10 units of 10^e, in the next exponent's form:
// the two-digit forms would print "  0.100".
TEST(TextTables, ACarriedLimitReadsAsTheNextExponentsTen) {
  const char *const carried[] = {"0.0010", " 0.010", "  0.10", "   1.0"};  // exponents -4 to -1
  for (int e = -4; e <= -1; ++e) {
    const TableText &entry = tavrel8::kLimitTexts.byExponent[e - tavrel8::kFirstFixedLimitExponent][100];
    EXPECT_STREQ(entry.text, carried[e + 4]) << "exponent " << e;
    EXPECT_EQ(entryProblem(entry), "") << "exponent " << e;
  }
  // From exponent 0 on the form has room for the third digit.
  EXPECT_STREQ(tavrel8::kLimitTexts.byExponent[0 - tavrel8::kFirstFixedLimitExponent][100].text, "  10.0");
  EXPECT_STREQ(tavrel8::kLimitTexts.byExponent[1 - tavrel8::kFirstFixedLimitExponent][100].text, "   100");
}

TEST(TextTables, EveryDeviationTextIsItsFormPrinted) {
  for (int sign = 0; sign < 2; ++sign) {
    for (int decade = 0; decade < tavrel8::kFixedDeviationDecades; ++decade) {
      const TextForm &form = tavrel8::kDeviationForms[sign][decade];
      for (int count = 0; count < tavrel8::kDeviationCounts; ++count) {
        const TableText &entry = tavrel8::kDeviationTexts.bySign[sign][decade][count];
        ASSERT_EQ(entryProblem(entry), "") << where(form, count);
        EXPECT_EQ(entry.text, printedByTheCLibrary(form, count)) << where(form, count);
      }
    }
  }
}

// Right-aligned: one length per form, whatever the count, so a report's
// columns line up. Exponent 0's "  10.0" is the carried limit, as long.
TEST(TextTables, EveryFormHasOneLength) {
  for (int e = 0; e < tavrel8::kFixedLimitExponents; ++e) {
    const std::size_t length = lengthOf(tavrel8::kLimitTexts.byExponent[e][10]);
    for (int count = 0; count < tavrel8::kCarriedLimitCount; ++count) {
      EXPECT_EQ(lengthOf(tavrel8::kLimitTexts.byExponent[e][count]), length)
          << "limit exponent " << e + tavrel8::kFirstFixedLimitExponent << ", count " << count;
    }
  }
  for (int sign = 0; sign < 2; ++sign) {
    for (int decade = 0; decade < tavrel8::kFixedDeviationDecades; ++decade) {
      const std::size_t length = lengthOf(tavrel8::kDeviationTexts.bySign[sign][decade][0]);
      for (int count = 0; count < tavrel8::kDeviationCounts; ++count) {
        EXPECT_EQ(lengthOf(tavrel8::kDeviationTexts.bySign[sign][decade][count]), length)
            << (sign == 1 ? "negative" : "positive") << " decade " << decade + tavrel8::kFirstFixedDeviationDecade
            << ", count " << count;
      }
    }
  }
}

// What the formatters write into a buffer: exactly the entry, terminated,
// and not a byte more (a caller's buffer may end at the terminator).
TEST(Texts, TheLimitTextIsTheEntryAndNoMore) {
  for (int e = tavrel8::kFirstFixedLimitExponent; e <= tavrel8::kLastFixedLimitExponent; ++e) {
    for (int count = 0; count <= tavrel8::kCarriedLimitCount; ++count) {
      GuardedText text;
      tavrel8::formatLimitText(e, count, 1.0, text.data());
      const std::string context = "exponent " + std::to_string(e) + ", count " + std::to_string(count);
      ASSERT_EQ(text.overrun(), "") << context;
      EXPECT_STREQ(text.text(), tavrel8::kLimitTexts.byExponent[e - tavrel8::kFirstFixedLimitExponent][count].text)
          << context;
    }
  }
}

TEST(Texts, TheDeviationTextIsTheEntryAndNoMore) {
  // Decades above the overflow's read as the overflow.
  constexpr int kLastDecadeTried = 12;
  for (const bool negative : {false, true}) {
    for (int decade = tavrel8::kFirstFixedDeviationDecade; decade <= kLastDecadeTried; ++decade) {
      const int row = std::min(decade, tavrel8::kOverflowDeviationDecade) - tavrel8::kFirstFixedDeviationDecade;
      for (int count = 0; count < tavrel8::kDeviationCounts; ++count) {
        GuardedText text;
        tavrel8::formatDeviationText(negative, decade, count, 1.0, text.data());
        const std::string context = std::string(negative ? "negative" : "positive") + " decade " +
                                    std::to_string(decade) + ", count " + std::to_string(count);
        ASSERT_EQ(text.overrun(), "") << context;
        EXPECT_STREQ(text.text(), tavrel8::kDeviationTexts.bySign[negative ? 1 : 0][row][count].text) << context;
      }
    }
  }
}

// Outside the fixed forms both texts are the number itself in "%3.1e".
TEST(Texts, OutsideTheFormsTheNumberIsPrintedShort) {
  struct Case {
    int exponentOrDecade;
    double number;
    const char *limitText;
    const char *deviationText;          // of number
    const char *negativeDeviationText;  // of -number
  };
  const Case cases[] = {
      {-5, 1.5e-5, "1.5e-05", " 0.00000", "-0.00000"},  // decade -5 still fixed; exponent -5 not
      {-6, 1.2e-6, "1.2e-06", "1.2e-06", "-1.2e-06"},   // the first short forms of both
      {2, 150.0, "1.5e+02", ">100.0", "> -100.0"},      // a limit of 100 and more
      {-400, 4.9e-324, "4.9e-324", "4.9e-324", "-4.9e-324"},
  };
  for (const Case &c : cases) {
    GuardedText limitText, deviationText, negativeText;
    tavrel8::formatLimitText(c.exponentOrDecade, 0, c.number, limitText.data());
    tavrel8::formatDeviationText(false, c.exponentOrDecade, 0, c.number, deviationText.data());
    tavrel8::formatDeviationText(true, c.exponentOrDecade, 0, c.number, negativeText.data());
    const std::string context = "exponent or decade " + std::to_string(c.exponentOrDecade) + ", " + exact(c.number);
    EXPECT_EQ(limitText.overrun(), "") << context;
    EXPECT_EQ(deviationText.overrun(), "") << context;
    EXPECT_EQ(negativeText.overrun(), "") << context;
    EXPECT_STREQ(limitText.text(), c.limitText) << context;
    EXPECT_STREQ(deviationText.text(), c.deviationText) << context;
    EXPECT_STREQ(negativeText.text(), c.negativeDeviationText) << context;
  }
}

}  // namespace
}  // namespace tavrel8_test
