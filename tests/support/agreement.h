// One input through the library and through the C-library oracle: do they
// agree bit for bit and character for character (the mended cases by their
// own rules)? The answer is a failure message, empty when they agree.
#ifndef TAVREL8_TESTS_AGREEMENT_H
#define TAVREL8_TESTS_AGREEMENT_H

#include <string>

#include "oracle/c_library_oracle.h"
#include "support/generated_inputs.h"

namespace tavrel8_test {

std::string absoluteDisagreement(const AbsoluteInput &in);

struct PercentageComparison {
  OraclePercentage oracle;  // what the oracle answered, for tallies of the forms reached
  std::string disagreement;
};
PercentageComparison comparePercentage(const PercentageInput &in);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_AGREEMENT_H
