// One input through the library and through the C-library route: do they
// agree bit for bit and character for character (the mended cases by their
// own rules)? The answer is a failure message, empty when they agree.
#ifndef TAVREL8_TESTS_AGREEMENT_H
#define TAVREL8_TESTS_AGREEMENT_H

#include <string>

#include "reference/c_library_route.h"
#include "support/generated_inputs.h"

namespace tavrel8_test {

std::string absoluteDisagreement(const AbsoluteInput &in);

struct PercentageComparison {
  ReferencePercentage route;  // what the route answered, for tallies of the forms reached
  std::string disagreement;
};
PercentageComparison comparePercentage(const PercentageInput &in);

}  // namespace tavrel8_test

#endif  // TAVREL8_TESTS_AGREEMENT_H
