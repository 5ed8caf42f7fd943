#include "numbers.h"

#include <charconv>
#include <string>
#include <system_error>

#include "quick_decimal.h"
#include "seventeen_digits.h"

namespace tavrel8_check {

namespace {

// from_chars takes no plus sign, but strtod and many CSV writers do.
std::string_view withoutPlusSign(std::string_view text) {
  if (text.size() > 1 && text[0] == '+' && text[1] != '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

// With a point as the decimal mark.
ParsedNumber parseWithPoint(std::string_view text) {
  if (text.empty()) return {0.0, NumberProblem::kMissing};
  text = withoutPlusSign(text);
  double quick = 0.0;
  if (readQuickDecimal(text, quick)) return {quick, NumberProblem::kNone};
  const char *end = text.data() + text.size();
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument || result.ptr != end) return {0.0, NumberProblem::kNotANumber};
  if (result.ec == std::errc::result_out_of_range) {
    // Too small when its exponent is negative, or its first digit follows
    // the point.
    const bool small = text.find("e-") != std::string_view::npos || text.find("E-") != std::string_view::npos ||
                       text.find_first_not_of("+-0") == text.find('.');
    return {0.0, small ? NumberProblem::kTooSmall : NumberProblem::kOutOfRange};
  }
  return {value, NumberProblem::kNone};
}

// The text with the comma made a point, and the separator removed (none
// when it is the comma).
std::string withPointFor(std::string_view text, char decimal, char separator) {
  std::string result;
  for (const char c : text) {
    if (c == separator && separator != decimal) continue;
    result += c == decimal ? '.' : c;
  }
  return result;
}

bool reads(std::string_view text) {
  return parseWithPoint(text).problem == NumberProblem::kNone;
}

}  // namespace

ParsedNumber parseNumber(std::string_view text, DecimalMark mark) {
  const bool point = text.find('.') != std::string_view::npos;
  const bool comma = text.find(',') != std::string_view::npos;
  if (mark == DecimalMark::kPoint) {
    const ParsedNumber parsed = parseWithPoint(text);
    if (parsed.problem != NumberProblem::kNotANumber || !comma) return parsed;
    if (point && reads(withPointFor(text, '.', ','))) return {0.0, NumberProblem::kThousandsSeparator};
    if (!point && reads(withPointFor(text, ',', ','))) return {0.0, NumberProblem::kDecimalComma};
    return parsed;
  }
  if (point) {
    const bool separated = reads(withPointFor(text, ',', '.'));
    return {0.0, separated ? NumberProblem::kThousandsSeparator : NumberProblem::kNotANumber};
  }
  if (!comma) return parseWithPoint(text);
  return parseWithPoint(withPointFor(text, ',', ','));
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
  }
  return "is a number";
}

std::string_view formatRoundTrip(double value, char (&buffer)[kRoundTripCapacity]) {
  static_assert(kRoundTripCapacity >= kSeventeenDigitsCapacity, "room for the seventeen-digit writer");
  return writeSeventeenDigits(value, buffer);
}

std::string_view formatShortest(double value, char (&buffer)[kRoundTripCapacity]) {
  if (value != value) return "nan";
  const std::to_chars_result result = std::to_chars(buffer, buffer + kRoundTripCapacity, value);
  return {buffer, static_cast<std::size_t>(result.ptr - buffer)};
}

}  // namespace tavrel8_check
