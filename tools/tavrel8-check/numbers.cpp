#include "numbers.h"

#include <charconv>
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

}  // namespace

ParsedNumber parseNumber(std::string_view text) {
  if (text.empty()) return {0.0, NumberProblem::kMissing};
  text = withoutPlusSign(text);
  double quick = 0.0;
  if (readQuickDecimal(text, quick)) return {quick, NumberProblem::kNone};
  const char *end = text.data() + text.size();
  double value = 0.0;
  const std::from_chars_result result = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument || result.ptr != end) return {0.0, NumberProblem::kNotANumber};
  if (result.ec == std::errc::result_out_of_range) return {0.0, NumberProblem::kOutOfRange};
  return {value, NumberProblem::kNone};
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
