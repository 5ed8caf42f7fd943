#include "percentage_texts.h"

#include <cstddef>
#include <string_view>

namespace tavrel8_explain {

namespace {

// The largest count a text shows: a limit of 100 units ("   100").
constexpr int kLargestCount = 100;

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

TextFigures notFixed(TextForm form, bool negative) {
  return {form, 0, 0, negative};
}

}  // namespace

// Blanks, a sign, then digits with at most one point: the decimals say the
// place, the digits without the point the count.
TextFigures readPercentageText(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && text[at] == '>')
    return notFixed(TextForm::kOverflow, text.find('-') != std::string_view::npos);
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  if (at == text.size()) return notFixed(TextForm::kExponential, negative);
  int count = 0;
  int decimals = 0;
  bool point = false;
  int digits = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !point) {
      point = true;
    } else if (isDigit(c) && count <= kLargestCount) {
      count = count * 10 + (c - '0');
      ++digits;
      if (point) ++decimals;
    } else {
      return notFixed(TextForm::kExponential, negative);  // "1.5e-05", "nan"
    }
  }
  if (digits == 0 || count > kLargestCount || -decimals < kFinestFixedDecade)
    return notFixed(TextForm::kExponential, negative);
  return {TextForm::kFixed, count, -decimals, negative};
}

}  // namespace tavrel8_explain
