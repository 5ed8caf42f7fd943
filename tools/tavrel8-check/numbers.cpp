#include "numbers.h"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

// fast_float's quick route is one IEEE multiplication or division, which must
// be rounded once, to double; the build guards refuse the settings that would
// round it otherwise.
#include "ieee_double.h"
#include "out_of_line.h"
#include "seventeen_digits.h"
#include "shortest_number.h"

namespace tavrel8_check {

namespace {

char markCharacter(DecimalMark mark) {
  return mark == DecimalMark::kComma ? ',' : '.';
}

// strtod and many CSV writers put a plus sign before a number, which
// fast_float, as from_chars, does not take: one is dropped, before anything
// but another sign.
std::string_view withoutPlusSign(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// The whole text as fast_float reads it with `decimal` as its decimal mark:
// false when anything is left over. Beyond the doubles it gives an infinity,
// below them a zero.
bool readsWhole(std::string_view text, char decimal, double &value) {
  const char *const end = text.data() + text.size();
  const fast_float::parse_options options(fast_float::chars_format::general, decimal);
  const fast_float::from_chars_result result = fast_float::from_chars_advanced(text.data(), end, value, options);
  return result.ec == std::errc() && result.ptr == end;
}

bool readsWhole(std::string_view text, char decimal) {
  double ignored = 0.0;
  return readsWhole(text, decimal, ignored);
}

// A text that reads whole and gives an infinity spells one ("inf",
// "-Infinity"), or is a number beyond the doubles, which begins with a digit
// or the mark after its sign.
bool spellsInfinity(std::string_view text) {
  const std::size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
  return first < text.size() && (text[first] == 'i' || text[first] == 'I');
}

// A number that reads whole as `value`: too large for a double when it gave an
// infinity, too small when it gave zero from a digit other than 0 before the
// exponent ("1e-400", not "0e5").
TAVREL8_OUT_OF_LINE NumberProblem rangeProblem(std::string_view text, double value) {
  if (std::isinf(value)) return spellsInfinity(text) ? NumberProblem::kNone : NumberProblem::kOutOfRange;
  if (value != 0.0) return NumberProblem::kNone;
  const std::string_view significand = text.substr(0, text.find_first_of("eE"));
  return significand.find_first_of("123456789") == std::string_view::npos ? NumberProblem::kNone
                                                                          : NumberProblem::kTooSmall;
}

// Does the text read whole with `mark` as the decimal mark once every
// `dropped` is taken out?
bool readsWithout(std::string_view text, char dropped, char mark) {
  std::string kept;
  kept.reserve(text.size());
  for (const char c : text) {
    if (c != dropped) kept += c;
  }
  return readsWhole(kept, mark);
}

// Why a text that does not read with `mark` is not a number. It is never
// read otherwise: a text that would read with the other mark, or without a
// thousands separator, only says so.
TAVREL8_OUT_OF_LINE NumberProblem whyNotANumber(std::string_view text, DecimalMark mark) {
  const char decimal = markCharacter(mark);
  const char other = mark == DecimalMark::kComma ? '.' : ',';
  if (text.find(other) == std::string_view::npos) return NumberProblem::kNotANumber;
  const bool both = text.find(decimal) != std::string_view::npos;
  if (mark == DecimalMark::kPoint && !both) {
    return readsWhole(text, ',') ? NumberProblem::kDecimalComma : NumberProblem::kNotANumber;
  }
  // "6.56" or "1.234" with a decimal comma: either mark.
  if (mark == DecimalMark::kComma && !both && readsWhole(text, '.')) return NumberProblem::kPointWithDecimalComma;
  // "1.234,5" or "1,234.5" with either mark; "1.234.567" with a decimal comma.
  const bool separated = readsWithout(text, other, decimal) || (both && readsWithout(text, decimal, other));
  return separated ? NumberProblem::kThousandsSeparator : NumberProblem::kNotANumber;
}

}  // namespace

// fast_float's reader inlined: its result then stays in registers rather
// than passing through memory, 25 instructions a number fewer (193.2M
// against 202.2M for the batch of the throughput script's first 100,000
// rows, callgrind).
TAVREL8_INLINE_CALLEES ParsedNumber parseNumber(std::string_view text, DecimalMark mark) {
  if (text.empty()) return {0.0, NumberProblem::kMissing};
  text = withoutPlusSign(text);
  double value = 0.0;
  if (!readsWhole(text, markCharacter(mark), value)) return {0.0, whyNotANumber(text, mark)};
  // Zeros and infinities are rare in measurements: their range is told out
  // of line, so that the common route needs no stack frame of its own.
  if (value != 0.0 && std::fabs(value) <= std::numeric_limits<double>::max()) return {value, NumberProblem::kNone};
  const NumberProblem problem = rangeProblem(text, value);
  return {problem == NumberProblem::kNone ? value : 0.0, problem};
}

const char *describe(NumberProblem problem) {
  switch (problem) {
    case NumberProblem::kNone:
      break;
    case NumberProblem::kMissing:
      return "is missing";
    case NumberProblem::kNotANumber:
      return "is not a number";
    case NumberProblem::kOutOfRange:
      return "is out of the range of a double";
    case NumberProblem::kTooSmall:
      return "is too small to tell from zero";
    case NumberProblem::kDecimalComma:
      return "is not a number: it looks like a decimal comma (--decimal-comma reads it)";
    case NumberProblem::kThousandsSeparator:
      return "has a thousands separator, which is not read: write the number without it";
    case NumberProblem::kPointWithDecimalComma:
      return "has a point, which --decimal-comma reads neither as the decimal mark nor as a thousands separator";
  }
  return "is a number";
}

std::string_view formatRoundTrip(double value, char (&buffer)[kRoundTripCapacity]) {
  static_assert(kRoundTripCapacity >= kSeventeenDigitsCapacity, "room for the seventeen-digit writer");
  return writeSeventeenDigits(value, buffer);
}

std::string_view formatShortest(double value, char (&buffer)[kRoundTripCapacity]) {
  static_assert(kRoundTripCapacity >= tavrel8_explain::kShortestNumberCapacity, "room for the shortest text");
  return tavrel8_explain::writeShortestNumber(value, buffer);
}

}  // namespace tavrel8_check
