// Numbers as the checker reads and writes them: exactly, and the same in
// every locale.
#ifndef TAVREL8_CHECK_NUMBERS_H
#define TAVREL8_CHECK_NUMBERS_H

#include <cstddef>
#include <string_view>

namespace tavrel8_check {

// The mark between a number's whole part and its fraction: a point, or the
// comma that spreadsheets write in German, French, Dutch... locales.
enum class DecimalMark { kPoint, kComma };

enum class NumberProblem {
  kNone,
  kMissing,
  kNotANumber,
  // A finite number beyond the largest double ("1e400").
  kOutOfRange,
  // A number other than zero too small to be told from zero ("1e-999").
  kTooSmall,
  // Not a number with a point, but one with a decimal comma ("6,56").
  kDecimalComma,
  // A number written with a thousands separator ("1.234,5", "1,234.5",
  // "1.234.567" with a decimal comma): which mark is which is not guessed.
  kThousandsSeparator,
  // With a decimal comma, a number with one point and no comma ("6.56",
  // "1.234"): a decimal point or a thousands separator, which is not guessed.
  kPointWithDecimalComma,
};

struct ParsedNumber {
  double value;
  NumberProblem problem;
};

// The whole text as one decimal number, correctly rounded to the nearest
// double: "1.5", "-2e-3", "+7", "inf", "-inf", "nan" (any case), with mark
// as its decimal mark ("1,5" with a comma). Anything before or after the
// number, blanks included, makes it not a number; a finite number beyond
// the doubles is out of range, one too small to be told from zero too small.
ParsedNumber parseNumber(std::string_view text, DecimalMark mark = DecimalMark::kPoint);

// What a problem looks like in a message: "'1.5x' is not a number".
const char *describe(NumberProblem problem);

// Room for the longest round-trip text of a double: a sign, 17 digits, a
// point and "e-308", with some to spare.
constexpr std::size_t kRoundTripCapacity = 32;

// printf's "%.17g" as in the C locale: 17 significant digits, trailing zeros
// dropped, which read back give the same double: "6.8000000000179028e-05";
// every NaN is "nan".
std::string_view formatRoundTrip(double value, char (&buffer)[kRoundTripCapacity]);

// The shortest text that reads back to the same double, as the C locale
// writes it: "1.55", "5e-324", "1e+22", "inf", "-inf"; every NaN is "nan",
// as the library spells it.
std::string_view formatShortest(double value, char (&buffer)[kRoundTripCapacity]);

}  // namespace tavrel8_check

#endif  // TAVREL8_CHECK_NUMBERS_H
