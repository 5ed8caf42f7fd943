#include "support/text_forms.h"

#include <cmath>

#include "support/generated_inputs.h"

namespace tavrel8_test {
namespace {

// The largest limit exponent and the smallest whose text is fixed.
constexpr int kLargestFixedLimitExponent = 1;
constexpr int kSmallestFixedLimitExponent = -4;
// The count the two digits reach when they carry, 9.95 and up.
constexpr int kCarriedLimitCount = 100;
// Counts of the limit's second digit from here on leave 32 bits.
constexpr double kFirstCountBeyond32Bits = 2147483648.0;

}  // namespace

std::string limitForm(const OraclePercentage &oracle) {
  const int e = oracle.limitExponent;
  std::string form = e > kLargestFixedLimitExponent    ? "limit exponential, large"
                     : e < kSmallestFixedLimitExponent ? "limit exponential, small"
                                                       : "limit exponent " + std::to_string(e);
  return oracle.limitCount == kCarriedLimitCount ? form + ", count 100" : form;
}

std::string deviationForm(const char *deviationText) {
  const std::string t = deviationText;
  const std::size_t minus = t.find('-');
  const bool negative = minus != std::string::npos && minus < t.find('e');  // not the exponent's sign
  const std::string sign = negative ? "negative" : "positive";
  if (t[0] == '>') return "deviation overflow, " + sign;
  if (t.find('e') != std::string::npos || t.find("nan") != std::string::npos) return "deviation exponential, " + sign;
  const std::size_t point = t.find('.');
  return "deviation " + sign +
         (point == std::string::npos ? " whole" : ", decimals " + std::to_string(t.size() - point - 1));
}

bool countBeyond32Bits(const OraclePercentage &oracle) {
  // As the oracle scales: the magnitude times 10^(1 - limit exponent), + 1/2.
  return tenToThe(1 - oracle.limitExponent) * std::fabs(oracle.percentage) + 0.5 >= kFirstCountBeyond32Bits;
}

}  // namespace tavrel8_test
