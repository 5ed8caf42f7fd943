// The figures the percentage check's two texts show, read back from the
// texts themselves: the explanation states what the check wrote, never a
// second copy of how it is written.
#ifndef TAVREL8_EXPLAIN_PERCENTAGE_TEXTS_H
#define TAVREL8_EXPLAIN_PERCENTAGE_TEXTS_H

#include <string_view>

namespace tavrel8_explain {

enum class TextForm {
  kFixed,        // a count of units at a decimal place: "   1.5", " 0.0012"
  kExponential,  // "%3.1e": "1.5e-05", "-1.2e-06", and "nan"
  kOverflow,     // ">100.0", "> -100.0"
};

// The places the fixed forms have: units of 10^-5 % to units of 1 %.
inline constexpr int kFinestFixedDecade = -5;
inline constexpr int kCoarsestFixedDecade = 0;

// A fixed text is count units of 10^decade %; the other forms show no count.
struct TextFigures {
  TextForm form;
  int count;   // 0 to 100
  int decade;  // kFinestFixedDecade to kCoarsestFixedDecade
  bool negative;
};

// Reads a limit text or a deviation text: "   1.5" is 15 units of 10^-1,
// "0.00015" 15 of 10^-5, "    15" and "     15" 15 of 10^0, "  -0.12" -12
// of 10^-2 (negative). A limit count of 100, whose text is that of the next
// decade ("0.0010" for 0.000996), reads as 10 units of that decade.
TextFigures readPercentageText(std::string_view text);

}  // namespace tavrel8_explain

#endif  // TAVREL8_EXPLAIN_PERCENTAGE_TEXTS_H
