// Which form the percentage check's two texts take, by the C-library
// oracle's results: the tallies that show a set of inputs reaches every form
// (the differential test's generated inputs, the benchmark's mixes).
#ifndef TAVREL8_TESTS_TEXT_FORMS_H
#define TAVREL8_TESTS_TEXT_FORMS_H

#include <string>

#include "oracle/c_library_oracle.h"

namespace tavrel8_test {

// "limit exponent E" for the fixed forms (E from -4 to 1), "limit
// exponential, large" or "..., small" otherwise; ", count 100" appended
// when the two digits carried into the next decade.
std::string limitForm(const OraclePercentage &oracle);

// "deviation overflow, SIGN", "deviation exponential, SIGN" (NaN included),
// "deviation SIGN whole" or "deviation SIGN, decimals N"; SIGN is
// "positive" or "negative".
std::string deviationForm(const char *deviationText);

// The percentage in units of the limit's second digit exceeds what a 32-bit
// count holds: the check's overflow path, whatever the text then reads.
bool countBeyond32Bits(const OraclePercentage &oracle);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_TEXT_FORMS_H
